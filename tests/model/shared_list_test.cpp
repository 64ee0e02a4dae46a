#include "model/shared_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace pocken {
namespace {

std::vector<int> Values(const SharedList<int>& list) {
  std::vector<int> values;
  for (const int* value : list.Items()) values.push_back(*value);
  return values;
}

TEST(SharedListTest, ListsItsItemsOldestFirst) {
  SharedList<int> list;
  EXPECT_TRUE(list.empty());
  for (int n = 1; n <= 4; ++n) list.Push(n);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list.front(), 4);
  EXPECT_EQ(list.size(), 4u);
}

TEST(SharedListTest, CopiesShareTheirItemsAndGrowAlone) {
  SharedList<int> list;
  list.Push(1);
  list.Push(2);
  SharedList<int> copy = list;
  copy.Push(3);
  list.Push(30);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 30}));
  EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.Items()[1], copy.Items()[1]);
}

TEST(SharedListTest, ComparesItsItems) {
  SharedList<int> a;
  SharedList<int> b;
  EXPECT_EQ(a, b);
  a.Push(1);
  EXPECT_NE(a, b);
  b.Push(1);
  EXPECT_EQ(a, b);
  SharedList<int> c = a;
  c.Push(2);
  a.Push(3);
  EXPECT_NE(a, c);
}

// Freed node by node through the nodes' own destructors, a list this long would overflow the
// stack.
TEST(SharedListTest, ALongListIsFreedWithoutDeepRecursion) {
  SharedList<int> list;
  for (int n = 0; n < 1000000; ++n) list.Push(n);
  SharedList<int> copy = list;
  list = SharedList<int>();
  EXPECT_EQ(copy.size(), 1000000u);
  copy = SharedList<int>();
  EXPECT_TRUE(copy.empty());
}

}  // namespace
}  // namespace pocken
