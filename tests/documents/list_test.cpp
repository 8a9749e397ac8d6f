#include "documents/list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Record : List {
  Record(List** head, int v) : List(head), value(v) {}
  Record(List* after, int v) : List(after), value(v) {}
  int value;
};

// The values from head to tail, after checking the links both ways.
std::vector<int> Walk(List* head) {
  std::vector<int> values;
  const List* previous = nullptr;
  for (List* r = head; r; r = r->next) {
    EXPECT_EQ(r->prev, previous);
    EXPECT_EQ(*r->headSlot, head);
    values.push_back(static_cast<Record*>(r)->value);
    previous = r;
  }
  return values;
}

TEST(List, HeadConstructionPrependsAndAfterConstructionInserts) {
  List* head = nullptr;
  Record a(&head, 1);
  Record b(&head, 2);
  EXPECT_EQ(Walk(head), (std::vector<int>{2, 1}));
  Record c(static_cast<List*>(&b), 3);
  Record d(static_cast<List*>(&a), 4);
  EXPECT_EQ(Walk(head), (std::vector<int>{2, 3, 1, 4}));
}

struct RemoveCase {
  int removed;  // index from the head
  std::vector<int> left;
};

class ListRemoveTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(ListRemoveTest, DestructionUnlinks) {
  List* head = nullptr;
  std::vector<std::unique_ptr<Record>> records;
  for (int v = 3; v >= 1; --v) records.push_back(std::make_unique<Record>(&head, v));  // 1, 2, 3
  records[2 - GetParam().removed].reset();
  EXPECT_EQ(Walk(head), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Positions, ListRemoveTest,
                         ::testing::Values(RemoveCase{0, {2, 3}}, RemoveCase{1, {1, 3}}, RemoveCase{2, {1, 2}}));

TEST(List, LastRecordLeavesAnEmptyList) {
  List* head = nullptr;
  { Record only(&head, 1); }
  EXPECT_EQ(head, nullptr);
}

TEST(List, MoveToEnd) {
  List* head = nullptr;
  Record c(&head, 3), b(&head, 2), a(&head, 1);
  a.MoveToEnd();  // the head
  EXPECT_EQ(Walk(head), (std::vector<int>{2, 3, 1}));
  c.MoveToEnd();  // the middle
  EXPECT_EQ(Walk(head), (std::vector<int>{2, 1, 3}));
  c.MoveToEnd();  // already the tail
  EXPECT_EQ(Walk(head), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(c.next, nullptr);
}

}  // namespace
