// Stable sorting through shared index sorting: the same order std::stable_sort
// gives, equal items keeping theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/stable_order.h"
#include "platform/core/random.h"

namespace {

using Row = std::pair<int, std::string>;  // sorted by the number; the text tells equal ones apart

TEST(SortStably, GivesStdStableSortsOrder) {
  engine::Random random(7);
  for (int size : {0, 1, 2, 3, 17, 200}) {
    std::vector<Row> rows;
    for (int i = 0; i < size; ++i) rows.push_back({random.range(0, 5), "row " + std::to_string(i)});
    auto expected = rows;
    const auto by_number = [](const Row& a, const Row& b) { return a.first < b.first; };
    std::stable_sort(expected.begin(), expected.end(), by_number);
    engine::sort_stably(rows, by_number);
    EXPECT_EQ(rows, expected) << size << " rows";
  }
}

TEST(SortStably, DescendingKeepsEqualOnesInOrder) {
  std::vector<Row> rows = {{1, "a"}, {3, "b"}, {1, "c"}, {3, "d"}, {2, "e"}};
  engine::sort_stably(rows, [](const Row& a, const Row& b) { return a.first > b.first; });
  EXPECT_EQ(rows, (std::vector<Row>{{3, "b"}, {3, "d"}, {2, "e"}, {1, "a"}, {1, "c"}}));
}

}  // namespace
