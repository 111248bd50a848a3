/*
 * Builds chart sheets from small striped charts and checks the recorded picture: its extent,
 * cells, tenth lines, numbers, centre marks and symbols. DrawnShapes turns the picture back into
 * lists, so positions can be compared with values worked out from millimetres and dpi. Page 0
 * stands for the whole chart, while higher numbers pick a page of the split that SixPages
 * prepares. Further tests save sheets as EMF or WMF, read them back, and check that failures leave
 * neither a picture of an earlier page nor a stray file.
 */
#include "print/chart_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/chart/chart_model.h"
#include "core/codecs/metafile_reader.h"
#include "gui/qt_text_measurer.h"
#include "print/drawn_shapes.h"
#include "support/case_name.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

using test::DrawnShapes;

// A chart of width x height cells in four colours by column, the first dark.
ChartModel StripedChart(int width, int height) {
  ChartModel model;
  model.ChartWidth = width;
  model.ChartHeight = height;
  const ColorValue colours[] = {MakeColor(30, 30, 90), MakeColor(240, 240, 200),
                                MakeColor(200, 60, 60), MakeColor(60, 200, 60)};
  for (const ColorValue colour : colours) {
    TPaleteItem item;
    item.Color = colour;
    item.Brightness = ColorBrightness(colour);
    model.PaleteItems.push_back(item);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The palette index depends on the column alone. Counting columns from 1 as the pages do,
      // column n has index (n - 1) % 4, so column 88 has index 3 and column 89 index 0.
      const auto index = std::uint8_t(x % 4);
      model.ChartCells.push_back({colours[index], index});
    }
  return model;
}

// Whole-chart numbers of a page's numbers and lines, in the order they are drawn.
struct PageMarks {
  std::vector<std::string> rowNumbers, columnNumbers;
  std::vector<int> horizontalLinesAt, verticalLinesAt;
};

class ChartSheetTest : public testing::Test {
 protected:
  // The path names a folder that is not expected to exist, yet the set still has symbols to draw:
  // the stretch count in the bare top-left test depends on it.
  void SetUp() override { LoadSymbolSet(symbols_, "/nonexistent/", measurer_); }
  void TearDown() override { FreeSymbolSet(symbols_); }

  // Rebuilds into the caller's sheet and layout, so a test can call it repeatedly and see what a
  // failed build leaves behind. An empty `file` is for tests that look at the picture alone.
  bool Build(ChartSheet& sheet, PageLayout& layout, const ChartModel& model, int page,
             ViewToggles toggles = {}, const std::string& file = "") {
    return BuildChartSheet(sheet, layout, model, symbols_, toggles, file, page,
                           {measurer_, messages_, nullptr});
  }

  // The six-page split of a 200 x 150 chart at 2,0 mm cells on 200 x 287 mm, 600 dpi.
  PageLayout SixPages(const ChartModel& model) {
    PageLayout layout;
    // Margins of 15 and 10 mm leave 175 x 262 mm, which holds 87 columns and 131 rows of 2 mm
    // cells. 200 columns then need three strips and 150 rows need two, giving six pages. They are
    // numbered down a strip first: page 3 starts at column 88, row 1, and page 4 continues at row
    // 132.
    layout.CellSizeMm = 2.0;
    const PageMeasure measure =
        BuildPageParamsMeasure(layout, {200, 287}, model.ChartWidth, model.ChartHeight);
    EXPECT_TRUE(BuildPageParamsFill(layout, measure, model.ChartWidth, model.ChartHeight));
    EXPECT_EQ(layout.PageParams.size(), 6u);
    return layout;
  }

  static PageMarks MarksOf(const DrawnShapes& shapes, int lineWidth) {
    PageMarks marks;
    // Row numbers stand left of the grid and so have a negative x; the remaining texts are taken
    // as column numbers. This holds as long as column numbers start at x = 0 or further right.
    for (const auto& w : shapes.texts)
      (w.at.x < 0 ? marks.rowNumbers : marks.columnNumbers).push_back(w.text);
    for (const auto& line : shapes.lines) {
      // The width picks out the tenth lines, so the caller must pass the exact pen width expected
      // at its dpi. A wrong width gives empty lists rather than an error.
      if (line.pen.width != lineWidth) continue;
      if (line.from.y == line.to.y) marks.horizontalLinesAt.push_back(line.from.y);
      if (line.from.x == line.to.x) marks.verticalLinesAt.push_back(line.from.x);
    }
    return marks;
  }

  // Both ends are included when they are a multiple of ten apart: Numbers(180, 200) gives 180, 190
  // and 200.
  static std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> numbers;
    for (int n = from; n <= to; n += 10) numbers.push_back(std::to_string(n));
    return numbers;
  }

  QtTextMeasurer measurer_;
  SymbolSet symbols_;
  test::MessageRecorder messages_;
};

struct PenCase {
  const char* behaviour;
  int dpi;
  // Width in output dots; 0 asks for the thinnest line the device can draw.
  int penWidth;
};

class SheetPenTest : public ChartSheetTest, public testing::WithParamInterface<PenCase> {};

TEST_P(SheetPenTest, LinesAreATwoTenthsMillimetrePenAndItsMultiples) {
  const ChartModel model = StripedChart(20, 20);
  PageLayout layout;
  layout.OutputDpi = GetParam().dpi;
  layout.CellsPerPageX = layout.CellsPerPageY = 20;
  ChartSheet sheet;
  ASSERT_TRUE(Build(sheet, layout, model, 0));
  EXPECT_DOUBLE_EQ(layout.DotsPerMm, GetParam().dpi / 25.4);
  const int pen = GetParam().penWidth;
  // 0.2 mm is 0.39 dots at 50 dpi, 0.79 at 100, 2.36 at 300 and 4.72 at 600, which round to 0, 1,
  // 2 and 5.
  EXPECT_EQ(SheetPenWidth(layout.DotsPerMm), pen);
  const DrawnShapes shapes(sheet.ChartSheetPicture);
  ASSERT_FALSE(shapes.boxes.empty());
  for (const auto& cell : shapes.boxes) EXPECT_EQ(cell.pen.width, pen);
  ASSERT_EQ(shapes.lines.size(), 4u) << "two tenth lines each way";
  // On the whole chart the tenth lines are three pens wide; on single pages they are four. At 50
  // dpi three times 0 is still 0, the thinnest line.
  for (const auto& line : shapes.lines) EXPECT_EQ(line.pen.width, 3 * pen);
  ASSERT_EQ(shapes.polygons.size(), 4u);
  for (const auto& mark : shapes.polygons) EXPECT_EQ(mark.pen.width, pen);
  // The squares reach the pen's width into their neighbours.
  EXPECT_EQ(shapes.boxes[0].box.right, RoundHalfEven(1.4 * layout.DotsPerMm) + pen);
}

INSTANTIATE_TEST_SUITE_P(ChartSheet, SheetPenTest,
                         testing::Values(PenCase{"at 50 dpi the thinnest line", 50, 0},
                                         PenCase{"at 100 dpi", 100, 1},
                                         PenCase{"at 300 dpi", 300, 2},
                                         PenCase{"at 600 dpi", 600, 5}),
                         test::BehaviourName());

TEST_F(ChartSheetTest, WholeChartExtentIsTheWholeGridWithCentreMarksAndNoNumbers) {
  const ChartModel model = StripedChart(25, 31);
  PageLayout layout;  // 1,4 mm cells at 600 dpi
  layout.CellsPerPageX = 25;
  layout.CellsPerPageY = 31;
  ChartSheet sheet;
  ASSERT_TRUE(Build(sheet, layout, model, 0));
  const double d = 600 / 25.4;
  // The total is rounded once. Adding up 25 cells already rounded to 33 dots would give 825 and
  // lose two dots, so cell edges have to come from the unrounded size.
  EXPECT_EQ(sheet.SheetWidth, RoundHalfEven(25 * 1.4 * d));  // 827
  EXPECT_EQ(sheet.SheetHeight, RoundHalfEven(31 * 1.4 * d));
  EXPECT_EQ(sheet.ChartSheetPicture.Extent(), (PictureSize{sheet.SheetWidth, sheet.SheetHeight}));

  const DrawnShapes shapes(sheet.ChartSheetPicture);
  EXPECT_TRUE(shapes.texts.empty());
  EXPECT_EQ(shapes.boxes.size(), 25u * 31u);
  // A 25-cell chart has its top and bottom marks on the boundary after column 12.
  const int cx = RoundHalfEven(12 * 1.4 * d), cy = RoundHalfEven(15 * 1.4 * d);
  // A mark reaches half a cell, 0.7 mm or 16.5 dots rounded to 17, into the chart and as far to
  // either side of its centre. The centre is a cell boundary found by whole division: 25 / 2 = 12
  // columns and 31 / 2 = 15 rows.
  const int s = RoundHalfEven(0.7 * d);
  ASSERT_EQ(shapes.polygons.size(), 4u);
  // The marks are expected in the order top, bottom, left, right, with their points in this exact
  // order too. Changing either in the drawing code fails here even if the image looks the same.
  EXPECT_EQ(shapes.polygons[0].points,
            (std::vector<PicturePoint>{{cx - s, 0}, {cx + s, 0}, {cx, s}}));
  EXPECT_EQ(shapes.polygons[1].points, (std::vector<PicturePoint>{{cx - s, sheet.SheetHeight},
                                                                  {cx, sheet.SheetHeight - s},
                                                                  {cx + s, sheet.SheetHeight}}));
  EXPECT_EQ(shapes.polygons[2].points,
            (std::vector<PicturePoint>{{0, cy - s}, {s, cy}, {0, cy + s}}));
  EXPECT_EQ(shapes.polygons[3].points, (std::vector<PicturePoint>{{sheet.SheetWidth, cy - s},
                                                                  {sheet.SheetWidth - s, cy},
                                                                  {sheet.SheetWidth, cy + s}}));
  EXPECT_EQ(shapes.polygons[0].brush.color, MakeColor(255, 0, 0));
}

TEST_F(ChartSheetTest, PageThreeHasTheLinesAndNumbersOfItsOwnColumnsAndRows) {
  const ChartModel model = StripedChart(200, 150);
  PageLayout layout = SixPages(model);
  ChartSheet sheet;
  ASSERT_TRUE(Build(sheet, layout, model, 3));  // columns 88-174, rows 1-131
  const double d = 600 / 25.4;
  EXPECT_EQ(sheet.SheetWidth, RoundHalfEven(87 * 2.0 * d));
  EXPECT_EQ(sheet.SheetHeight, RoundHalfEven(131 * 2.0 * d));

  const DrawnShapes shapes(sheet.ChartSheetPicture);
  EXPECT_EQ(shapes.boxes.size(), 87u * 131u);
  EXPECT_TRUE(shapes.polygons.empty()) << "pages carry no centre marks";
  // At 600 dpi the pen is 5 dots, and page lines are four pens wide.
  const PageMarks marks = MarksOf(shapes, 4 * 5);
  EXPECT_EQ(marks.columnNumbers, Numbers(90, 170));
  EXPECT_EQ(marks.rowNumbers, Numbers(10, 130));
  // The line after column 90 is the right edge of the page's third column.
  ASSERT_EQ(marks.verticalLinesAt.size(), 9u);
  // Positions count from the page's own first column: column 90 is the third after 87, so its
  // right edge lies 6 mm or 142 dots in, not 180 mm.
  EXPECT_EQ(marks.verticalLinesAt[0], RoundHalfEven(3 * 2.0 * d));
  ASSERT_EQ(marks.horizontalLinesAt.size(), 13u);
  EXPECT_EQ(marks.horizontalLinesAt[0], RoundHalfEven(10 * 2.0 * d));

  // Numbers in Arial two thirds of a cell high, to the left and above, on a white box.
  const DrawnShapes::Written* column = shapes.FindText("170");  // no row 170 on this page
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->font.name, "Arial");
  // Two thirds of a 2 mm cell is 1.33 mm, 31.5 dots, rounded to 31. The positive height makes this
  // the full cell of the font and not its em size.
  EXPECT_EQ(column->font.height, RoundHalfEven(2.0 / 1.5 * d));
  EXPECT_TRUE(column->flags & kTextOpaque);
  EXPECT_EQ(column->brush.color, kWhite);
  EXPECT_LT(column->at.y, 0);
  // "10" can only be a row number here, since this page's column numbers begin at 90.
  EXPECT_LT(shapes.FindText("10")->at.x, 0);
}

TEST_F(ChartSheetTest, TheLastStripIsNumberedFromItsOwnColumnsAndKeepsTheFullExtent) {
  const ChartModel model = StripedChart(200, 150);
  PageLayout layout = SixPages(model);
  ChartSheet sheet;
  ASSERT_TRUE(Build(sheet, layout, model, 6));  // columns 175-200, rows 132-150
  // The last strip holds 26 columns, yet the sheet stays 87 cells or 4110 dots wide, like the full
  // pages.
  EXPECT_EQ(sheet.SheetWidth, RoundHalfEven(87 * 2.0 * 600 / 25.4));
  const PageMarks marks = MarksOf(DrawnShapes(sheet.ChartSheetPicture), 20);
  // Columns 200 and 150 rows down are the chart's outer edge, and these last tens are still
  // numbered.
  EXPECT_EQ(marks.columnNumbers, Numbers(180, 200));
  EXPECT_EQ(marks.rowNumbers, Numbers(140, 150));
}

TEST_F(ChartSheetTest, BareTopLeftLeavesThatColourWithoutSymbolsOnEveryPage) {
  const ChartModel model = StripedChart(200, 150);
  PageLayout layout = SixPages(model);
  ChartSheet sheet;
  ViewToggles toggles;                                   // all on, the top-left exclusion too
  ASSERT_TRUE(Build(sheet, layout, model, 4, toggles));  // columns 88-174: 88 is index 3
  const DrawnShapes shapes(sheet.ChartSheetPicture);
  // Of every four columns one has palette index 0, the top-left cell's, and no symbols.
  const std::size_t cells = 87u * 19u;
  // From 89 to 173 in steps of four there are (173 - 89) / 4 + 1 = 22 columns, each 19 rows high
  // on this page.
  const std::size_t bare = 22u * 19u;  // columns 89, 93, ... 173 hold index 0
  EXPECT_EQ(shapes.boxes.size(), cells);
  EXPECT_EQ(shapes.stretches.size(), cells - bare);
  // The page's own first cell has index 3, which also fills 22 columns, so the count above could
  // not tell whether the chart's corner or the page's was used. Looking for symbol 0 can. Pictures
  // are compared by address, which works because the sheet refers to the very symbols held in
  // symbols_.
  for (const auto& stretch : shapes.stretches) {
    EXPECT_NE(stretch.picture, symbols_.SymbolsBlack[0].get());
    EXPECT_NE(stretch.picture, symbols_.SymbolsWhite[0].get());
  }
}

TEST_F(ChartSheetTest, ALayoutWithoutAWholeCellOrAMissingPageLeavesNoPictureAndNoFile) {
  const ChartModel model = StripedChart(10, 10);
  test::TempFolder folder;
  PageLayout layout;
  layout.CellsPerPageX = 10;
  layout.CellsPerPageY = 10;
  ChartSheet sheet;
  // A good build comes first so that the sheet holds a picture. Without it, the later check for an
  // empty picture would pass even if a failing build never cleared the sheet.
  ASSERT_TRUE(Build(sheet, layout, model, 0));
  ASSERT_FALSE(sheet.ChartSheetPicture.Empty());

  layout.CellsPerPageX = 0;
  EXPECT_FALSE(Build(sheet, layout, model, 0, {}, folder / "none.emf"));
  EXPECT_EQ(messages_.Last(), kMsgChartSheetFailed);
  EXPECT_TRUE(sheet.ChartSheetPicture.Empty()) << "not the last page again";
  EXPECT_FALSE(std::filesystem::exists(folder / "none.emf"));

  layout.CellsPerPageX = 10;
  // With a single page in the layout, page 2 is past the end and must fail before a file is
  // created.
  layout.PageParams = {{1, 1, 10, 10}};
  EXPECT_FALSE(Build(sheet, layout, model, 2, {}, folder / "page2.emf"));
  EXPECT_FALSE(std::filesystem::exists(folder / "page2.emf"));
}

TEST_F(ChartSheetTest, AFileThatCannotBeWrittenIsToldAndAnOldOneStays) {
  const ChartModel model = StripedChart(10, 10);
  test::TempFolder folder;
  PageLayout layout;
  layout.CellsPerPageX = layout.CellsPerPageY = 10;
  ChartSheet sheet;
  EXPECT_FALSE(Build(sheet, layout, model, 0, {}, folder / "no/such/folder.wmf"));
  EXPECT_EQ(messages_.Last(), kMsgChartSheetFailed);

  const std::string old = folder / "old.emf";
  // The directory blocks the final file name while the folder around it stays writable, so the
  // failure comes at a later point than with the absent folder above. The loop below then finds
  // anything else that was left in the folder.
  std::filesystem::create_directory(old);  // a folder where the file would go
  EXPECT_FALSE(Build(sheet, layout, model, 0, {}, old));
  EXPECT_TRUE(std::filesystem::is_directory(old));
  for (const auto& entry : std::filesystem::directory_iterator(folder.FsPath()))
    EXPECT_EQ(entry.path().filename(), "old.emf") << "no temporary file left behind";
}

// Gives a null pointer when the bytes are not a readable metafile, so callers check the result
// before using it. A file that cannot be opened yields no bytes at all.
std::shared_ptr<VectorPicture> ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  MetafileReadError error;
  return ReadMetafile(bytes, error);
}

TEST_F(ChartSheetTest, SavedFilesKeepTheOutputDotsOfThePicture) {
  const ChartModel model = StripedChart(12, 12);
  test::TempFolder folder;
  PageLayout layout;
  layout.CellsPerPageX = layout.CellsPerPageY = 12;
  ViewToggles toggles;
  toggles.Set(ViewToggle::Symbols, false);
  ChartSheet sheet;
  // The second name has its extension in capitals, and the same checks must hold for it.
  for (const char* name : {"sheet.emf", "sheet.WMF"}) {
    ASSERT_TRUE(Build(sheet, layout, model, 0, toggles, folder / name)) << name;
    const auto read = ReadBack(folder / name);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->Extent(), sheet.ChartSheetPicture.Extent()) << name;
    const DrawnShapes ours(sheet.ChartSheetPicture), theirs(*read);
    ASSERT_EQ(theirs.boxes.size(), ours.boxes.size()) << name;
    // In a 12 x 12 chart box 13 is the second cell of the second row, whether cells are drawn by
    // rows or by columns, so its offset is tested both ways.
    EXPECT_EQ(theirs.boxes[13].box, ours.boxes[13].box) << name;
    EXPECT_EQ(theirs.polygons.size(), 4u) << name;
  }
}

TEST_F(ChartSheetTest, A4800DpiWholeChartIsRecordedAndSavedInACoarserWmfUnit) {
  const ChartModel model = StripedChart(800, 2);
  test::TempFolder folder;
  PageLayout layout;
  layout.OutputDpi = 4800;
  layout.CellsPerPageX = 800;
  layout.CellsPerPageY = 2;
  ViewToggles toggles;
  toggles.Set(ViewToggle::Symbols, false);
  ChartSheet sheet;
  ASSERT_TRUE(Build(sheet, layout, model, 0, toggles, folder / "wide.wmf"));
  // 800 cells of 1.4 mm at 4800 dpi make about 211,650 dots. WMF stores coordinates in 16 bits, so
  // that file is only required to be readable, while EMF has 32 bits and must give back the exact
  // extent.
  EXPECT_GT(sheet.SheetWidth, 200000) << "past what 16 bits hold";
  EXPECT_TRUE(ReadBack(folder / "wide.wmf"));
  ASSERT_TRUE(Build(sheet, layout, model, 0, toggles, folder / "wide.emf"));
  const auto emf = ReadBack(folder / "wide.emf");
  ASSERT_TRUE(emf);
  EXPECT_EQ(emf->Extent(), sheet.ChartSheetPicture.Extent());
}

}  // namespace
}  // namespace kanvista
