/*
 * Drives a GridPane through its buttons, zoom list and signals, and checks its painted pixels,
 * messages and exported BMP files. The fixture wires a pane to a session, a message recorder and a
 * temporary folder; Load gives it a two-colour chart, and Click and Zoom imitate the user. Export
 * tests replace the file dialog with a function that returns a path. The last test checks the
 * animation squares without a pane.
 */
#include "views/grid_pane.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/codecs/picture_codecs.h"
#include "gui/button_faces.h"
#include "gui/qt_text_measurer.h"
#include "gui/skinned_button.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "views/chart_export.h"
#include "views/grid_view.h"

namespace kanvista {
namespace {

const ColorValue kDarkRed = MakeColor(120, 0, 0);       // brightness 15
const ColorValue kPaleBlue = MakeColor(200, 220, 255);  // brightness 88

// A picture of width x height pixels: dark red with a pale blue first column.
Raster TwoColourPicture(int width, int height) {
  Raster picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Set(x, y, x == 0 ? kPaleBlue : kDarkRed);
  return picture;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The status check is an EXPECT because ASSERT cannot be used in a function that returns a value;
// after a failure the test goes on with whatever raster `decoded` holds.
Raster DecodeFile(const std::string& path) {
  const std::string bytes = ReadAll(path);
  DecodedPicture decoded;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  EXPECT_EQ(DecodeBmp({data, bytes.size()}, 100000, decoded), DecodeStatus::Ok);
  return decoded.raster;
}

// The pane is declared last because it is built from the session, symbols, faces and recorder
// above it. Members are destroyed in reverse order, so it also goes first, while they still exist.
class GridPaneTest : public ::testing::Test {
 protected:
  GridPaneTest() {
    // The symbol folder exists but is empty, so the tests do not depend on symbol files of the
    // machine. This body runs after the pane is built, so the pane sees the set filled afterwards.
    std::filesystem::create_directories(folder.FsPath() / "Symbols");
    QtTextMeasurer measurer;
    LoadSymbolSet(symbols, folder.Path() + "/", measurer);
    pane.resize(600, 400);
  }

  // Clears what loading may have said, so a test sees only the messages of its own steps. An
  // ASSERT here leaves just this helper, not the calling test.
  void Load(int width, int height) {
    ASSERT_TRUE(session.TakePicture(TwoColourPicture(width, height), "/two.bmp", messages));
    messages.messages.clear();
  }
  SkinnedButton& Toggle(ViewToggle toggle) {
    return *pane.ToggleButtons()[std::size_t(ButtonIndexOf(toggle))];
  }
  // The toggle's state switched by the mouse going down, then the click.
  void Click(ViewToggle toggle, bool on) {
    // Emitting clicked() by hand involves no mouse press, so the tag must be switched first.
    Toggle(toggle).SetTag(on ? kButtonOn : kButtonNormal);
    emit Toggle(toggle).clicked();
  }
  void Zoom(const QString& text) {
    auto* list = pane.findChild<QComboBox*>(QStringLiteral("CB_Setka"));
    list->setCurrentText(text);
    // Qt emits activated only for a choice by the user, not for setCurrentText, so the signal is
    // sent by hand.
    emit list->activated(list->currentIndex());
  }

  test::TempFolder folder;
  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  ChartSession session{model, settings};
  SymbolSet symbols;
  ButtonFaces faces;
  test::MessageRecorder messages;
  // The pane asks for its messenger through a function, which lets the recorder take the place of
  // message boxes.
  GridPane pane{session, symbols, [this]() -> Messenger& { return messages; }, faces,
                [](QWidget*, bool) {}};
};

TEST_F(GridPaneTest, ANewChartTakesTheZoomOfTheList) {
  Load(20, 11);
  // The box is 20 x 14 = 280 by 11 x 14 = 154 pixels.
  EXPECT_EQ(pane.GridCellSize(), 14);  // "200%" of 7 pixels
  EXPECT_EQ(pane.Grid().PaintBoxSize(), QSize(280, 154));
  Zoom(QStringLiteral("1000%"));
  // 1000% gives 50 pixels, not ten times the 7 of 100%.
  EXPECT_EQ(pane.GridCellSize(), 50);
  Zoom(QStringLiteral("100%"));
  EXPECT_EQ(pane.Grid().PaintBoxSize(), QSize(140, 77));
  EXPECT_TRUE(messages.Empty());
}

TEST_F(GridPaneTest, WithoutAChartAToggleWarnsAndStillSwitches) {
  QSignalSpy changed(&pane, &GridPane::TogglesChanged);
  QSignalSpy bare(&pane, &GridPane::BareTopLeftToggled);
  Click(ViewToggle::CellOutline, false);
  // Comparing the whole list also proves that there was just one warning.
  EXPECT_EQ(messages.messages,
            (std::vector<test::MessageRecorder::Message>{
                {test::MessageRecorder::Message::Warning, kMsgLoadPictureFirst}}));
  EXPECT_FALSE(pane.Toggles().Has(ViewToggle::CellOutline));
  // Both signals are watched from the start: the outline toggle must raise only the general one,
  // the top left toggle its own as well.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(bare.count(), 0);
  Click(ViewToggle::BareTopLeft, false);
  EXPECT_EQ(bare.count(), 1);
}

TEST_F(GridPaneTest, SwitchingTheLastToggleOffWarnsOnceAndPaintsWhite) {
  Load(20, 11);
  for (ViewToggle toggle : kViewTogglesByButton)
    if (toggle != ViewToggle::CellColor) Toggle(toggle).SetTag(kButtonNormal);
  Click(ViewToggle::CellColor, false);
  EXPECT_EQ(messages.messages, (std::vector<test::MessageRecorder::Message>{
                                   {test::MessageRecorder::Message::Warning, kMsgAllTogglesOff}}));
  const QImage shown = pane.Grid().PaintArea(QRect(0, 0, 280, 154));
  // ASSERT stops at the first wrong pixel instead of reporting up to 43120 of them.
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) ASSERT_EQ(shown.pixel(x, y), 0xFFFFFFFFu);
}

TEST_F(GridPaneTest, PaintShowsOutlinesFillsAndSymbolsOfTheVisibleCells) {
  Load(20, 11);
  // The image starts at the area's corner, so its x = 0 is x = 14 of the chart, the left edge of
  // the second cell.
  const QImage shown = pane.Grid().PaintArea(QRect(14, 0, 28, 28));
  // Cell (1, 0) from 14 to 28: outline, then its colour just inside.
  EXPECT_EQ(QColor(shown.pixel(0, 5)), QColor(Qt::black));
  EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(120, 0, 0));
  // The white symbol "2" of a dark cell lies in its middle.
  int whiteish = 0;
  // Dark red has a grey value of 120 x 11 / 32 = 41, so only symbol pixels pass 150. The low count
  // leaves room for differences between fonts and smoothing.
  for (int y = 2; y < 13; ++y)
    for (int x = 2; x < 13; ++x) whiteish += qGray(shown.pixel(x, y)) > 150;
  EXPECT_GT(whiteish, 4);
  // With the symbols off the middle is the plain colour.
  Click(ViewToggle::Symbols, false);
  const QImage plain = pane.Grid().PaintArea(QRect(14, 0, 28, 28));
  for (int y = 2; y < 13; ++y)
    for (int x = 2; x < 13; ++x) ASSERT_EQ(QColor(plain.pixel(x, y)), QColor(120, 0, 0));
}

TEST_F(GridPaneTest, PaintingStraightOnAnImageGivesTheSamePixels) {
  Load(20, 11);
  const QRect area(30, 20, 200, 120);
  // The area starts and ends inside cells, so partly visible cells are compared too. The copy
  // keeps these pixels apart from later painting.
  const QImage expected = pane.Grid().PaintArea(area).copy();
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
    QImage screen(260, 180, format);
    screen.fill(Qt::green);
    {
      // The inner block ends the painter before the image is read.
      QPainter painter(&screen);
      // Moves the area's corner from (30, 20) to (15, 25), a shift of (-15, 5), so a mix-up of
      // chart and screen positions would show.
      painter.translate(QPoint(15, 25) - area.topLeft());
      pane.Grid().PaintTo(painter, area);
    }
    // Both sides must have the same format for the comparison, so each screen is converted to
    // RGB32.
    EXPECT_EQ(screen.copy(QRect(QPoint(15, 25), area.size())).convertToFormat(QImage::Format_RGB32),
              expected)
        << format;
    // The pixel just outside the corner must keep the background: painting may not spill over the
    // area.
    EXPECT_EQ(QColor(screen.pixel(14, 24)), QColor(Qt::green));
  }
}

TEST_F(GridPaneTest, PointerReadsTheCellUnderIt) {
  Load(20, 11);
  Zoom(QStringLiteral("100%"));
  QSignalSpy readOut(&pane, &GridPane::ReadOut);
  // With cells of 7 pixels, (13, 6) is the last pixel of column 13 / 7 = 1 and row 6 / 7 = 0. The
  // read-out counts from 1, hence "2" and "1".
  emit pane.Grid().PointerOverBox(QPoint(13, 6));
  ASSERT_EQ(readOut.count(), 1);
  EXPECT_EQ(readOut[0][0].toString(), "2");
  EXPECT_EQ(readOut[0][1].toString(), "1");
}

TEST_F(GridPaneTest, ExportWritesTheWholeChartRaster) {
  Load(20, 11);
  const std::string path = folder / "chart.bmp";
  pane.SetExportFileChooser([&] { return QString::fromStdString(path); });
  pane.Im07Click();
  EXPECT_TRUE(messages.Empty());
  const Raster chart = DecodeFile(path);
  // One pixel more than the painted box each way: 20 x 14 + 1 and 11 x 14 + 1, for the closing
  // outline.
  ASSERT_EQ(chart.width, 281);
  ASSERT_EQ(chart.height, 155);
  // The last pixel column and row are the outline of the last cells.
  EXPECT_EQ(chart.At(280, 77), kBlack);
  EXPECT_EQ(chart.At(100, 154), kBlack);
  // (1, 1) lies just inside the outline of the first cell, which belongs to the pale blue column.
  EXPECT_EQ(chart.At(1, 1), kPaleBlue);
  EXPECT_EQ(pane.exportFileName, QString::fromStdString(path));
}

TEST_F(GridPaneTest, ExportAsksBeforeReplacingAndKeepsTheFileOnNo) {
  Load(20, 11);
  const std::string path = folder / "chart.bmp";
  { std::ofstream(path) << "mine"; }
  pane.SetExportFileChooser([&] { return QString::fromStdString(path); });
  // The answer must be set before the click, because the question is asked and answered inside it.
  messages.answer = false;
  pane.Im07Click();
  EXPECT_EQ(messages.messages, (std::vector<test::MessageRecorder::Message>{
                                   {test::MessageRecorder::Message::Question,
                                    "Файл \"" + path + "\" уже существует. Заменить его?"}}));
  EXPECT_EQ(ReadAll(path), "mine");
}

TEST_F(GridPaneTest, ExportIntoAFolderThatCannotBeWrittenFailsWithTheMessage) {
  Load(20, 11);
  // The parent folder does not exist, which stops the write even for a user whom permissions would
  // not stop. The export may not create it either.
  pane.SetExportFileChooser([&] { return QString::fromStdString(folder / "none/chart.bmp"); });
  pane.Im07Click();
  EXPECT_EQ(messages.Last(), kMsgExportFailed);
  EXPECT_FALSE(std::filesystem::exists(folder / "none"));
}

TEST_F(GridPaneTest, ExportWithoutAChartOnlyWarns) {
  bool asked = false;
  pane.SetExportFileChooser([&] {
    asked = true;
    return QString();
  });
  pane.Im07Click();
  // The missing chart must be noticed before the user is asked for a file name.
  EXPECT_FALSE(asked);
  EXPECT_EQ(messages.Last(), kMsgLoadPictureFirst);
}

// Checks the zoom panel while the size warning is open.
class BlinkWatcher final : public test::MessageRecorder {
 public:
  GridPane* pane = nullptr;
  std::vector<QColor> colours;
  bool flagWhileOpen = false;
  // Runs inside the export call, the only time the flag is up. The timer's ticks are called
  // directly, so the blinking needs no waiting: normal, red, normal.
  void Warning(const std::string& text) override {
    flagWhileOpen = pane->ZoomErrorFlag();
    auto* panel = pane->findChild<QWidget*>(QStringLiteral("PanelErrorZoom"));
    for (int tick = 0; tick < 3; ++tick) {
      pane->TimerErrorZoomTick();
      colours.push_back(panel->palette().color(QPalette::Window));
    }
    // Still records the text, which the test reads afterwards through Last().
    test::MessageRecorder::Warning(text);
  }
};

TEST(GridPaneExportTest, ARasterABmpCannotHoldIsRefusedWithTheZoomAndSize) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder.FsPath() / "Symbols");
  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  ChartSession session{model, settings};
  SymbolSet symbols;
  {
    QtTextMeasurer measurer;
    LoadSymbolSet(symbols, folder.Path() + "/", measurer);
  }
  ButtonFaces faces;
  BlinkWatcher messages;
  GridPane pane{session, symbols, [&]() -> Messenger& { return messages; }, faces,
                [](QWidget*, bool) {}};
  // Warning uses this pointer, so it must be set before anything can warn. The recorder is
  // declared before the pane because the pane's function refers to it.
  messages.pane = &pane;
  ASSERT_TRUE(session.TakePicture(TwoColourPicture(800, 800), "/big.bmp", messages));
  auto* list = pane.findChild<QComboBox*>(QStringLiteral("CB_Setka"));
  list->setCurrentText(QStringLiteral("1000%"));
  emit list->activated(list->currentIndex());
  messages.messages.clear();
  pane.SetExportFileChooser([&] { return QString::fromStdString(folder / "big.bmp"); });
  pane.Im07Click();
  // At 50 pixels a cell, 800 cells and the closing outline make 800 x 50 + 1 = 40001 each way.
  EXPECT_EQ(messages.Last(), ChartTooLargeMessage("1000%", 40001, 40001));
  EXPECT_NE(messages.Last().find("(1000%) размеры рисунка составляют 40001х40001пикселей."),
            std::string::npos);
  EXPECT_TRUE(messages.flagWhileOpen);
  EXPECT_EQ(messages.colours,
            (std::vector<QColor>{QColor(236, 233, 216), QColor(255, 0, 0), QColor(236, 233, 216)}));
  EXPECT_FALSE(pane.ZoomErrorFlag());
  // The next colour in turn would be red; with the flag down the tick must leave the panel in its
  // normal colour.
  pane.TimerErrorZoomTick();
  EXPECT_EQ(
      pane.findChild<QWidget*>(QStringLiteral("PanelErrorZoom"))->palette().color(QPalette::Window),
      QColor(236, 233, 216));
  // The refusal must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "big.bmp"));
}

TEST_F(GridPaneTest, HiddenAnimationRunsUntilStoppedTwice) {
  Load(20, 11);
  pane.StartAnimation();
  pane.Timer1Tick();
  EXPECT_TRUE(pane.AnimationRunning());
  EXPECT_TRUE(pane.Grid().AnimationShown());
  pane.StopAnimation();
  EXPECT_FALSE(pane.AnimationRunning());
  EXPECT_FALSE(pane.Grid().AnimationShown());
  // StopAnimation works as a switch: the first call ends the run and hides the squares, and this
  // one, with nothing running, starts it again.
  pane.StopAnimation();
  EXPECT_TRUE(pane.AnimationRunning());
}

TEST(AnimationSquaresTest, ARedRunOfThreeMovesAlongTwoRowsOfFifteen) {
  const auto squares = AnimationSquares(14);
  ASSERT_EQ(squares.size(), 30u);
  // The squares come in pairs, one from each row: index 2n is column n of the upper row, 2n + 1
  // the one below it.
  EXPECT_EQ(squares[0].box, QRect(20, 10, 10, 10));
  EXPECT_EQ(squares[1].box, QRect(20, 165, 10, 10));
  int red = 0;
  for (const auto& square : squares) red += square.red;
  EXPECT_EQ(red, 4);  // 14 and 15 of each row; the run is cut at the end
  // Index 26 is the 14th column, where the run begins; index 24, the 13th, must still be plain.
  EXPECT_TRUE(squares[2 * 13].red);
  EXPECT_FALSE(squares[2 * 12].red);
}

}  // namespace
}  // namespace kanvista
