// The preview pane, the separate preview window and the palette strip, on a small chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>
#include <filesystem>
#include <fstream>

#include "core/render/palete_strip_layout.h"
#include "gui/button_faces.h"
#include "gui/status_panels.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "views/form_preview.h"
#include "views/palete_pane.h"
#include "views/palete_strip.h"
#include "views/picture_pane.h"
#include "views/picture_view.h"
#include "views/preview_box.h"
#include "views/preview_export.h"
#include "views/preview_pane.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// Near-black is close enough to the one catalogue thread to be matched and red is not, so one
// picture gives both outcomes.
const ColorValue kRed = MakeColor(200, 0, 0);
const ColorValue kNearBlack = MakeColor(4, 4, 4);
const ColorValue kDmc310 = kBlack;

// Sends the event straight to the widget and returns after it is handled, so the model can be
// checked on the next line. The position is local to the target.
void Press(QWidget* target, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Both panes over one session; the catalogue holds DMC 310, black.
class PanesTest : public testing::Test {
 protected:
  // A catalogue of one thread makes the matches predictable. The messengers hand out the recorder,
  // so warnings and questions end up in it, where a test can read them and set the answer.
  PanesTest() {
    model.ColorTable = {TColorTable{310, "Black", "", "", "", "", "", "", "", "", kDmc310, "", ""}};
    preview.SetMessenger([this]() -> Messenger& { return messages; });
    palete.SetMessenger([this]() -> Messenger& { return messages; });
    preview.resize(400, 300);
    palete.resize(800, 200);
  }

  // A `width` x `height` picture of red with near-black cells at the given indexes.
  void Take(int width, int height, std::vector<int> nearBlack = {}) {
    Raster picture(width, height);
    picture.Fill(kRed);
    // Indexes run row by row: with a width of 3, index 2 is cell (2, 0) and index 3 is (0, 1).
    for (int k : nearBlack) picture.Set(k % width, k / width, kNearBlack);
    // A failed ASSERT leaves only this function; the calling test goes on without a picture.
    ASSERT_TRUE(session.TakePicture(picture, "/p.bmp", messages));
  }

  // Palette numbers start at 1 and 0 means the colour is absent, so tests subtract 1 to index the
  // vectors. Looking the colour up avoids relying on the palette's order.
  int NumberOf(ColorValue color) const {
    for (std::size_t i = 0; i < model.PaleteItems.size(); ++i)
      if (model.PaleteItems[i].Color == color) return int(i) + 1;
    return 0;
  }

  QComboBox* Zoom() { return preview.findChild<QComboBox*>(QStringLiteral("CB_Preview")); }

  // Members are built in this order and destroyed in reverse: the session comes after the model
  // and settings it is given, and the panes after the session, textures, faces and hover watch.
  // Moving a pane up would hand it members not yet built.
  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  ChartSession session{model, settings};
  StitchTextures textures;
  ButtonFaces faces;
  HoverWatch watch = [](QWidget*, bool) {};
  test::MessageRecorder messages;
  PreviewPane preview{session, textures, faces, watch};
  PaletePane palete{session, faces, watch};
};

TEST_F(PanesTest, TheZoomSetsTheCellSizeWithinTwoToFiftyPixels) {
  Take(3, 2);
  EXPECT_EQ(preview.PreviewCellSize(), 7) << "100 % at 7 pixels a canvas cell";
  EXPECT_EQ(preview.Box()->PaintBoxSize(), QSize(21, 14));
  Zoom()->setCurrentIndex(0);
  EXPECT_EQ(preview.PreviewCellSize(), 2) << "20 % gives 1, raised to 2";
  Zoom()->setCurrentIndex(7);
  EXPECT_EQ(preview.PreviewCellSize(), 50) << "1000 % gives 70, held at 50";
  EXPECT_EQ(preview.Box()->PaintBoxSize(), QSize(150, 100));
  EXPECT_TRUE(messages.Empty());
}

TEST_F(PanesTest, ChangingTheZoomWithoutAChartWarnsAndChangesNothing) {
  Zoom()->setCurrentIndex(6);
  EXPECT_EQ(messages.Last(), kMsgLoadPictureFirst);
  EXPECT_EQ(preview.Box()->PaintBoxSize(), QSize(0, 0));
}

TEST_F(PanesTest, TheSliderRemakesTheTilesAndLosesItsRedOnFirstUse) {
  QWidget* panel = preview.findChild<QWidget*>(QStringLiteral("PanelTrackBarW"));
  QSlider* slider = preview.findChild<QSlider*>(QStringLiteral("TrackBarW"));
  MainWindowLayout stored;
  PreviewLayout window;
  preview.ApplyLayout(stored, window);
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 0, 0))
      << "loading the layout is no use of the slider";
  // With an empty palette only the panel changes.
  slider->setValue(2);
  EXPECT_NE(panel->palette().color(QPalette::Window), QColor(255, 0, 0));
  preview.CollectLayout(stored, window);
  EXPECT_TRUE(stored.PanelTrackBarW);
  EXPECT_EQ(stored.TrackBarW, 2);

  Take(2, 1);
  // A copy, since moving the slider overwrites the tile. It was made at thickness 2, the value set
  // before the picture was taken.
  Raster thin = textures[0];
  slider->setValue(10);
  EXPECT_NE(textures[0], thin);
  Raster expected;
  MakeStitchTexture(expected, model.PaleteItems[0].Color, 10);
  EXPECT_EQ(textures[0], expected);
}

TEST_F(PanesTest, ThePreviewShowsStitchesAndBareCanvasForTheTopLeftColour) {
  Take(2, 1, {1});
  preview.show();
  // Takes a fresh shot at each call, so the later calls see the effect of SetBareTopLeft.
  const auto pixelOfCell = [&](int column) {
    QImage shot = preview.Box()->viewport()->grab().toImage();
    const QPoint origin = preview.Box()->BoxOrigin();
    return shot.pixelColor(origin.x() + column * 7 + 3, origin.y() + 1);
  };
  // Pixel (3, 1) of a 7-pixel cell, 8 pixels stretched, shows tile pixel (3 * 10 / 8, 1 * 10 /
  // 8) and canvas pixel (3 * 7 / 8, 1 * 7 / 8).
  const auto tilePixel = [](const Raster& tile) {
    const ColorValue c = tile.width == 10 ? tile.At(3, 1) : tile.At(2, 0);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
  };
  const int red = NumberOf(kRed) - 1;
  EXPECT_EQ(pixelOfCell(0), tilePixel(textures[std::size_t(red)]));
  // Cell 0 is red, so red becomes the bare colour while cell 1 keeps its stitches.
  preview.SetBareTopLeft(true);
  EXPECT_EQ(pixelOfCell(0), tilePixel(CanvasTexture()));
  EXPECT_EQ(pixelOfCell(1), tilePixel(textures[std::size_t(NumberOf(kNearBlack) - 1)]));
}

TEST_F(PanesTest, APressOnAPreviewCellSelectsItsColour) {
  Take(3, 1, {2});
  preview.show();
  const QPoint origin = preview.Box()->BoxOrigin();
  // 2 * 7 + 3 = 17 falls in the third cell, the near-black one; the second press, 3 pixels left of
  // the origin, is in the margin.
  Press(preview.Box()->viewport(), origin + QPoint(2 * 7 + 3, 3));
  EXPECT_EQ(model.SelectedPaleteNumber, NumberOf(kNearBlack));
  Press(preview.Box()->viewport(), origin + QPoint(-3, 3));
  EXPECT_EQ(model.SelectedPaleteNumber, NumberOf(kNearBlack)) << "off the box nothing changes";
}

TEST_F(PanesTest, TheStripIsAsHighAsItsRowsAndSelectsOnlyItsSwatches) {
  Raster picture(5, 1);
  // Five distinct reds, 0 to 160 in steps of 40, give five entries: four in the first row and one
  // in the second.
  for (int x = 0; x < 5; ++x) picture.Set(x, 0, MakeColor(std::uint8_t(40 * x), 0, 0));
  ASSERT_TRUE(session.TakePicture(picture, "/p.bmp", messages));
  PaleteStrip* strip = palete.Strip();
  EXPECT_EQ(strip->height(), 101);
  Press(strip, {125, 20});
  EXPECT_EQ(model.SelectedPaleteNumber, 4);
  // x = 148 is past the fourth column; x = 50 at y = 60 is the second place of the second row,
  // where no entry stands.
  Press(strip, {148, 20});
  Press(strip, {50, 60});
  EXPECT_EQ(model.SelectedPaleteNumber, 4) << "a fifth column and a sixth entry are nowhere";
  Press(strip, {10, 60});
  EXPECT_EQ(model.SelectedPaleteNumber, 5);
}

TEST_F(PanesTest, TheSelectedSwatchIsHighlightedAndTheStatusBarDescribesIt) {
  Take(2, 1, {1});
  session.SelectPalete(NumberOf(kNearBlack));
  // Panel 0 gives the entry's own colour, panel 1 its thread's and panel 2 the similarity; the
  // last two are emptied for an entry without a thread.
  StatusPanels* status = palete.findChild<StatusPanels*>(QStringLiteral("StatusBarPalete"));
  EXPECT_EQ(status->PanelText(0), QStringLiteral("#040404"));
  EXPECT_EQ(status->PanelText(1), QStringLiteral("#000000"));
  EXPECT_TRUE(status->PanelText(2).startsWith(QStringLiteral("Схож.: ")));
  session.SelectPalete(NumberOf(kRed));
  EXPECT_EQ(status->PanelText(1), QString()) << "red has no thread";
  EXPECT_EQ(status->PanelText(2), QString());

  const QImage shot = palete.Strip()->grab().toImage();
  const StripPoint selected = PaleteCellOrigin(NumberOf(kRed) - 1);
  // Offset (2, 38) lies inside the cell but clear of the swatch, so it shows the cell's
  // background.
  EXPECT_EQ(shot.pixelColor(selected.x + 2, selected.y + 38),
            palete.Strip()->palette().color(QPalette::Highlight));
  const StripPoint other = PaleteCellOrigin(NumberOf(kNearBlack) - 1);
  EXPECT_NE(shot.pixelColor(other.x + 2, other.y + 38),
            palete.Strip()->palette().color(QPalette::Highlight));
  // The lower-right half of red's square is white (no thread) with the cross mark on it.
  EXPECT_EQ(shot.pixelColor(selected.x + 24, selected.y + 10), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(selected.x + 6, selected.y + 6), QColor(200, 0, 0));
}

TEST_F(PanesTest, ButM02ReplacesByTheThreadOrWarnsWhenThereIsNone) {
  palete.ButM02Click();
  EXPECT_EQ(messages.Last(), kMsgLoadPictureFirst);
  Take(2, 1, {1});
  session.SelectPalete(NumberOf(kRed));
  palete.ButM02Click();
  EXPECT_EQ(messages.Last(), kMsgNoSimilarThread);
  const int black = NumberOf(kNearBlack);
  session.SelectPalete(black);
  palete.ButM02Click();
  EXPECT_EQ(model.PaleteItems[std::size_t(black) - 1].Color, kDmc310);
  EXPECT_EQ(model.PaleteItems[std::size_t(black) - 1].Similarity, 100);
  StatusPanels* status = palete.findChild<StatusPanels*>(QStringLiteral("StatusBarPalete"));
  EXPECT_EQ(status->PanelText(2), QStringLiteral("Схож.: 100,0%"));
  Raster expected;
  MakeStitchTexture(expected, kDmc310, preview.StitchThickness());
  // Of the two panes only the preview was given the textures, so a replacement started in the
  // palette pane has to reach it through the shared session.
  EXPECT_EQ(textures[std::size_t(black) - 1], expected) << "the entry's stitch is remade";
}

TEST_F(PanesTest, TheExportWritesTheWholePreviewAndAsksBeforeReplacing) {
  Take(3, 2);
  test::TempFolder folder;
  const std::string path = folder / "preview.bmp";
  // The picture is one pixel larger each way than its cells: 3 * 7 + 1 = 22 by 2 * 7 + 1 = 15.
  ASSERT_TRUE(preview.ExportPreviewTo(QString::fromStdString(path)));
  // 24-bit rows of 22 pixels padded to 68 bytes, 15 of them, after 54 bytes of headers.
  EXPECT_EQ(fs::file_size(path), 54u + 68u * 15u);
  messages.answer = false;
  // The temporary stream closes at the end of this statement, so the three bytes are written
  // before the export starts.
  std::ofstream(path, std::ios::trunc) << "old";
  EXPECT_FALSE(preview.ExportPreviewTo(QString::fromStdString(path)));
  EXPECT_EQ(fs::file_size(path), 3u) << "No leaves the file";
  EXPECT_EQ(messages.messages.back().kind, test::MessageRecorder::Message::Question);
}

TEST_F(PanesTest, AnExportThatCannotBeWrittenOrIsTooLargeSaysSo) {
  Take(800, 800);
  Zoom()->setCurrentIndex(7);
  test::TempFolder folder;
  EXPECT_FALSE(preview.ExportPreviewTo(QString::fromStdString(folder / "big.bmp")));
  // 800 cells at 50 pixels plus one make 40001 each way; the refusal must leave no file behind.
  EXPECT_EQ(messages.Last(), MsgPreviewExportTooLarge("1000%", 40001, 40001));
  EXPECT_FALSE(fs::exists(folder / "big.bmp"));
  Zoom()->setCurrentIndex(0);
  // At 20 % the size is 800 * 2 + 1 = 1601 each way and passes, so this failure comes from the
  // folder that does not exist.
  EXPECT_FALSE(preview.ExportPreviewTo(QString::fromStdString(folder / "none/p.bmp")));
  EXPECT_EQ(messages.Last(), kMsgExportFailed);
}

TEST_F(PanesTest, TheSeparateWindowOpensEmptyWithoutAChartAndHasItsOwnZoom) {
  TFormPreview* window = preview.PreviewWindow();
  // Unlike a zoom change in the pane, this update stays silent when there is no chart.
  window->UpdatePreview2Zoom();
  EXPECT_EQ(window->Box()->PaintBoxSize(), QSize(0, 0));
  EXPECT_TRUE(messages.Empty());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Предварительный просмотр"));
  Take(4, 3);
  window->ZoomList()->setCurrentIndex(6);
  EXPECT_EQ(window->Preview2CellSize(), 35);
  EXPECT_EQ(window->Box()->PaintBoxSize(), QSize(140, 105));
  EXPECT_EQ(preview.PreviewCellSize(), 7) << "the pane keeps its own zoom";
}

TEST_F(PanesTest, ThePictureViewSelectsByPixelAndShowsAReplacementInPlace) {
  PicturePane picture(session, watch);
  Take(3, 1, {2});
  PictureView* view = picture.findChild<PictureView*>(QStringLiteral("PB_Original"));
  ASSERT_NE(view, nullptr);
  // The view shows one pixel per cell, so x = 2 is the near-black cell itself.
  Press(view, {2, 0});
  const int black = NumberOf(kNearBlack);
  EXPECT_EQ(model.SelectedPaleteNumber, black);
  // The view has to pick up the replacement from the session, with no new picture taken.
  ASSERT_TRUE(session.ReplacePaleteColor(black, MakeColor(0, 0, 255)));
  EXPECT_EQ(view->Picture().pixelColor(2, 0), QColor(0, 0, 255));
  EXPECT_EQ(view->Picture().pixelColor(0, 0), QColor(200, 0, 0));
}

}  // namespace
}  // namespace kanvista
