// The page-count label's plural.
#include <gtest/gtest.h>

#include "grid/print.h"

namespace {

// A count of 1 takes one form and exactly 2 to 4 another. Every other count, 0, 22, 23 and 101
// included, takes the third form.
TEST(PageCountText, PluralOfTheCount) {
  struct Case {
    int pages;
    const char* text;
  } cases[] = {{1, "1 strona"},  {2, "2 strony"},  {3, "3 strony"},  {4, "4 strony"}, {5, "5 stron"},
               {12, "12 stron"}, {22, "22 stron"}, {23, "23 stron"}, {0, "0 stron"},  {101, "101 stron"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    EXPECT_EQ(PageCountText(c.pages), c.text);
  }
}

// Points times scale is truncated, then raised to at least 1: 8 * 1.1 = 8.8 gives 8, and 8 * 0.1 =
// 0.8 gives 1.
TEST(PrintFontPoints, TruncatedButNeverBelowOnePoint) {
  struct Case {
    int points;
    float scale;
    int expected;
  } cases[] = {{8, 1.0f, 8}, {8, 2.0f, 16}, {8, 1.1f, 8}, {8, 0.1f, 1},
               {8, 0.2f, 1}, {10, 0.5f, 5}, {0, 1.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.scale);
    EXPECT_EQ(PrintFontPoints(c.points, c.scale), c.expected);
  }
}

}  // namespace
