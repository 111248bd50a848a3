/*
 * Checks how NameFilters turns a string of caption|pattern pairs into a list of Qt name filters,
 * with patterns that contain letters given in lower and upper case.
 */
#include "app/file_dialog_filter.h"

#include <gtest/gtest.h>

#include "app/main_window.h"

namespace kanvista {
namespace {

TEST(NameFiltersTest, PicturePairsBecomeDialogFiltersInBothCases) {
  EXPECT_EQ(NameFilters(QString::fromUtf8(kOpenPictureFilter)),
            QStringList({"All (*.gif,*.bmp,*.jpg,*.jpeg) (*.gif *.GIF *.bmp *.BMP *.jpg *.JPG "
                         "*.jpeg *.JPEG)",
                         "GIF (*.gif) (*.gif *.GIF)", "Bitmaps (*.bmp) (*.bmp *.BMP)",
                         "JPEG Image File (*.jpg,*.jpeg) (*.jpg *.JPG *.jpeg *.JPEG)"}));
  EXPECT_EQ(NameFilters(QString::fromUtf8(kSavePictureFilter)),
            QStringList({"Bitmaps (*.bmp) (*.bmp *.BMP)"}));
}

TEST(NameFiltersTest, PairsWithoutPatternsAreDropped) {
  // "Empty" has nothing but separators as its patterns and "Odd" has no second half, so neither
  // yields a filter.
  EXPECT_EQ(NameFilters(QStringLiteral("Empty|;;|Odd")), QStringList());
  // "*" has no letters, so both cases are the same and it appears once.
  EXPECT_EQ(NameFilters(QStringLiteral("Any|*")), QStringList({"Any (*)"}));
}

}  // namespace
}  // namespace kanvista
