#include "documents/list.h"

List::List(List** head) : next(*head), prev(nullptr), headSlot(head) {
  if (next) next->prev = this;
  *head = this;
}

List::List(List* after) : next(after->next), prev(after), headSlot(after->headSlot) {
  after->next = this;
  if (next) next->prev = this;
}

List::~List() { Unlink(); }

void List::Unlink() {
  if (prev) {
    prev->next = next;
    if (next) next->prev = prev;
  } else if (headSlot && *headSlot == this) {
    *headSlot = next;
    if (next) next->prev = nullptr;
  }
  next = nullptr;
  prev = nullptr;
}

void List::MoveToEnd() {
  if (!next) return;
  List* tail = next;
  while (tail->next) tail = tail->next;
  Unlink();
  prev = tail;
  headSlot = tail->headSlot;
  tail->next = this;
}
