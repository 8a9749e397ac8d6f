// An intrusive doubly linked list: every record kept in a list derives from
// List and knows the head variable of its list, so it can unlink itself when
// it is destroyed.
#pragma once

class List {
 public:
  // Links the record in at the head of the list whose head variable is given.
  explicit List(List** head);
  // Links the record in directly after another record of a list.
  explicit List(List* after);
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  // Unlinks the record.
  virtual ~List();

  // Moves the record to the tail of its list.
  void MoveToEnd();

  List* next = nullptr;
  List* prev = nullptr;
  List** headSlot = nullptr;

 private:
  void Unlink();
};
