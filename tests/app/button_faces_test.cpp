/*
 * Checks the chain that turns strip images into button faces: the table of records, the rectangles
 * worked out for each cell and state, the strip images, and the copies cut from them. The table
 * and rectangle tests need no image, while the later ones load the strips through TFormButtons and
 * rely on FaceRect, whose results are pinned to literal numbers here.
 */
#include "gui/button_faces.h"

#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <string>

#include "app/form_buttons.h"

namespace kanvista {
namespace {

// qRgb sets full alpha, as does pixel() on an RGB888 image, so whole values can be compared.
const QRgb kSeparator = qRgb(255, 0, 255);

TEST(ButtonFaceTableTest, HoldsTwentySevenUniqueButtonsFillingTheirStrips) {
  std::set<std::string> names;
  int perStrip[3] = {0, 0, 0};
  for (const ButtonFaceRecord& record : ButtonFaceTable()) {
    names.insert(record.button);
    // The running count is the expected cell, so the records of one strip must come in order 0, 1,
    // 2 without gaps, though strips may interleave.
    EXPECT_EQ(record.cell, perStrip[int(record.strip)]++) << record.button;
    // A hint must be empty for the print dialog's buttons and non-empty for the others.
    EXPECT_EQ(*record.hint == '\0', std::string(record.window) == "print dialog") << record.button;
  }
  EXPECT_EQ(names.size(), 27u);
  for (SkinStrip strip : {SkinStrip::ButW30H29, SkinStrip::ButW21H21, SkinStrip::ButW89H27})
    EXPECT_EQ(perStrip[int(strip)], LayoutOf(strip).faceCount);
  int toggles = 0;
  for (int number = 10; number <= 15; ++number) toggles += FaceRecord(number).viewToggle;
  EXPECT_EQ(toggles, 6);
  EXPECT_FALSE(FaceRecord(9).viewToggle);
  EXPECT_FALSE(FaceRecord(19).viewToggle);
}

TEST(FaceRectTest, FollowsTheStripGeometry) {
  EXPECT_EQ(FaceRect(SkinStrip::ButW30H29, 0, 0), QRect(1, 1, 30, 29));
  EXPECT_EQ(FaceRect(SkinStrip::ButW30H29, 0, 1), QRect(32, 1, 30, 29));
  EXPECT_EQ(FaceRect(SkinStrip::ButW30H29, 0, 2), QRect(63, 1, 30, 29));
  // States run across and cells down, with one separator line between faces: the top of cell 18 is
  // 1 + 18 * (29 + 1) = 541.
  EXPECT_EQ(FaceRect(SkinStrip::ButW30H29, 18, 0), QRect(1, 541, 30, 29));
  EXPECT_EQ(FaceRect(SkinStrip::ButW21H21, 1, 2), QRect(45, 23, 21, 21));
  EXPECT_EQ(FaceRect(SkinStrip::ButW89H27, 0, 1), QRect(1, 29, 89, 27));
  EXPECT_EQ(FaceRect(SkinStrip::ButW89H27, 4, 2), QRect(361, 57, 89, 27));
  // In this strip cells run across and states down. Cell 5 starts at 1 + 5 * 90 = 451 but is 150
  // wide, unlike the 89 of the cells before it.
  EXPECT_EQ(FaceRect(SkinStrip::ButW89H27, 5, 2), QRect(451, 57, 150, 27));
}

// The committed strips: their sizes, and every face framed by the separator lines with
// no separator colour inside, so that a face cut one pixel off would show a line.
TEST(SkinStripTest, CommittedStripsMatchTheGeometry) {
  TFormButtons holder;
  for (SkinStrip strip : {SkinStrip::ButW30H29, SkinStrip::ButW21H21, SkinStrip::ButW89H27}) {
    const StripLayout& layout = LayoutOf(strip);
    const QImage& image = holder.Strips()[std::size_t(strip)];
    ASSERT_FALSE(image.isNull()) << layout.name;
    EXPECT_EQ(image.size(), QSize(layout.width, layout.height)) << layout.name;
    EXPECT_EQ(image.format(), QImage::Format_RGB888) << layout.name;
    for (int cell = 0; cell < layout.faceCount; ++cell)
      for (int state = 0; state < 3; ++state) {
        const QRect face = FaceRect(strip, cell, state);
        ASSERT_TRUE(image.rect().contains(face)) << layout.name << " " << cell << " " << state;
        // One pixel wider on each side, corners included: a 30x29 face has a frame of 32 * 31 - 30
        // * 29 = 122 pixels, and each must have the separator colour.
        const QRect frame = face.adjusted(-1, -1, 1, 1);
        int inside = 0, onFrame = 0, frameLength = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
          for (int x = frame.left(); x <= frame.right(); ++x) {
            const bool separator = image.pixel(x, y) == kSeparator;
            if (face.contains(x, y)) {
              inside += separator;
            } else {
              ++frameLength;
              onFrame += separator;
            }
          }
        EXPECT_EQ(inside, 0) << layout.name << " " << cell << " " << state;
        EXPECT_EQ(onFrame, frameLength) << layout.name << " " << cell << " " << state;
      }
  }
}

TEST(BuildButtonFacesTest, CopiesEveryFaceOutOfItsStrip) {
  TFormButtons holder;
  ButtonFaces faces;
  EXPECT_EQ(faces.Face(1, 0), nullptr);
  BuildButtonFaces(faces, holder.Strips());
  for (int number = 1; number <= kButtonFaceCount; ++number) {
    const ButtonFaceRecord& record = FaceRecord(number);
    for (int state = 0; state < 3; ++state) {
      const QImage* face = faces.Face(number, state);
      // Stops the test here, since the pointer is dereferenced below.
      ASSERT_NE(face, nullptr);
      // Image equality also depends on the pixel format, so the cut is converted to the RGB32 that
      // the built faces must have.
      const QImage expected = holder.Strips()[std::size_t(record.strip)]
                                  .copy(FaceRect(record.strip, record.cell, state))
                                  .convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(*face, expected) << record.button << " " << state;
    }
  }
  // State 3 and number 28 are the first past their ranges; both must give null.
  EXPECT_EQ(faces.Face(1, 3), nullptr);
  EXPECT_EQ(faces.Face(28, 0), nullptr);
  FreeButtonFaces(faces);
  EXPECT_EQ(faces.Face(1, 0), nullptr);
}

}  // namespace
}  // namespace kanvista
