// The export and print jobs, printing to the test's own CUPS queue and reading back the PDF
// it keeps.
#include "print/print_jobs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/base/chart_settings.h"
#include "core/chart/chart_session.h"
#include "gui/qpainter_surface.h"
#include "gui/qt_text_measurer.h"
#include "print/legend_logo.h"
#include "print/print_server_access.h"
#include "print/printer_device.h"
#include "support/case_name.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

using test::MessageRecorder;
using Message = MessageRecorder::Message;
using Range = PrintRangeChoice::Range;

// The print and save dialogs closed with what the test says; it counts what was asked.
class ScriptedHost : public PrintJobHost {
 public:
  // An empty optional stands for a dialog that was cancelled.
  std::optional<std::string> ChooseExportFile() override { return exportFile; }
  bool ChoosePrintRange(int minPage, int maxPage, PrintRangeChoice& choice) override {
    // Noted before the answer is looked at, so a cancelled dialog still counts as having been
    // shown.
    offered.push_back({minPage, maxPage});
    if (!print) return false;
    choice.range = range;
    // The page fields are written only for a range of page numbers; for the other ranges they keep
    // what the job put in.
    if (range == Range::PageNumbers) {
      choice.fromPage = fromPage;
      choice.toPage = toPage;
    }
    choice.copies = copies;
    return true;
  }

  std::optional<std::string> exportFile;
  bool print = true;
  Range range = Range::All;
  int fromPage = 1, toPage = 1, copies = 1;
  std::vector<std::pair<int, int>> offered;
};

// The numbers of two digits or more a page's text holds: the row and column numbers, not the
// symbols.
std::set<int> Numbers(const std::string& text) {
  // A set, because a number may stand on a page more than once. Checking that a word is all digits
  // also keeps stoi from throwing: "10" is taken, "7" and "A5" are not.
  std::set<int> numbers;
  std::istringstream words(text);
  std::string word;
  while (words >> word)
    if (word.size() > 1 && word.find_first_not_of("0123456789") == std::string::npos)
      numbers.insert(std::stoi(word));
  return numbers;
}

// The first value must itself be a multiple of ten, as the steps start from it; the last is
// included when a step lands on it. Tens(90, 170) gives 90, 100 and so on up to 170.
std::set<int> Tens(int first, int last) {
  std::set<int> tens;
  for (int n = first; n <= last; n += 10) tens.insert(n);
  return tens;
}

std::set<int> Joined(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Wires a whole print job from a chart session to a real queue, with scripted dialogs and recorded
// messages in place of a user. Tests make a chart, set cells and margins, print, and then read the
// PDFs that the queue kept.
class PrintJobsTest : public testing::Test {
 protected:
  void SetUp() override {
    KANVISTA_NEED_PRINT_SERVER();
    model_.ColorTable = {
        TColorTable{310, "Black", "Черный", "", "403", "", "", "", "", "", 0, "", ""},
        TColorTable{5201, "White", "Белый", "", "2", "", "", "", "", "", 0xFFFFFF, "", ""}};
    LoadSymbolSet(symbols_, "/nonexistent/", measurer_);
    options_.legend.logo = LegendLogo();
    // The queue keeps the jobs of earlier tests too, so their number is noted here and Jobs()
    // drops that many from the front.
    jobsBefore_ = test::PrintServer().WaitForJobs(0).size();
  }
  void TearDown() override {
    FreeSymbolSet(symbols_);
    // Later tests print to the same queue, so a test that removed it must have it put back even
    // when it failed halfway.
    if (queueRemoved_) test::PrintServer().RestoreQueue();
  }

  // Black and white columns two cells wide.
  void MakeChart(int width, int height) {
    // Columns 0 and 1 are black, 2 and 3 white, 4 and 5 black again, so a shift by a cell would
    // show in the drawing.
    Raster picture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.Set(x, y, (x / 2) % 2 ? kWhite : kBlack);
    ASSERT_TRUE(session_.TakePicture(picture, "/chart.bmp", messages_));
  }
  // These margins leave 175 x 262 mm of A4's 200 x 287 mm printable area, which at 2 mm a cell is
  // 87 x 131 cells.
  void UseCellsAndMargins(double cellSizeMm, int left = 15, int right = 10, int top = 15,
                          int bottom = 10) {
    layout_.CellSizeMm = cellSizeMm;
    layout_.MarginLeft = left;
    layout_.MarginRight = right;
    layout_.MarginTop = top;
    layout_.MarginBottom = bottom;
  }
  JobResult Print(bool legend) { return PrintPicture(context_, host_, options_, legend, nullptr); }
  // The jobs this test printed, once there are `count` of them.
  std::vector<std::string> Jobs(std::size_t count) {
    std::vector<std::string> jobs = test::PrintServer().WaitForJobs(jobsBefore_ + count);
    // The smaller of the two counts is used so that erasing stays within the list if the queue
    // returns fewer jobs than before.
    jobs.erase(jobs.begin(), jobs.begin() + std::ptrdiff_t(std::min(jobsBefore_, jobs.size())));
    return jobs;
  }

  ChartModel model_;
  ChartSettings settings_ = FirstRunSettings();
  // Declared after the model and the settings it is built from, since members are initialised in
  // the order of their declaration.
  ChartSession session_{model_, settings_};
  QtTextMeasurer measurer_;
  SymbolSet symbols_;
  PageLayout layout_;
  ChartSheet sheet_;
  Legend legend_;
  SelectedPrinter printer_;
  MessageRecorder messages_;
  ScriptedHost host_;
  PrintJobOptions options_;
  std::size_t jobsBefore_ = 0;
  bool queueRemoved_ = false;
  // Last for the same reason: it is put together from nearly all the members above, which must
  // exist by then.
  PrintJobContext context_{session_,
                           symbols_,
                           layout_,
                           sheet_,
                           legend_,
                           printer_,
                           PictureTools{measurer_, messages_, nullptr}};
};

TEST_F(PrintJobsTest, AChartThatFitsPrintsOnOnePageWithItsNumbersAsText) {
  MakeChart(50, 40);
  UseCellsAndMargins(2.0);
  ASSERT_EQ(Print(false), JobResult::Done);
  EXPECT_TRUE(messages_.Empty()) << messages_.Last();
  // 50 x 40 cells of 2 mm are 100 x 80 mm, so the chart fits, no question is asked and the dialog
  // offers a single page.
  EXPECT_EQ(host_.offered, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(layout_.OutputDpi, 600);
  const std::vector<std::string> jobs = Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(test::PdfPageCount(jobs[0]), 1);
  // Columns 10 to 50, rows 10 to 40.
  EXPECT_EQ(Numbers(test::PdfText(jobs[0])), Tens(10, 50));
  // Text, not a picture of it: the fonts are in the PDF.
  EXPECT_NE(test::CommandOutput("pdffonts " + jobs[0]).find("TrueType"), std::string::npos);
}

TEST_F(PrintJobsTest, TheSixPageChartAsksFirstAndPrintsPagesThreeAndFour) {
  MakeChart(200, 150);
  UseCellsAndMargins(2.0);
  host_.range = Range::PageNumbers;
  host_.fromPage = 3;
  host_.toPage = 4;
  ASSERT_EQ(Print(false), JobResult::Done);
  const std::string question =
      "Размеры печатаемого объекта (400x300 мм.) \rбольше области печати (175x262 мм.)! "
      "\rПечать будет произведена на нескольких листах.\r\rПродолжить?";
  EXPECT_EQ(messages_.messages, (std::vector<Message>{{Message::Question, question}}));
  // The dialog offers the pages of the whole chart, three strips of two, and it comes up only
  // after the question has been answered.
  EXPECT_EQ(host_.offered, (std::vector<std::pair<int, int>>{{1, 6}}));
  const std::vector<std::string> jobs = Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(test::PdfPageCount(jobs[0]), 2);
  // Page 3: columns 88-174, rows 1-131; page 4: the same columns, rows 132-150.
  EXPECT_EQ(Numbers(test::PdfText(jobs[0], 1)), Joined(Tens(90, 170), Tens(10, 130)));
  EXPECT_EQ(Numbers(test::PdfText(jobs[0], 2)), Joined(Tens(90, 170), Tens(140, 150)));
}

TEST_F(PrintJobsTest, TheSelectionPrintsPageOneOnly) {
  MakeChart(200, 150);
  UseCellsAndMargins(2.0);
  // Nothing can be selected in the chart here, yet the choice is accepted and taken as the first
  // page, with the chart's other five left out.
  host_.range = Range::Selection;
  ASSERT_EQ(Print(false), JobResult::Done);
  const std::vector<std::string> jobs = Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(test::PdfPageCount(jobs[0]), 1);
  // Columns 1-87 and rows 1-131.
  EXPECT_EQ(Numbers(test::PdfText(jobs[0])), Joined(Tens(10, 80), Tens(10, 130)));
}

TEST_F(PrintJobsTest, NoToTheQuestionOrCancelInTheDialogPrintsNothing) {
  MakeChart(200, 150);
  UseCellsAndMargins(2.0);
  // A No must end the job before the print dialog is shown; with a Yes the dialog appears and
  // cancelling it ends the job there.
  messages_.answer = false;
  EXPECT_EQ(Print(false), JobResult::Stopped);
  EXPECT_TRUE(host_.offered.empty());
  messages_.answer = true;
  host_.print = false;
  EXPECT_EQ(Print(false), JobResult::Stopped);
  EXPECT_EQ(host_.offered.size(), 1u);
  // Nothing reaches the queue: a job printed now is the only new one.
  host_.print = true;
  // A chart of 20 x 20 mm fits on one page, so nothing should be asked. The waiting No would stop
  // this job if a question came up after all.
  messages_.answer = false;
  MakeChart(10, 10);
  ASSERT_EQ(Print(false), JobResult::Done);
  EXPECT_EQ(Jobs(1).size(), 1u);
}

TEST_F(PrintJobsTest, CopiesArePrintedWhole) {
  MakeChart(20, 20);
  UseCellsAndMargins(2.0);
  host_.copies = 2;
  ASSERT_EQ(Print(false), JobResult::Done);
  const std::vector<std::string> jobs = Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  // Both copies are in one job, as two pages of the same PDF.
  EXPECT_EQ(test::PdfPageCount(jobs[0]), 2);
}

// The page the queue kept, rasterised, against our own drawing of the same picture at the
// same place: the dots of a cell and its place on the paper agree.
TEST_F(PrintJobsTest, ThePrintedPageLooksLikeOurOwnDrawingOfIt) {
  MakeChart(40, 30);
  UseCellsAndMargins(2.0);
  ASSERT_EQ(Print(false), JobResult::Done);
  const std::vector<std::string> jobs = Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  test::TempFolder folder;
  constexpr int kDpi = 100;
  const std::string png = test::PdfPagePng(jobs[0], 1, kDpi, folder / "page");
  ASSERT_FALSE(png.empty());
  const QImage printed = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);

  // A4 at 100 dpi, the printable area 5 mm in, the page's picture at the margins.
  QImage own(printed.size(), QImage::Format_RGB32);
  own.fill(Qt::white);
  {
    QPainter painter(&own);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is in printer dots, so 600 of them must shrink to 100 pixels: a factor of one
    // sixth.
    const double scale = double(kDpi) / layout_.OutputDpi;
    painter.scale(scale, scale);
    const QPoint origin = ChartPageOrigin(layout_);
    EXPECT_EQ(origin, QPoint(354, 354));  // 15 mm at 600 dpi
    // The origin counts from the corner of the printable area and not from the paper, so the 5 mm
    // border is added. That makes 118 + 354 = 472 dots, or 78.7 pixels.
    const double corner = 5 * layout_.DotsPerMm;
    painter.translate(corner + origin.x(), corner + origin.y());
    QPainterSurface surface(painter);
    sheet_.ChartSheetPicture.Play(surface);
  }
  // The grid's left edge: 20 mm from the paper's, 78,7 pixels at 100 dpi.
  const int middle = printed.height() / 5;
  // Stays at -1 if the row has no dark pixel, which then fails the comparison instead of passing
  // unnoticed.
  int firstDark = -1;
  for (int x = 0; x < printed.width() && firstDark < 0; ++x)
    if (qGray(printed.pixel(x, middle)) < 128) firstDark = x;
  EXPECT_NEAR(firstDark, 79, 1);

  // Two limits work together: the mean over the page catches a general shift, but on a mostly
  // white sheet it would hide one misplaced item, which the worst block of 8 x 8 pixels reveals.
  // Averaging within a block also lets the two renderers smooth edges differently. Strips narrower
  // than a block at the right and bottom are skipped.
  long long difference = 0;
  int worstBlock = 0;
  for (int by = 0; by + 8 <= printed.height(); by += 8)
    for (int bx = 0; bx + 8 <= printed.width(); bx += 8) {
      int block = 0;
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x)
          block += std::abs(qGray(printed.pixel(x, y)) - qGray(own.pixel(x, y)));
      difference += block;
      worstBlock = std::max(worstBlock, block / 64);
    }
  const double mean = double(difference) / (double(printed.width()) * printed.height());
  EXPECT_LT(mean, 3.0);
  EXPECT_LT(worstBlock, 80);
}

TEST_F(PrintJobsTest, TheLegendPrintsItsNamesAsTextAndWarnsWhenTooLarge) {
  MakeChart(4, 4);
  UseCellsAndMargins(2.0);
  ASSERT_EQ(Print(true), JobResult::Done);
  EXPECT_TRUE(messages_.Empty()) << messages_.Last();
  EXPECT_EQ(host_.offered, (std::vector<std::pair<int, int>>{{1, 1}}));
  // More than twelve times the default size, so the legend outgrows the page. It is a warning and
  // not a question: the job still finishes and a second PDF arrives.
  options_.legend.font.points = 150;
  ASSERT_EQ(Print(true), JobResult::Done);
  EXPECT_EQ(messages_.messages, (std::vector<Message>{{Message::Warning, kMsgLegendTooLarge}}));
  const std::vector<std::string> jobs = Jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(test::PdfPageCount(jobs[0]), 1);
  EXPECT_EQ(test::PdfPageCount(jobs[1]), 1);
  const std::string text = test::PdfText(jobs[0]);
  for (const char* word : {"DMC", "Anchor", "Black", "White", "310", "403"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST_F(PrintJobsTest, APrinterThatWentAwayGivesTheMessages) {
  MakeChart(20, 20);
  UseCellsAndMargins(2.0);
  // The queue disappears after the form of the job is set up, and the two entry points notice it
  // differently. Printing the sheets directly fails in the act, whereas the full job checks for a
  // printer first and stops.
  test::PrintServer().RemoveQueue();
  queueRemoved_ = true;
  EXPECT_EQ(PrintChartSheets(context_, host_, options_), JobResult::Failed);
  EXPECT_EQ(messages_.Last(), kMsgPrintFailed);
  EXPECT_EQ(Print(false), JobResult::Stopped);
  EXPECT_EQ(messages_.Last(), kMsgInstallPrinter);
}

// The choice lists the range, the first and last page and the copies, in that order.
struct RangeCase {
  const char* behaviour;
  PrintRangeChoice choice;
  std::vector<int> pages;
};

class PagesToPrintTest : public testing::TestWithParam<RangeCase> {};

// The wanted pages are cut to 1 to 6, so 5 to 9 leaves 5 and 6. Page numbers matter only for a
// range of numbers: a selection of 3 to 4 still gives page 1.
TEST_P(PagesToPrintTest, TakesTheRangeWithinThePages) {
  EXPECT_EQ(PagesToPrint(GetParam().choice, 6), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    PrintJobs, PagesToPrintTest,
    testing::Values(RangeCase{"all pages", {Range::All, 1, 1, 1}, {1, 2, 3, 4, 5, 6}},
                    RangeCase{"selection is page one", {Range::Selection, 3, 4, 1}, {1}},
                    RangeCase{"pages three to four", {Range::PageNumbers, 3, 4, 1}, {3, 4}},
                    RangeCase{"past the last page is cut", {Range::PageNumbers, 5, 9, 1}, {5, 6}},
                    RangeCase{"wholly outside is nothing", {Range::PageNumbers, 7, 9, 1}, {}},
                    RangeCase{"backwards is nothing", {Range::PageNumbers, 4, 3, 1}, {}}),
    test::BehaviourName());

TEST(LegendFitTest, ComparesThePrintedSizeInMillimetres) {
  // 600 dpi: 4134 dots are 175,0 mm.
  EXPECT_TRUE(LegendFitsArea(4133, 100, 600, 175, 262));
  // 4135 dots are 175.05 mm. Rounded to whole millimetres, as the chart's size is, that would
  // pass, so the legend has to be compared unrounded. The next case is too high instead: 6200 dots
  // are 262.5 mm.
  EXPECT_FALSE(LegendFitsArea(4135, 100, 600, 175, 262));
  EXPECT_FALSE(LegendFitsArea(100, 6200, 600, 175, 262));
}

// Adds a folder for the written files to the print fixture, and so inherits its need for a print
// server.
class ExportTest : public PrintJobsTest {
 protected:
  // Sets the file name and resolution on the shared host and options before exporting, and both
  // stay set for later calls in the same test.
  JobResult Export(bool legend, const std::string& name, const char* dpi = "300") {
    host_.exportFile = folder_ / name;
    options_.exportDpiText = dpi;
    return ExportPicture(context_, host_, options_, legend);
  }
  // Reads from the start of the file and returns the part after the offset. If the file is short
  // or absent the rest stays zero bytes, so a comparison fails without reading out of bounds.
  std::string Head(const std::string& name, std::size_t offset, std::size_t size) {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::string bytes(offset + size, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes.substr(offset);
  }
  test::TempFolder folder_;
};

// Tries the values just outside both limits and a text that is no number, then the limits 50 and
// 4800 themselves, which must be accepted.
TEST_F(ExportTest, ResolutionsOutsideFiftyTo4800AreRefusedAndWriteNothing) {
  MakeChart(10, 10);
  for (const char* dpi : {"49", "4801", "abc"}) {
    messages_.messages.clear();
    EXPECT_EQ(Export(false, "chart.wmf", dpi), JobResult::Stopped) << dpi;
    EXPECT_EQ(messages_.messages, (std::vector<Message>{{Message::Warning, kMsgExportDpiRange}}));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "chart.wmf"));
  }
  EXPECT_EQ(Export(false, "low.wmf", "50"), JobResult::Done);
  EXPECT_EQ(Export(true, "high.emf", "4800"), JobResult::Done);
}

TEST_F(ExportTest, TheExtensionChoosesTheFormatAndAnOldFileIsAskedAbout) {
  MakeChart(10, 10);
  ASSERT_EQ(Export(false, "chart.WMF"), JobResult::Done);
  EXPECT_EQ(Head("chart.WMF", 0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
  ASSERT_EQ(Export(true, "legend.emf"), JobResult::Done);
  // An EMF header carries this signature at byte 40, while a placeable WMF is recognised by its
  // first four bytes.
  EXPECT_EQ(Head("legend.emf", 40, 4), " EMF");
  EXPECT_TRUE(messages_.Empty());

  const auto before = std::filesystem::file_size(folder_ / "chart.WMF");
  // A legend is offered in place of the chart, so that replacing the file despite the No would be
  // likely to show in its size.
  messages_.answer = false;
  EXPECT_EQ(Export(true, "chart.WMF"), JobResult::Stopped);
  EXPECT_EQ(messages_.messages,
            (std::vector<Message>{{Message::Question, FileExistsQuestion(folder_ / "chart.WMF")}}));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "chart.WMF"), before);
  EXPECT_EQ(FileExistsQuestion("/e/a.wmf"), "Файл \"/e/a.wmf\" уже существует. Заменить его?");
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsToldAndLeavesNothing) {
  MakeChart(10, 10);
  EXPECT_EQ(Export(false, "missing/chart.wmf"), JobResult::Failed);
  EXPECT_EQ(messages_.Last(), kMsgChartSheetFailed);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
  // Without a file name the export counts as stopped by the user, not as failed.
  host_.exportFile = std::nullopt;
  EXPECT_EQ(ExportPicture(context_, host_, options_, false), JobResult::Stopped);
}

TEST_F(ExportTest, TheWholeChartUsesTheChartsSizeAndNoMargins) {
  MakeChart(30, 20);
  // Margins of 50 mm would leave a printed page 100 mm, or 71 cells across. The export must ignore
  // them and treat the chart's 30 x 20 cells as one page.
  UseCellsAndMargins(1.4, 50, 50, 50, 50);
  ASSERT_EQ(Export(false, "chart.emf", "600"), JobResult::Done);
  EXPECT_EQ(layout_.CellsPerPageX, 30);
  EXPECT_EQ(layout_.CellsPerPageY, 20);
  // 30 cells of 1.4 mm are 42 mm, which at 600 dpi is 992.1 and rounds to 992 dots.
  EXPECT_EQ(sheet_.SheetWidth, RoundHalfEven(30 * 1.4 * 600 / 25.4));
}

}  // namespace
}  // namespace kanvista
