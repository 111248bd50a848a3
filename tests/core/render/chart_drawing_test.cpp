/*
 * Checks what the chart drawing routines emit by recording them into a VectorPicture and reading
 * its operations back, so no pixels are involved. Small charts and symbol sets with predictable
 * values go in; helpers then turn the flat list of operations into cells, lines, numbers and
 * triangles to compare with worked-out coordinates. The same routines run on two kinds of grid:
 * whole pixels for the screen and raster exports, and millimetres times dots per millimetre for
 * paper, where positions have to be rounded.
 */
#include "core/render/chart_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/vector_picture.h"

namespace kanvista {
namespace {

using OpKind = VectorPicture::OpKind;

// A chart of width x height cells whose palette index runs 0, 1, 2 ... row by row, colour i
// grey with brightness 10 x i.
struct TinyChart {
  std::vector<TChartCell> cells;
  std::vector<TPaleteItem> palete;
  int width = 0;
  int height = 0;

  // Cell n gets palette index n mod colours, which lets a test work out the index of a cell from
  // its place. The channel value is 20 x i and has to fit a byte: index 12 gives 240, while 13
  // would wrap round to 4.
  TinyChart(int w, int h, int colours) : width(w), height(h) {
    for (int i = 0; i < colours; ++i) {
      TPaleteItem item;
      item.Color = MakeColor(std::uint8_t(20 * i), std::uint8_t(20 * i), std::uint8_t(20 * i));
      item.Brightness = std::uint8_t(10 * i);
      palete.push_back(item);
    }
    for (int i = 0; i < w * h; ++i) {
      const auto index = std::uint8_t(i % colours);
      cells.push_back({palete[index].Color, index});
    }
  }
  ChartCellsView View() const { return {cells, width, height, palete}; }
};

// One picture per palette index and variant, so the test can tell which was stretched.
struct Symbols {
  // The pictures are empty, since a test recognises them by address alone.
  std::vector<std::shared_ptr<const VectorPicture>> black, white;
  explicit Symbols(int count) {
    for (int i = 0; i < count; ++i) {
      black.push_back(std::make_shared<VectorPicture>());
      white.push_back(std::make_shared<VectorPicture>());
    }
  }
  // The closure keeps a pointer to this object and hands out references into its vectors, so the
  // object must outlive the use of the chooser.
  SymbolChooser Chooser() const {
    return [this](int index, bool onOwnColour,
                  int brightness) -> const std::shared_ptr<const VectorPicture>& {
      // Brightness 49 still takes the white symbol and 50 the black one. A symbol that does not
      // stand on its cell's own colour is black at any brightness.
      return onOwnColour && brightness < 50 ? white[std::size_t(index)] : black[std::size_t(index)];
    };
  }
};

// What one cell came out as: its square, fill, outline and the symbol stretched into it.
struct DrawnCell {
  PictureRect box;
  ColorValue fill = 0;
  ColorValue outline = 0;
  std::int32_t penWidth = 0;
  // Borrowed from the recorded picture, which keeps it alive; null when no symbol followed the
  // square.
  const VectorPicture* symbol = nullptr;
  PictureRect symbolBox;
};

// Brush and pen stay in force until they are changed, so their values are carried along in
// `current`, and each Rectangle copies them into a new cell. A cell whose colours equal those of
// the one before therefore comes out right even if no new brush or pen was recorded for it.
std::vector<DrawnCell> CellsOf(const VectorPicture& picture) {
  std::vector<DrawnCell> cells;
  DrawnCell current;
  for (const auto& op : picture.Ops()) {
    switch (op.kind) {
      case OpKind::SetBrush:
        current.fill = ColorValue(op.a);
        break;
      case OpKind::SetPen:
        current.outline = ColorValue(op.a);
        current.penWidth = op.b;
        break;
      case OpKind::Rectangle:
        current.box = {op.a, op.b, op.c, op.d};
        current.symbol = nullptr;
        cells.push_back(current);
        break;
      case OpKind::StretchPicture:
        // A symbol belongs to the square recorded just before it. One that came before any
        // Rectangle would make `back()` undefined on the empty list.
        cells.back().symbol = picture.Pictures()[op.index].get();
        cells.back().symbolBox = {op.a, op.b, op.c, op.d};
        break;
      default:
        break;
    }
  }
  return cells;
}

struct DrawnLine {
  PicturePoint from, to;
  std::int32_t width;
  friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

// Replays pen and position: a LineTo starts where the last MoveTo or LineTo ended and takes the
// width of the pen set last. The lines keep their drawing order, so comparing the lists compares
// that order too.
std::vector<DrawnLine> LinesOf(const VectorPicture& picture) {
  std::vector<DrawnLine> lines;
  PicturePoint at;
  std::int32_t width = 0;
  for (const auto& op : picture.Ops()) {
    if (op.kind == OpKind::SetPen) width = op.b;
    if (op.kind == OpKind::MoveTo) at = {op.a, op.b};
    if (op.kind == OpKind::LineTo) {
      lines.push_back({at, {op.a, op.b}, width});
      at = {op.a, op.b};
    }
  }
  return lines;
}

std::vector<std::string> TextsOf(const VectorPicture& picture) {
  std::vector<std::string> texts;
  for (const auto& op : picture.Ops())
    if (op.kind == OpKind::Text) texts.push_back(picture.Texts()[op.index]);
  return texts;
}

// Starts from the value 0 because a default ViewToggles already has toggles on.
ViewToggles Only(std::initializer_list<ViewToggle> on) {
  ViewToggles toggles{0};
  for (ViewToggle toggle : on) toggles.Set(toggle, true);
  return toggles;
}

// Cells repeat every 7 pixels but are 8 wide, since the right outline of one is the left outline
// of the next: cell 1 covers pixels 7 to 14, with 15 as the exclusive edge. Its symbol gets the 6
// x 6 pixels between the outlines. The last cell ends at 22 x 15, which is 3 x 7 + 1 by 2 x 7 + 1.
TEST(ChartDrawingTest, ScreenCellsOverlapByTheirOutlineAndInsetTheSymbol) {
  const TinyChart chart(3, 2, 6);
  const Symbols symbols(6);
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {22, 15});
    DrawChartCells(recorder, chart.View(), ViewToggles{}, symbols.Chooser(), CellGrid::Pixels(7),
                   CellWindow::Whole(3, 2));
  }
  const auto cells = CellsOf(picture);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0].box, (PictureRect{0, 0, 8, 8}));
  EXPECT_EQ(cells[1].box, (PictureRect{7, 0, 15, 8}));
  EXPECT_EQ(cells[5].box, (PictureRect{14, 7, 22, 15}));
  EXPECT_EQ(cells[1].symbolBox, (PictureRect{8, 1, 14, 7}));
  EXPECT_EQ(cells[1].penWidth, 1);
}

// Column 2 starts at 2 x 59.055 = 118.11, rounded to 118, and column 3 at 177.17, rounded to 177.
// A box reaches the pen width of 5 past the end of its cell, while the symbol fills the cell from
// edge to edge, without the one-pixel inset of the screen.
TEST(ChartDrawingTest, SheetCellsAreRoundedOnceAndReachThePenIntoTheirNeighbours) {
  const TinyChart chart(4, 1, 4);
  const Symbols symbols(4);
  // 600 dpi: 2.5 mm is 59.055 dots, PenW 5.
  const CellGrid grid = CellGrid::Millimetres(2.5, 600 / 25.4, 5);
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {240, 60});
    DrawChartCells(recorder, chart.View(), ViewToggles{}, symbols.Chooser(), grid,
                   CellWindow::Whole(4, 1));
  }
  const auto cells = CellsOf(picture);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[1].box, (PictureRect{59, 0, 118 + 5, 59 + 5}));
  EXPECT_EQ(cells[1].symbolBox, (PictureRect{59, 0, 118, 59}));
  EXPECT_EQ(cells[3].box, (PictureRect{177, 0, 236 + 5, 59 + 5}));
  EXPECT_EQ(cells[3].penWidth, 5);
  EXPECT_EQ(grid.Extent(4), 236);
}

TEST(ChartDrawingTest, APageDrawsItsWindowAtPageRelativePositions) {
  const TinyChart chart(30, 20, 7);
  const Symbols symbols(7);
  // The values are first column and row, last column and row, then the cell that lands at position
  // 0. Column 10 is thus drawn at 0 and column 11 at 10, each box being 10 dots plus the pen of 2.
  CellWindow page{10, 5, 11, 5, 10, 5};  // columns 11-12 of row 6, counted from 1
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {20, 10});
    DrawChartCells(recorder, chart.View(), Only({ViewToggle::CellColor}), symbols.Chooser(),
                   CellGrid::Millimetres(1, 10, 2), page);
  }
  const auto cells = CellsOf(picture);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].box, (PictureRect{0, 0, 12, 12}));
  EXPECT_EQ(cells[1].box, (PictureRect{10, 0, 22, 12}));
  // Moving the cells to the page's origin must not move the lookup: the colour is that of entry
  // 161, five full rows of 30 plus column 11.
  EXPECT_EQ(cells[1].fill, chart.cells[5 * 30 + 11].Color);
}

struct ToggleCase {
  const char* name;
  ViewToggles toggles;
  int paleteIndex;  // of the cell looked at; its brightness is 10 x index
  bool filled;
  bool outlined;
  enum { None, Black, White } symbol;
};

class CellRuleTest : public ::testing::TestWithParam<ToggleCase> {};

// Twelve cells are expected whatever the toggles are, because a cell with everything off is still
// drawn, in white. With the outline off the pen takes the colour of the fill, so the edge does not
// show.
TEST_P(CellRuleTest, FillOutlineAndSymbolFollowTheToggles) {
  const ToggleCase& c = GetParam();
  // Two rows of 6: the top-left cell has index 0; index k sits at column k of both rows.
  const TinyChart chart(6, 2, 6);
  const Symbols symbols(6);
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {43, 15});
    DrawChartCells(recorder, chart.View(), c.toggles, symbols.Chooser(), CellGrid::Pixels(7),
                   CellWindow::Whole(6, 2));
  }
  const auto cells = CellsOf(picture);
  ASSERT_EQ(cells.size(), 12u);
  // Checking both rows shows that the bare top left goes by colour and not by place: for index 0
  // the cell below the corner has no symbol either.
  for (const int row : {0, 1}) {
    const DrawnCell& cell = cells[std::size_t(row * 6 + c.paleteIndex)];
    const ColorValue colour = chart.palete[std::size_t(c.paleteIndex)].Color;
    EXPECT_EQ(cell.fill, c.filled ? colour : kWhite);
    EXPECT_EQ(cell.outline, c.outlined ? kBlack : cell.fill);
    const VectorPicture* expected = c.symbol == ToggleCase::None ? nullptr
                                    : c.symbol == ToggleCase::Black
                                        ? symbols.black[std::size_t(c.paleteIndex)].get()
                                        : symbols.white[std::size_t(c.paleteIndex)].get();
    EXPECT_EQ(cell.symbol, expected);
  }
}

// Indexes 4 and 5 have brightness 40 and 50, on either side of the chooser's limit. With cell
// colours off, index 4 changes to the black symbol, because the cell behind it is now white.
INSTANTIATE_TEST_SUITE_P(
    Toggles, CellRuleTest,
    ::testing::Values(ToggleCase{"AllOnDarkColourGetsTheWhiteSymbol", ViewToggles{}, 4, true, true,
                                 ToggleCase::White},
                      ToggleCase{"BrightnessFiftyGetsTheBlackSymbol", ViewToggles{}, 5, true, true,
                                 ToggleCase::Black},
                      ToggleCase{"ColourOffCellsWhiteAndSymbolsBlack",
                                 Only({ViewToggle::Symbols, ViewToggle::CellOutline}), 4, false,
                                 true, ToggleCase::Black},
                      ToggleCase{"ColourAndOutlineOffLeavesNoOutline", Only({ViewToggle::Symbols}),
                                 3, false, false, ToggleCase::Black},
                      ToggleCase{"OutlineOffTakesTheFillColour", Only({ViewToggle::CellColor}), 2,
                                 true, false, ToggleCase::None},
                      ToggleCase{"BareTopLeftDropsTheSymbolOfItsColour", ViewToggles{}, 0, true,
                                 true, ToggleCase::None},
                      ToggleCase{"BareTopLeftKeepsOtherSymbols", ViewToggles{}, 1, true, true,
                                 ToggleCase::White},
                      ToggleCase{"WithoutBareTopLeftTheTopLeftColourHasItsSymbol",
                                 Only({ViewToggle::Symbols, ViewToggle::CellColor}), 0, true, false,
                                 ToggleCase::White},
                      ToggleCase{"AllOffIsWhiteWithoutOutline", ViewToggles{0}, 3, false, false,
                                 ToggleCase::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The bare colour is that of the chart's cell (0, 0), index 0, although the page begins at cell
// (2, 2) with index 1. If the page's own first cell decided, cells[0] would lose its symbol and
// cells[3] would keep one.
TEST(ChartDrawingTest, BareTopLeftHoldsOnPagesWithoutTheTopLeftCell) {
  const TinyChart chart(4, 4, 3);  // index of cell (x, y) is (4y + x) mod 3
  const Symbols symbols(3);
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {30, 30});
    DrawChartCells(recorder, chart.View(), ViewToggles{}, symbols.Chooser(),
                   CellGrid::Millimetres(1, 10, 1), CellWindow{2, 2, 3, 3, 2, 2});
  }
  const auto cells = CellsOf(picture);
  ASSERT_EQ(cells.size(), 4u);
  // Cells (2,2) (3,2) (2,3) (3,3): indexes 1, 2, 2, 0.
  EXPECT_NE(cells[0].symbol, nullptr);
  EXPECT_NE(cells[2].symbol, nullptr);
  EXPECT_EQ(cells[3].symbol, nullptr);
}

struct RangeCase {
  const char* name;
  PictureRect area;
  int cellPixels, width, height;
  // False stands for an empty optional, as with a cell size of 0. An area past the chart still
  // counts as drawn, with a window that holds no cell.
  bool drawn;
  CellWindow window;
  PictureRect bounds;
};

class VisibleRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(VisibleRangeTest, HoldsTheCellsOfTheAreasPixels) {
  const RangeCase& c = GetParam();
  const auto visible = VisibleCellRange(c.area, c.cellPixels, c.width, c.height);
  ASSERT_EQ(visible.has_value(), c.drawn);
  if (!visible) return;
  EXPECT_EQ(visible->window.firstColumn, c.window.firstColumn);
  EXPECT_EQ(visible->window.lastColumn, c.window.lastColumn);
  EXPECT_EQ(visible->window.firstRow, c.window.firstRow);
  EXPECT_EQ(visible->window.lastRow, c.window.lastRow);
  EXPECT_EQ(visible->bounds, c.bounds);
}

// The first cell comes from the pixel before the area: left 14 gives 13 / 7 = 1, as pixel 14
// closes column 1 and opens column 2, counted from 0. The last comes from the last pixel inside,
// 399 / 7 = 57. The bounds end two cells past the start of that last cell, (57 + 2) x 7 = 413.
// Only the window is clipped to the chart: past its end the first column, 114, lies after the
// last, 99, while the bounds keep their place.
INSTANTIATE_TEST_SUITE_P(
    Areas, VisibleRangeTest,
    ::testing::Values(RangeCase{"WholeViewportFromTheOrigin",
                                {0, 0, 400, 300},
                                7,
                                100,
                                100,
                                true,
                                {0, 0, 57, 42},
                                {0, 0, 413, 308}},
                      RangeCase{"ClippedToTheChart",
                                {0, 0, 400, 300},
                                7,
                                30,
                                20,
                                true,
                                {0, 0, 29, 19},
                                {0, 0, 413, 308}},
                      // Pixel 14 is the shared outline of columns 2 and 3 (from 0): both are drawn.
                      RangeCase{"AStripOnASharedOutline",
                                {14, 0, 15, 7},
                                7,
                                10,
                                10,
                                true,
                                {1, 0, 2, 0},
                                {7, 0, 28, 14}},
                      RangeCase{"AScrolledStripAtTheRight",
                                {1393, 70, 1400, 140},
                                7,
                                200,
                                200,
                                true,
                                {198, 9, 199, 19},
                                {1386, 63, 1407, 147}},
                      RangeCase{"PastTheChartDrawsNoCell",
                                {800, 0, 900, 10},
                                7,
                                100,
                                10,
                                true,
                                {114, 0, 99, 1},
                                {798, 0, 910, 21}},
                      RangeCase{"NoCellSize", {0, 0, 10, 10}, 0, 10, 10, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartDrawingTest, ScreenTenthLinesRunAcrossTheVisibleRangeOnly) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {200, 200});
    // The rectangle limits how far a line runs, not which lines are drawn: the one at x = 140 is
    // expected although the range ends at 70.
    TenthLinesScope scope{TenthLinesScope::Kind::ScreenRange, {7, 14, 70, 84}, {}};
    DrawTenthLines(recorder, CellGrid::Pixels(7), 20, 9, scope);
  }
  // Nine rows: no horizontal line; twenty columns: lines at 70 and 140, the second on the edge.
  const std::vector<DrawnLine> expected = {{{70, 14}, {70, 84}, 2}, {{140, 14}, {140, 84}, 2}};
  EXPECT_EQ(LinesOf(picture), expected);
}

TEST(ChartDrawingTest, ExportTenthLinesRunAcrossTheWholeRaster) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {200, 200});
    // The raster is 20 x 7 + 1 by 22 x 7 + 1 pixels, so the lines also cross the closing outline.
    TenthLinesScope scope{TenthLinesScope::Kind::WholeRaster, {0, 0, 141, 155}, {}};
    DrawTenthLines(recorder, CellGrid::Pixels(7), 20, 22, scope);
  }
  // Horizontal lines are recorded before vertical ones, and the comparison depends on that order.
  const std::vector<DrawnLine> expected = {{{0, 70}, {141, 70}, 2},
                                           {{0, 140}, {141, 140}, 2},
                                           {{70, 0}, {70, 155}, 2},
                                           {{140, 0}, {140, 155}, 2}};
  EXPECT_EQ(LinesOf(picture), expected);
}

// Every character 10 units wide, the cell 20 high.
class FixedMeasurer final : public TextMeasurer {
 public:
  // Counts bytes, which for the digits measured here is the same as characters. The font is
  // ignored, so the expected positions do not depend on the fonts of the machine.
  PictureSize MeasureText(const PictureFont&, std::string_view utf8) override {
    return {std::int32_t(10 * utf8.size()), 20};
  }
};

// Tenths follow the numbering of the chart, not of the page. The page starts at column index 87,
// so column 90 ends (90 - 87) x 10 = 30 dots in, and a line across its 87 columns is 870 long.
// Each line has one number, 13 for the rows and then 9 for the columns; the rows stop at 130
// because 131 is no tenth.
TEST(ChartDrawingTest, PageLinesFallAfterTheTenthsOfTheChartAndAreNumbered) {
  FixedMeasurer measurer;
  const CellGrid grid = CellGrid::Millimetres(1, 10, 2);  // 10 dots a cell
  const auto page = [&](CellWindow window) {
    VectorPicture picture;
    PictureRecorder recorder(picture, {1000, 1000});
    DrawTenthLines(recorder, grid, 200, 131, {TenthLinesScope::Kind::SheetPage, {}, window},
                   &measurer);
    return picture;
  };
  // Columns 88-174 and rows 1-131, counted from 1.
  const VectorPicture first = page({87, 0, 173, 130, 87, 0});
  std::vector<std::string> numbers;
  for (int row = 10; row <= 130; row += 10) numbers.push_back(std::to_string(row));
  for (int column = 90; column <= 170; column += 10) numbers.push_back(std::to_string(column));
  EXPECT_EQ(TextsOf(first), numbers);
  const auto lines = LinesOf(first);
  ASSERT_EQ(lines.size(), 13u + 9u);
  EXPECT_EQ(lines[0], (DrawnLine{{0, 100}, {870, 100}, 8}));
  // The line after column 90 is the right edge of the page's third column.
  EXPECT_EQ(lines[13], (DrawnLine{{30, 0}, {30, 1310}, 8}));

  const VectorPicture last = page({174, 0, 199, 130, 174, 0});
  const auto texts = TextsOf(last);
  // The numbers of the rows come first, so the last three belong to columns. The line after column
  // 200 is the right edge of the chart and is numbered as well.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"180", "190", "200"}));
}

// The first number belongs to the line after row 10 and the second to the line after column 10.
// Across the line's direction, -24 is 20 + 20 / 5 outside the grid; along the edge, the text
// starts 15 before the line at 100.
TEST(ChartDrawingTest, PageNumbersSitBesideTheGridOnAWhiteBox) {
  FixedMeasurer measurer;
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {100, 100});
    DrawTenthLines(recorder, CellGrid::Millimetres(1, 10, 2), 10, 10,
                   {TenthLinesScope::Kind::SheetPage, {}, CellWindow::Whole(10, 10)}, &measurer);
  }
  std::vector<PicturePoint> at;
  for (const auto& op : picture.Ops()) {
    if (op.kind == OpKind::Text) {
      at.push_back({op.a, op.b});
      EXPECT_EQ(op.c, kTextOpaque);
    }
  }
  // "10" is 20 x 20: left of the grid by its width and a fifth; above by its height and a fifth.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], (PicturePoint{-24, 85}));
  EXPECT_EQ(at[1], (PicturePoint{85, -24}));
  EXPECT_EQ(picture.Fonts().front().height, 7);  // round(1 / 1.5 x 10)
}

// Positions are rounded from the exact product: 10 cells are 590.55, so 591, then 20 give 1181 and
// 25 give 1476. Adding up cells already rounded to 59 would give 590, 1180 and 1475. The line
// after row 10 is drawn although it is the bottom edge. A measurer is passed, so it is the scope
// that leaves out the numbers, not the lack of a way to measure them.
TEST(ChartDrawingTest, WholeSheetLinesAreThreePensWideAndUnnumbered) {
  FixedMeasurer measurer;
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {1000, 1000});
    DrawTenthLines(recorder, CellGrid::Millimetres(2.5, 600 / 25.4, 5), 25, 10,
                   {TenthLinesScope::Kind::WholeSheet, {}, {}}, &measurer);
  }
  EXPECT_TRUE(TextsOf(picture).empty());
  const std::vector<DrawnLine> expected = {
      {{0, 591}, {1476, 591}, 15}, {{591, 0}, {591, 591}, 15}, {{1181, 0}, {1181, 591}, 15}};
  EXPECT_EQ(LinesOf(picture), expected);
}

// The polygons share one array of points: `op.index` is where a polygon starts in it and `op.a`
// how many points it has.
std::vector<std::vector<PicturePoint>> MarksOf(const VectorPicture& picture) {
  std::vector<std::vector<PicturePoint>> marks;
  for (const auto& op : picture.Ops())
    if (op.kind == OpKind::Polygon)
      marks.emplace_back(picture.Points().begin() + op.index,
                         picture.Points().begin() + op.index + op.a);
  return marks;
}

// 11 / 2 = 5 whole cells put the upright axis at x = 35, and 6 / 2 = 3 put the level one at y =
// 21. Each triangle has its base of 6 on an edge of the chart and its tip 3 pixels inwards, half
// of 7 truncated. The marks come in the order top, bottom, left, right.
TEST(ChartDrawingTest, CentreMarksPointAtTheLineAfterTheMiddleCell) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {100, 100});
    DrawCentreMarks(recorder, CellGrid::Pixels(7), 11, 6);
  }
  // Eleven columns: the line between columns 5 and 6 (from 1) at x = 35; m = 3.
  const std::vector<std::vector<PicturePoint>> expected = {
      {{32, 0}, {38, 0}, {35, 3}},
      {{32, 42}, {35, 39}, {38, 42}},
      {{0, 18}, {3, 21}, {0, 24}},
      {{77, 18}, {74, 21}, {77, 24}},
  };
  EXPECT_EQ(MarksOf(picture), expected);
  EXPECT_EQ(picture.Ops().front().kind, OpKind::SetPen);
  EXPECT_EQ(picture.Ops().front().b, 1);
}

TEST(ChartDrawingTest, SheetCentreMarksSitOnTheBoundaryAfterHalfTheCells) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {2000, 2000});
    DrawCentreMarks(recorder, CellGrid::Millimetres(2.5, 600 / 25.4, 5), 25, 20);
  }
  const auto marks = MarksOf(picture);
  ASSERT_EQ(marks.size(), 4u);
  // Twelve cells of 59.055 dots: 708.66, rounded once; half a cell is 29.5 -> 30.
  EXPECT_EQ(marks[0][2], (PicturePoint{709, 30}));
  // The right mark has its base on the edge at 25 x 59.055, rounded to 1476. Its first corner lies
  // half a cell above the line after row 10, at 591.
  EXPECT_EQ(marks[3][0], (PicturePoint{1476, 591 - 30}));
}

}  // namespace
}  // namespace kanvista
