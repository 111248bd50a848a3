/*
 * Checks where swatches sit in the palette strip and which entry a press selects. Origins advance
 * by 37 pixels across and 47 down from (7, 7), four to a row, while the press cases turn a point
 * back into a 1-based number, or into nothing where there is no entry.
 */
#include "core/render/palete_strip_layout.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace kanvista {
namespace {

TEST(PaleteStripLayoutTest, CellsRunFourToARowFromSevenPixelsIn) {
  EXPECT_EQ(PaleteCellOrigin(0), (StripPoint{7, 7}));
  EXPECT_EQ(PaleteCellOrigin(3), (StripPoint{118, 7}));
  EXPECT_EQ(PaleteCellOrigin(5), (StripPoint{44, 54}));
  EXPECT_EQ(PaleteStripHeight(0), 54) << "one row at least";
  EXPECT_EQ(PaleteStripHeight(4), 54);
  // A fifth entry opens a second row: 2 * 47 + 7 = 101.
  EXPECT_EQ(PaleteStripHeight(5), 101);
  EXPECT_EQ(PaleteStripHeight(256), 64 * 47 + 7);
}

struct ClickCase {
  const char* behaviour;
  int x;
  int y;
  int entries;
  std::optional<int> number;
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.behaviour; }
};

class PaleteNumberAtTest : public testing::TestWithParam<ClickCase> {};

TEST_P(PaleteNumberAtTest, SelectsTheSwatchUnderThePress) {
  const ClickCase& c = GetParam();
  EXPECT_EQ(PaleteNumberAt(c.x, c.y, c.entries), c.number);
}

// Columns are counted from the strip's edge, not from the margin: 148 is 4 * 37, so it is past the
// fourth column. Taken as row 0, column 4, it would pass for entry 5 of the 8.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PaleteNumberAtTest,
    testing::Values(ClickCase{"fourth swatch's colour square", 125, 20, 5, 4},
                    ClickCase{"first row at 148 is a fifth column", 148, 20, 8, std::nullopt},
                    ClickCase{"first row at 149 is a fifth column", 149, 20, 8, std::nullopt},
                    ClickCase{"second row second column of five", 50, 60, 5, std::nullopt},
                    ClickCase{"second row first column of five", 10, 60, 5, 5},
                    ClickCase{"the margin counts to the first cell", 2, 2, 1, 1},
                    ClickCase{"an empty palette", 10, 10, 0, std::nullopt},
                    ClickCase{"left of the strip", -1, 10, 4, std::nullopt}),
    test::BehaviourName());

}  // namespace
}  // namespace kanvista
