// kanvista-chart pages, sheet and legend: the page table called directly, the pictures through
// the program itself (it makes its own application object for the fonts).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/cli/cli_command.h"
#include "core/codecs/bmp_writer.h"
#include "core/codecs/metafile_reader.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// Offers two ways to run a command: Pages calls the page table in process and fills the two
// streams, while Program starts the built executable and fills the two strings. Each test gets a
// new fixture and temporary folder, so files are not carried over between tests.
class PrintCommandTest : public testing::Test {
 protected:
  // A chart of width x height cells in three colours, by columns.
  std::string Picture(const std::string& name, int width, int height) const {
    // Columns change colour every three cells, so any chart at least seven cells wide contains all
    // three colours.
    Raster picture(width, height);
    const ColorValue colours[] = {MakeColor(250, 250, 250), MakeColor(180, 20, 30),
                                  MakeColor(20, 40, 120)};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.Set(x, y, colours[(x / 3) % 3]);
    const std::string path = temp / name;
    std::ofstream(path, std::ios::binary) << EncodeBmp24(picture);
    return path;
  }

  int Pages(const std::vector<std::string>& args) {
    out.str({});
    err.str({});
    return cli::RunPages(args, out, err);
  }

  // The program run on its own, with no display; what it prints goes to `printed`, what it
  // says to `said`.
  int Program(const std::string& args) {
    // The logs are fixed names in the temporary folder and are overwritten by each run, so a test
    // has to look at them before it starts the program again.
    const std::string log = temp / "printed.txt", messages = temp / "said.txt";
    const std::string command = std::string("env -u DISPLAY -u QT_QPA_PLATFORM '") +
                                KANVISTA_CHART_PROGRAM + "' " + args + " >'" + log + "' 2>'" +
                                messages + "'";
    const int raw = std::system(command.c_str());
    printed = Contents(log);
    said = Contents(messages);
    // Qt's note about the runtime folder is no message of the program.
    const std::string note = said.substr(0, said.find('\n') + 1);
    if (note.starts_with("QStandardPaths:")) said.erase(0, note.size());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The callers treat a null picture as a file that could not be read, and check for it before
  // using the result.
  static std::shared_ptr<VectorPicture> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    MetafileReadError error;
    return ReadMetafile(bytes, error);
  }

  // Compares whole text records, so searching for 90 does not match a text such as 190.
  static bool HasText(const VectorPicture& picture, const std::string& text) {
    for (const std::string& t : picture.Texts())
      if (t == text) return true;
    return false;
  }

  test::TempFolder temp;
  std::ostringstream out, err;
  std::string printed, said;
};

// Cells of 20 tenths are 2 mm, so 200 x 150 cells measure 400 x 300 mm. The margins take 25 mm
// from each direction, leaving 175 x 262 mm, or 87 x 131 whole cells. That makes three columns of
// pages and two rows. Each line gives the page number, then the first column and row and the last
// column and row; pages run down before they go right.
TEST_F(PrintCommandTest, PagesPrintsTheQuestionAndTheSixPagesOfTheExample) {
  const std::string picture = Picture("wide.bmp", 200, 150);
  ASSERT_EQ(
      Pages({picture, "--printable", "200x287", "--margins", "15,10,15,10", "--cell-tenths", "20"}),
      0)
      << err.str();
  EXPECT_EQ(out.str(),
            "Размеры печатаемого объекта (400x300 мм.) \n"
            "больше области печати (175x262 мм.)! \n"
            "Печать будет произведена на нескольких листах.\n\nПродолжить?\n"
            "1\t1\t1\t87\t131\n2\t1\t132\t87\t150\n3\t88\t1\t174\t131\n"
            "4\t88\t132\t174\t150\n5\t175\t1\t200\t131\n6\t175\t132\t200\t150\n");
}

// Without --cell-tenths a cell is 1.4 mm, so 100 x 70 cells measure 140 x 98 mm and fit on one
// page. No question is asked then.
TEST_F(PrintCommandTest, PagesSaysAChartFitsAndGivesItsOnePage) {
  const std::string picture = Picture("small.bmp", 100, 70);
  ASSERT_EQ(Pages({picture, "--printable", "200x287", "--margins", "15,10,15,10"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Размеры печатаемого объекта (140x98 мм.) в пределах области печати (175x262 мм.).\n"
            "1\t1\t1\t100\t70\n");
}

// The width left is 69 - 50 - 10 = 9 mm, less than one cell of 10 mm, so no page can be laid out.
// The arguments are well formed, which is why the status is 1 and not 2.
TEST_F(PrintCommandTest, PagesWithoutAWholeCellIsThePrintError) {
  const std::string picture = Picture("small.bmp", 100, 70);
  EXPECT_EQ(
      Pages({picture, "--printable", "69x287", "--margins", "50,10,15,10", "--cell-tenths", "100"}),
      1);
  EXPECT_EQ(err.str(), "Ошибка печати.\n");
}

TEST_F(PrintCommandTest, PagesRefusesBadArguments) {
  const std::string picture = Picture("small.bmp", 10, 10);
  EXPECT_EQ(Pages({picture, "--printable", "200x287"}), 2) << "margins missing";
  EXPECT_EQ(Pages({picture, "--printable", "200", "--margins", "1,1,1,1"}), 2);
  // A margin of 51 is a usage error, while the 50 in the test above gets past the argument check.
  EXPECT_EQ(Pages({picture, "--printable", "200x287", "--margins", "1,1,1,51"}), 2);
  EXPECT_EQ(Pages({picture, "--printable", "200x287", "--margins", "1,1,1"}), 2);
  EXPECT_EQ(
      Pages({picture, "--printable", "200x287", "--margins", "1,1,1,1", "--cell-tenths", "x"}), 2);
}

TEST_F(PrintCommandTest, SheetWritesTheWholeChartAtTheExportScaleAsWmfOrEmf) {
  const std::string picture = Picture("chart.bmp", 25, 12);
  for (const char* name : {"chart.emf", "chart.WMF"}) {
    const std::string file = temp / name;
    ASSERT_EQ(Program("sheet '" + picture + "' -o '" + file + "' --dpi 300"), 0) << said;
    // Cells become millimetres at 1.4 each and then pixels at 25.4 mm to the inch: 25 cells give
    // 413.39, rounded to 413, and 12 cells give 198.43, rounded to 198. The upper-case suffix in
    // the list shows that its case does not matter.
    const int width = int(std::nearbyint(25 * 1.4 * 300 / 25.4));
    const int height = int(std::nearbyint(12 * 1.4 * 300 / 25.4));
    EXPECT_EQ(printed, "sheet\t" + std::to_string(width) + "x" + std::to_string(height) + "\n");
    const auto read = Read(file);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->Extent(), (PictureSize{width, height})) << name;
  }
}

TEST_F(PrintCommandTest, SheetRecordsOnePageWithItsNumbers) {
  const std::string picture = Picture("wide.bmp", 200, 150);
  const std::string file = temp / "page3.emf";
  ASSERT_EQ(Program("sheet '" + picture + "' -o '" + file +
                    "' --cell-tenths 20 --page 3 --printable 200x287 --margins 15,10,15,10 "
                    "--off symbols"),
            0)
      << said;
  const auto read = Read(file);
  ASSERT_TRUE(read);
  // Page 3 covers columns 88 to 174 and rows 1 to 131, so tens such as 90, 170 and 130 appear,
  // while 180 belongs to page 5.
  EXPECT_TRUE(HasText(*read, "90"));
  EXPECT_TRUE(HasText(*read, "170"));
  EXPECT_TRUE(HasText(*read, "130"));
  EXPECT_FALSE(HasText(*read, "180"));
  // Cells have the default size in this run, which gives only a few pages, so page 99 does not
  // exist and the command fails with status 1.
  EXPECT_EQ(Program("sheet '" + picture + "' -o '" + file +
                    "' --page 99 --printable 200x287 --margins 15,10,15,10"),
            1);
}

TEST_F(PrintCommandTest, SheetSwitchesOffTheTogglesByTheGridsNames) {
  const std::string picture = Picture("wide.bmp", 200, 150);
  const std::string file = temp / "page3.emf";
  // Begins with the quote that closes the output path, so it must directly follow the file name.
  const std::string page = "' --cell-tenths 20 --page 3 --printable 200x287 --margins 15,10,15,10";
  // The tenth lines carry the page's numbers; "lines" is the name the sheet took first.
  for (const char* off : {"tenth", "lines", "symbols,tenth,centre"}) {
    ASSERT_EQ(Program("sheet '" + picture + "' -o '" + file + page + " --off " + off), 0)
        << off << ": " << said;
    const auto read = Read(file);
    ASSERT_TRUE(read) << off;
    EXPECT_FALSE(HasText(*read, "90")) << off;
  }
  // The misspelt toggle is refused with status 2, so an unknown name is not silently ignored.
  EXPECT_EQ(Program("sheet '" + picture + "' -o '" + file + page + " --off colours"), 2);
}

TEST_F(PrintCommandTest, SheetRefusesAResolutionOutsideTheExportRangeAndWritesNothing) {
  const std::string picture = Picture("chart.bmp", 10, 10);
  const std::string file = temp / "never.wmf";
  // The values just outside the range and a word that is no number all get the same message and
  // status 1, unlike the usage errors with status 2. The file check comes before any successful
  // run, so a file found here would be from a refused one.
  for (const char* dpi : {"49", "4801", "abc"}) {
    EXPECT_EQ(Program("sheet '" + picture + "' -o '" + file + "' --dpi " + dpi), 1) << dpi;
    EXPECT_EQ(said, "Разрешение изображения должно быть от 50 до 4800 dpi.\n") << dpi;
    EXPECT_FALSE(fs::exists(file));
  }
  // Both ends of the range are themselves accepted.
  for (const char* dpi : {"50", "4800"})
    EXPECT_EQ(Program("sheet '" + picture + "' -o '" + file + "' --dpi " + dpi), 0) << said;
}

TEST_F(PrintCommandTest, AFileThatCannotBeWrittenGetsTheBuildersMessage) {
  const std::string picture = Picture("chart.bmp", 10, 10);
  // The slash binds tighter than the plus signs, so the path is joined first and then placed
  // between the quotes.
  EXPECT_EQ(Program("sheet '" + picture + "' -o '" + temp / "no/such.emf" + "'"), 1);
  EXPECT_EQ(said, "Ошибка создания рисунка сетки.\n");
  EXPECT_EQ(Program("legend '" + picture + "' -o '" + temp / "no/such.emf" + "'"), 1);
  EXPECT_EQ(said, "Ошибка создания рисунка легенды.\n");
  // The missing folder must not be created as a side effect.
  EXPECT_FALSE(fs::exists(temp / "no"));
}

TEST_F(PrintCommandTest, LegendCarriesTheCatalogueNamesInTheChosenVariantAndBrand) {
  const std::string picture = Picture("chart.bmp", 12, 4);
  const std::string file = temp / "legend.wmf";
  ASSERT_EQ(Program("legend '" + picture + "' -o '" + file + "' --names 2 --brand Madeira"), 0)
      << said;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check.
  EXPECT_EQ(printed.rfind("legend\t", 0), 0u) << said;
  const auto read = Read(file);
  ASSERT_TRUE(read);
  EXPECT_TRUE(HasText(*read, "Madeira"));
  EXPECT_TRUE(HasText(*read, "DMC"));
  // In UTF-8 the byte D0 leads the Cyrillic capitals and the first half of the small letters, so
  // finding it in any text shows that Russian names were written.
  bool cyrillic = false;
  for (const std::string& text : read->Texts())
    cyrillic = cyrillic || text.find("\xD0") != std::string::npos;
  EXPECT_TRUE(cyrillic) << "the Russian names";

  // A face that does not exist is drawn with the nearest one; the file names it as asked.
  ASSERT_EQ(Program("legend '" + picture + "' -o '" + temp / "other.emf" +
                    "' --font 'No Such Face' --font-size 30 --dpi 100"),
            0)
      << said;
  const auto other = Read(temp / "other.emf");
  ASSERT_TRUE(other);
  // Guards the call to front below, which is undefined on an empty list.
  ASSERT_FALSE(other->Fonts().empty());
  EXPECT_EQ(other->Fonts().front().name, "No Such Face");
  // Name variant 3 is refused as a usage error with status 2.
  EXPECT_EQ(Program("legend '" + picture + "' -o x.emf --names 3"), 2);
}

}  // namespace
}  // namespace kanvista
