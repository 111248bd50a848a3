/*
 * Checks how a picture becomes a region: the top left pixel sets the key colour, and every pixel
 * that differs from it is covered. Pictures and expected regions are both written as rows of
 * characters, and each pixel is compared in turn.
 */
#include "app/picture_region.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace kanvista {
namespace {

// A picture drawn as rows of characters: '.' is white, '#' black, 'r' red.
QImage PictureOf(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and all must be equally
  // long.
  QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const char c = rows[std::size_t(y)][std::size_t(x)];
      // Any character other than '#' and 'r' gives white.
      image.setPixelColor(x, y, c == '#' ? Qt::black : c == 'r' ? Qt::red : Qt::white);
    }
  return image;
}

struct RegionCase {
  const char* behaviour;
  std::vector<std::string> picture;
  // Must have the picture's size, since its own size drives the loops.
  std::vector<std::string> shown;  // 'x' where the region covers the pixel
  friend void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.behaviour; }
};

class PictureRegionTest : public testing::TestWithParam<RegionCase> {};

TEST_P(PictureRegionTest, CoversThePixelsThatDifferFromTheTopLeft) {
  const RegionCase& c = GetParam();
  const QRegion region = PictureRegion(PictureOf(c.picture));
  for (int y = 0; y < int(c.shown.size()); ++y)
    for (int x = 0; x < int(c.shown[0].size()); ++x)
      EXPECT_EQ(region.contains(QPoint(x, y)), c.shown[std::size_t(y)][std::size_t(x)] == 'x')
          << "pixel " << x << "," << y;
  // One pixel past the first row's end: in "..##" the run covers x 2 and 3, and 4 must stay
  // outside.
  EXPECT_FALSE(region.contains(QPoint(int(c.shown[0].size()), 0)));
}

// In ".#.#r.#" the runs are x 1, 3 to 4 and 6: black and red join because both differ from the
// key.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PictureRegionTest,
    testing::Values(
        RegionCase{"border of the key colour leaves the inner shape",
                   {".....", ".###.", ".#r#.", ".###.", "....."},
                   {"     ", " xxx ", " xxx ", " xxx ", "     "}},
        RegionCase{"key colour inside the shape makes a hole",
                   {".....", ".###.", ".#.#.", ".###.", "....."},
                   {"     ", " xxx ", " x x ", " xxx ", "     "}},
        RegionCase{"a run open at the end of a row reaches the edge",
                   {"..##", "...#", "#..."},
                   {"  xx", "   x", "x   "}},
        RegionCase{"several runs in one row", {".#.#r.#"}, {" x xx x"}},
        RegionCase{"a dark key treats white as the shape", {"#..#", "#.##"}, {" xx ", " x  "}}),
    test::BehaviourName());

TEST(PictureRegionTest, SingleColourGivesNoRegion) {
  EXPECT_TRUE(PictureRegion(PictureOf({"rrr", "rrr"})).isEmpty());
  // A null image has no top left pixel to take a key from, and must still give an empty region.
  EXPECT_TRUE(PictureRegion(QImage()).isEmpty());
}

}  // namespace
}  // namespace kanvista
