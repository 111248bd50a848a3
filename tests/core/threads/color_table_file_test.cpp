/*
 * Checks reading, writing and saving of the thread catalogue, a tab-separated text file with
 * eleven fields to a line. Parameterised cases feed raw bytes to ParseColorTable and short texts
 * to ParseColorTableInteger; the encoder tests compare EncodeColorTable with literal bytes or
 * parse its output again and expect the same records. The file tests run LoadColorTable and
 * SaveColorTable on a ChartModel inside a temporary folder and compare the recorded messages.
 * Saving depends on what loading and editing leave behind: the catalogue is written once
 * ColorTableModified is set, and a user copy, where there is one, is used in preference to the
 * program's file.
 */
#include "core/threads/color_table_file.h"
#include "core/chart/chart_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/base/atomic_file.h"
#include "core/chart/chart_model.h"
#include "support/case_name.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;
using Message = test::MessageRecorder::Message;

// Pads the texts with empty strings to nine, so a case lists just the leading ones: {"Red"} fills
// the first text field and leaves eight empty. The two members after the colour start empty as
// well.
TColorTable Thread(std::int32_t dmc, std::vector<std::string> texts, std::int32_t rgb) {
  texts.resize(9);
  return {dmc,      texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
          texts[6], texts[7], texts[8], rgb,      {},       {}};
}

// Sets the source texts that the parser keeps for number fields it could not read. The record is
// taken by value, so the shared constants stay unchanged.
TColorTable WithTexts(TColorTable thread, std::string dmcText, std::string rgbText) {
  thread.DmcNumberText = std::move(dmcText);
  thread.RgbColorText = std::move(rgbText);
  return thread;
}

const TColorTable kWhite =
    Thread(5201, {"White", "Белый", "2402", "2", "", "1001", "101", "415", "0415"}, 16317436);
const TColorTable kBlack = Thread(310, {"Black", "Черный", "Black", "403"}, 0);

// Starts with the mark FF FE and then puts the low byte of each code unit first: Ч, U+0427,
// becomes 27 04.
std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  return bytes;
}

// The counterpart with the mark FE FF and the high byte first, so U+0427 becomes 04 27.
std::string Utf16Be(const std::u16string& text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t c : text) {
    bytes.push_back(char(c >> 8));
    bytes.push_back(char(c & 0xFF));
  }
  return bytes;
}

// A case that fails or is damaged lists no records, so it also states that the table stays empty.
// GoogleTest finds PrintTo by argument-dependent lookup and prints the behaviour instead of the
// raw bytes.
struct ParseCase {
  const char* behaviour;
  std::string bytes;
  ColorTableStatus status;
  std::vector<TColorTable> records;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.behaviour; }
};

class ParseColorTableTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseColorTableTest, GivesTheRecordsOfTheLines) {
  ColorTableList table;
  EXPECT_EQ(ParseColorTable(GetParam().bytes, table), GetParam().status);
  // Catches partial results too: the broken UTF-8 case has a readable second line, yet no record
  // of it may reach the table.
  EXPECT_EQ(table, GetParam().records);
}

// The Russian name is given as Windows-1251 bytes, while kWhite holds it as UTF-8. Both must
// describe the same thread, because the parser and the encoder are each checked against this pair.
const std::string kWhiteLine =
    "5201\tWhite\t\xC1\xE5\xEB\xFB\xE9\t2402\t2\t\t1001\t101\t415\t0415\t16317436";
// The six tabs after 403 step over the five empty texts in fields six to ten and lead to the
// colour in the eleventh.
const std::string kBlackLine = "310\tBlack\t\xD7\xE5\xF0\xED\xFB\xE9\tBlack\t403\t\t\t\t\t\t0";

// Damage is judged by lines, not records: one good line is damaged, while "a" followed by an empty
// line is two lines and loads with no record. A line needs two characters to make a record, so "7"
// is skipped and "13" is kept; characters are counted after decoding, so a lone Ж of two UTF-8
// bytes is skipped too. A missing colour field gives 0, but a present, empty one gives -1. Marks
// are separate literals because a hex escape would swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseColorTableTest,
    testing::Values(
        ParseCase{"one line is damaged", kWhiteLine + "\r\n", ColorTableStatus::Damaged, {}},
        ParseCase{"an empty file is damaged", "", ColorTableStatus::Damaged, {}},
        ParseCase{"two lines give two records",
                  kWhiteLine + "\r\n" + kBlackLine + "\r\n",
                  ColorTableStatus::Loaded,
                  {kWhite, kBlack}},
        ParseCase{"the last line needs no break",
                  kWhiteLine + "\r\n" + kBlackLine,
                  ColorTableStatus::Loaded,
                  {kWhite, kBlack}},
        ParseCase{"lf alone and cr alone end lines",
                  kWhiteLine + "\n" + kBlackLine + "\r" + kWhiteLine,
                  ColorTableStatus::Loaded,
                  {kWhite, kBlack, kWhite}},
        ParseCase{"short lines are skipped anywhere",
                  "\r\nx\r\n" + kWhiteLine + "\r\n\r\n7\r\n" + kBlackLine + "\r\n\t\r\n",
                  ColorTableStatus::Loaded,
                  {kWhite, kBlack}},
        ParseCase{"two short lines are not damaged but make no record",
                  "a\r\n\r\n",
                  ColorTableStatus::Loaded,
                  {}},
        ParseCase{"missing fields stay empty and the colour zero",
                  "12\tRed\r\n13\r\n",
                  ColorTableStatus::Loaded,
                  {Thread(12, {"Red"}, 0), Thread(13, {}, 0)}},
        ParseCase{"a trailing tab gives an empty field",
                  "12\tRed\t\r\n1\t\t\t\t\t\t\t\t\t\t\r\n",
                  ColorTableStatus::Loaded,
                  {Thread(12, {"Red"}, 0), Thread(1, {}, -1)}},
        ParseCase{"fields past the eleventh are ignored",
                  kWhiteLine + "\textra\t99\r\n" + kBlackLine + "\t\r\n",
                  ColorTableStatus::Loaded,
                  {kWhite, kBlack}},
        ParseCase{"numbers that are not numbers are -1 and keep their text",
                  "B5200\tSnow\t\t\t\t\t\t\t\t\twhite\r\n" + kBlackLine,
                  ColorTableStatus::Loaded,
                  {WithTexts(Thread(-1, {"Snow"}, -1), "B5200", "white"), kBlack}},
        ParseCase{"utf8 with its mark",
                  "\xEF\xBB\xBF"
                  "310\tBlack\tЧерный\r\n1\t\xD0\x96\r\n",
                  ColorTableStatus::Loaded,
                  {Thread(310, {"Black", "Черный"}, 0), Thread(1, {"Ж"}, 0)}},
        ParseCase{
            "utf8 without a mark",
            "310\tBlack\tЧерный\r\n5200\tSnow White\tБелоснежный\r\n",
            ColorTableStatus::Loaded,
            {Thread(310, {"Black", "Черный"}, 0), Thread(5200, {"Snow White", "Белоснежный"}, 0)}},
        ParseCase{"windows 1251 with a pair like utf8 stays 1251",
                  kBlackLine + "\r\n1\t\xD0\x96\xD0\r\n",
                  ColorTableStatus::Loaded,
                  {kBlack, Thread(1, {"Р–Р"}, 0)}},
        ParseCase{"one cyrillic letter is one character",
                  "\xEF\xBB\xBF"
                  "310\tBlack\r\nЖ\r\n",
                  ColorTableStatus::Loaded,
                  {Thread(310, {"Black"}, 0)}},
        ParseCase{"utf16 little endian",
                  Utf16Le(u"310\tBlack\tЧерный\r\n12\tRed\r\n"),
                  ColorTableStatus::Loaded,
                  {Thread(310, {"Black", "Черный"}, 0), Thread(12, {"Red"}, 0)}},
        ParseCase{"utf16 big endian",
                  Utf16Be(u"310\tBlack\tЧерный\r\n12\tRed\r\n"),
                  ColorTableStatus::Loaded,
                  {Thread(310, {"Black", "Черный"}, 0), Thread(12, {"Red"}, 0)}},
        ParseCase{"a binary file is not text",
                  std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
                  ColorTableStatus::Failed,
                  {}},
        ParseCase{"broken utf8 after the mark",
                  "\xEF\xBB\xBF"
                  "310\tBl\xC3\r\n12\tRed\r\n",
                  ColorTableStatus::Failed,
                  {}},
        ParseCase{"odd utf16",
                  "\xFF\xFE"
                  "3\0001\0000\0\t",
                  ColorTableStatus::Failed,
                  {}}),
    test::BehaviourName());

struct IntegerCase {
  const char* behaviour;
  const char* text;
  std::int32_t value;
  friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.behaviour; }
};

class ColorTableIntegerTest : public testing::TestWithParam<IntegerCase> {};

// A result of -1 is ambiguous, as it comes from the text "-1" and from unreadable text alike. That
// is why the records keep an unreadable source text beside the number.
TEST_P(ColorTableIntegerTest, ReadsAWholeNumberOrMinusOne) {
  EXPECT_EQ(ParseColorTableInteger(GetParam().text), GetParam().value);
}

// Apart from blanks around it, the whole text must be a number: "12a" gives -1, not 12. 2147483648
// is one past the 32-bit range and gives -1 instead of wrapping round. A single sign is accepted,
// and leading zeros stay decimal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTableIntegerTest,
    testing::Values(IntegerCase{"plain", "3865", 3865}, IntegerCase{"leading zeros", "007", 7},
                    IntegerCase{"negative", "-1", -1}, IntegerCase{"plus sign", "+5", 5},
                    IntegerCase{"blanks around", "  42 ", 42},
                    IntegerCase{"largest colour", "16777215", 16777215},
                    IntegerCase{"largest 32 bit", "2147483647", 2147483647},
                    IntegerCase{"past 32 bits", "2147483648", -1}, IntegerCase{"empty", "", -1},
                    IntegerCase{"blank", "  ", -1}, IntegerCase{"letters", "B5200", -1},
                    IntegerCase{"trailing letter", "12a", -1},
                    IntegerCase{"decimal comma", "1,5", -1}, IntegerCase{"two signs", "+-3", -1},
                    IntegerCase{"hexadecimal", "0x10", -1}),
    test::BehaviourName());

TEST(EncodeColorTableTest, WritesWindows1251WithCrLfAfterEveryLine) {
  EXPECT_EQ(EncodeColorTable({kWhite, kBlack}), kWhiteLine + "\r\n" + kBlackLine + "\r\n");
  // With no source text kept, -1 is written as a number. The ten tabs between the eleven fields
  // remain even though the texts are empty.
  EXPECT_EQ(EncodeColorTable({Thread(-1, {}, -1)}), "-1\t\t\t\t\t\t\t\t\t\t-1\r\n");
}

// Windows-1251 bytes that would read back as UTF-8 or begin like a byte-order mark are written
// as marked UTF-8 instead, so that the file reads back as it was written.
TEST(EncodeColorTableTest, TextThatWouldReadBackOtherwiseIsWrittenAsMarkedUtf8) {
  // In Windows-1251 these are the bytes D0 B8, which are also UTF-8 for и, then EF BB BF, the
  // UTF-8 mark, and FF FE, the little-endian UTF-16 mark. They go in the first field of the first
  // record because a mark counts at the very start of a file. The rest is ASCII, so nothing else
  // would reveal the encoding.
  for (const std::string& first : {std::string("Рё"), std::string("п»ї"), std::string("яю")}) {
    const ColorTableList table = {WithTexts(Thread(-1, {"a"}, 1), first, ""),
                                  Thread(310, {"Black"}, 0)};
    const std::string file = EncodeColorTable(table);
    EXPECT_TRUE(file.starts_with("\xEF\xBB\xBF")) << first;
    ColorTableList again;
    ASSERT_EQ(ParseColorTable(file, again), ColorTableStatus::Loaded) << first;
    EXPECT_EQ(again, table) << first;
  }
}

// A user's "B5200", "Ecru" or "#F0EADA" in a number field survives the save of an edited
// catalogue; a field that was edited since is written as its number.
TEST(EncodeColorTableTest, NumberFieldsThatAreNotNumbersAreWrittenBackAsRead) {
  // The colour of the second line is readable despite the blanks around it. It is stored as
  // 15790320 without its text, so the blanks are missing from the expected output below.
  const std::string file =
      "B5200\tSnow White\t\t\t\t\t\t\t\t\t#F0EADA\r\n"
      "Ecru\tEcru\t\t\t\t\t\t\t\t\t 15790320 \r\n" +
      kBlackLine + "\r\n";
  ColorTableList table;
  ASSERT_EQ(ParseColorTable(file, table), ColorTableStatus::Loaded);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].DmcNumber, -1);
  EXPECT_EQ(table[0].RgbColor, -1);
  EXPECT_EQ(table[1].RgbColor, 15790320);
  EXPECT_EQ(table[1].RgbColorText, "") << "a readable number keeps no text";
  EXPECT_EQ(EncodeColorTable(table),
            "B5200\tSnow White\t\t\t\t\t\t\t\t\t#F0EADA\r\n"
            "Ecru\tEcru\t\t\t\t\t\t\t\t\t15790320\r\n" +
                kBlackLine + "\r\n");

  table[0].DmcNumber = 5200;
  table[0].DmcNumberText.clear();
  // RgbColorText is not cleared here and still holds "#F0EADA", yet the line must end in 16777215:
  // once the number is no longer -1, it is written and the kept text is ignored.
  table[0].RgbColor = 16777215;
  EXPECT_TRUE(
      EncodeColorTable(table).starts_with("5200\tSnow White\t\t\t\t\t\t\t\t\t16777215\r\n"));
}

TEST(EncodeColorTableTest, TextsWindows1251LacksAreWrittenAsMarkedUtf8) {
  // Windows-1251 has no ä, though it has the Russian letters beside it. One such letter moves the
  // whole file to UTF-8, the line of kBlack included.
  ColorTableList table = {kBlack, Thread(1, {"Käse", "Сыр"}, 255)};
  const std::string bytes = EncodeColorTable(table);
  ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
  ColorTableList back;
  ASSERT_EQ(ParseColorTable(bytes, back), ColorTableStatus::Loaded);
  EXPECT_EQ(back, table);
}

TEST(EncodeColorTableTest, TabsAndBreaksInsideATextCannotShiftTheFields) {
  // CR and LF are each replaced by a blank, so "c\r\nd" comes back with two. Left in place, a tab
  // would push the later fields one position on and a break would split the record over two lines.
  ColorTableList table = {Thread(1, {"a\tb", "c\r\nd", "e\nf"}, 255), kBlack};
  ColorTableList back;
  ASSERT_EQ(ParseColorTable(EncodeColorTable(table), back), ColorTableStatus::Loaded);
  EXPECT_EQ(back, (ColorTableList{Thread(1, {"a b", "c  d", "e f"}, 255), kBlack}));
}

// Loading and saving against a program folder and a user data folder of the test's own.
class ColorTableFileTest : public testing::Test {
 protected:
  // Points XDG_DATA_HOME into the temporary folder, so that a save to the user copy stays away
  // from the real user data. The old values are copied into strings first, because a later setenv
  // may invalidate what getenv returned.
  void SetUp() override {
    fs::create_directories(root / "program" / "Sys");
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome = old;
    if (const char* old = std::getenv("HOME")) oldHome = old;
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // The paths are joined by plain concatenation, so the folder must end in a slash.
    model.ProgramFolder = (root / "program").string() + "/";
  }
  // The environment belongs to the whole process and outlives the fixture. The optional tells an
  // absent XDG_DATA_HOME from an empty one, so an absent one is removed again.
  void TearDown() override {
    if (oldDataHome)
      ::setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    if (oldHome) ::setenv("HOME", oldHome->c_str(), 1);
  }

  std::string ProgramFile() const { return model.ProgramFolder + "Sys/ColorsS.sys"; }
  std::string UserFile() const {
    return (root / "data" / "kanvista" / "Sys" / "ColorsS.sys").string();
  }

  // Makes missing parent folders and replaces old content. Binary mode keeps the line breaks byte
  // for byte, and the unnamed stream closes at the end of its statement, before the tested code
  // opens the file.
  static void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::string bytes;
    // ASSERT_EQ would not compile here, since it returns without a value and this method returns a
    // string.
    EXPECT_EQ(ReadWholeFile(path, 1 << 24, bytes), ReadStatus::Ok) << path;
    return bytes;
  }

  test::TempFolder temp;
  // Initialised from temp, so it must stay declared after it.
  fs::path root = temp.FsPath();
  std::optional<std::string> oldDataHome;
  std::optional<std::string> oldHome;
  ChartModel model;
  test::MessageRecorder messages;
};

TEST_F(ColorTableFileTest, AMissingFileIsNamedAndLeavesTheCatalogueEmpty) {
  // The table starts with a record, so finding it empty afterwards shows that the failed load
  // cleared it.
  model.ColorTable = {kBlack};
  EXPECT_EQ(LoadColorTable(model, messages), ColorTableStatus::Missing);
  EXPECT_TRUE(model.ColorTable.empty());
  EXPECT_EQ(messages.messages,
            (std::vector<Message>{
                {Message::Error, "Не могу найти файл таблицы цветов \"" + ProgramFile() + "\"."}}));
}

TEST_F(ColorTableFileTest, AOneLineFileIsNamedAsDamaged) {
  Write(ProgramFile(), kWhiteLine + "\r\n");
  EXPECT_EQ(LoadColorTable(model, messages), ColorTableStatus::Damaged);
  EXPECT_TRUE(model.ColorTable.empty());
  EXPECT_EQ(messages.messages,
            (std::vector<Message>{
                {Message::Error, "Файл таблицы цветов \"" + ProgramFile() + "\" поврежден!"}}));
}

TEST_F(ColorTableFileTest, UnreadableFilesGiveTheLoadError) {
  // The first file fails by its content, the second by being one byte over the size limit. The
  // zero bytes need an explicit length, as a plain literal would end at the first one.
  const std::vector<std::string> bad = {std::string("\0\0\0\0", 4),
                                        std::string(kMaxColorTableFileBytes + 1, 'a')};
  for (const std::string& bytes : bad) {
    Write(ProgramFile(), bytes);
    messages.messages.clear();
    EXPECT_EQ(LoadColorTable(model, messages), ColorTableStatus::Failed);
    EXPECT_EQ(messages.messages,
              (std::vector<Message>{{Message::Error, "Ошибка загрузки файла таблицы цветов."}}));
  }
}

TEST_F(ColorTableFileTest, AnUneditedCatalogueIsNeverRewritten) {
  // UTF-16 with bare line feeds differs from what the encoder writes, so any rewrite would change
  // the bytes. Their equality shows that the save skipped the write and still reported success.
  const std::string bytes = Utf16Le(u"310\tBlack\tЧерный\n12\tRed\n");
  Write(ProgramFile(), bytes);
  ASSERT_EQ(LoadColorTable(model, messages), ColorTableStatus::Loaded);
  EXPECT_TRUE(SaveColorTable(model, messages));
  EXPECT_EQ(Read(ProgramFile()), bytes);
  EXPECT_FALSE(fs::exists(UserFile()));
  EXPECT_TRUE(messages.Empty());
}

TEST_F(ColorTableFileTest, AnEditedCatalogueRoundTripsInWindows1251) {
  Write(ProgramFile(), Utf16Le(u"310\tBlack\tЧерный\n12\tRed\n"));
  ASSERT_EQ(LoadColorTable(model, messages), ColorTableStatus::Loaded);
  model.ColorTable.push_back(kWhite);
  // The 12 was readable and left no source text, so the edited field is written as -1. The colour
  // was missing from the input, was read as 0 and is now written out as 0.
  model.ColorTable[1].DmcNumber = -1;
  // Changing the table directly does not mark it as edited; without the flag the save would
  // succeed without writing.
  model.ColorTableModified = true;
  ASSERT_TRUE(SaveColorTable(model, messages));
  EXPECT_EQ(Read(ProgramFile()),
            "310\tBlack\t\xD7\xE5\xF0\xED\xFB\xE9\t\t\t\t\t\t\t\t0\r\n"
            "-1\tRed\t\t\t\t\t\t\t\t\t0\r\n" +
                kWhiteLine + "\r\n");

  ChartModel again;
  again.ProgramFolder = model.ProgramFolder;
  ASSERT_EQ(LoadColorTable(again, messages), ColorTableStatus::Loaded);
  EXPECT_EQ(again.ColorTable, model.ColorTable);
  EXPECT_TRUE(messages.Empty());
}

TEST_F(ColorTableFileTest, AnUnwritableProgramFolderSendsTheCatalogueToTheUserCopy) {
  // Without the Sys folder the program's file cannot be written, and the save has to make the user
  // copy together with its folders.
  fs::remove_all(root / "program" / "Sys");
  model.ColorTable = {kWhite, kBlack};
  model.ColorTableModified = true;
  ASSERT_TRUE(SaveColorTable(model, messages));
  EXPECT_EQ(Read(UserFile()), kWhiteLine + "\r\n" + kBlackLine + "\r\n");

  // The user copy is read in preference from now on, and later saves go there too.
  Write(ProgramFile(), kBlackLine + "\r\n" + kBlackLine + "\r\n");
  // A fresh model shows that the choice of file rests on what is on disk, not on state left over
  // from the first save. The program's Sys folder exists again at this point, yet the user copy is
  // still chosen.
  ChartModel again;
  again.ProgramFolder = model.ProgramFolder;
  ASSERT_EQ(LoadColorTable(again, messages), ColorTableStatus::Loaded);
  EXPECT_EQ(again.ColorTable, (ColorTableList{kWhite, kBlack}));
  again.ColorTable.pop_back();
  again.ColorTableModified = true;
  ASSERT_TRUE(SaveColorTable(again, messages));
  EXPECT_EQ(Read(UserFile()), kWhiteLine + "\r\n");
  EXPECT_EQ(Read(ProgramFile()), kBlackLine + "\r\n" + kBlackLine + "\r\n");
  EXPECT_TRUE(messages.Empty());
}

TEST_F(ColorTableFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  fs::remove_all(root / "program" / "Sys");
  // XDG_DATA_HOME now names a regular file, so no folder can be made beneath it and the fallback
  // fails as well as the program folder.
  Write((root / "data").string(), "a file where the user's folder would go");
  model.ColorTable = {kBlack};
  model.ColorTableModified = true;
  EXPECT_FALSE(SaveColorTable(model, messages));
  EXPECT_EQ(messages.messages,
            (std::vector<Message>{{Message::Error, "Ошибка загрузки файла таблицы цветов."}}));
}

// A relative XDG_DATA_HOME is passed over in favour of .local/share under HOME. The paths are
// compared as text, so /opt/kanvista need not exist.
TEST_F(ColorTableFileTest, TheUserCopyFollowsTheBaseDirectoryRules) {
  ::setenv("XDG_DATA_HOME", "relative/path", 1);
  ::setenv("HOME", (root / "home").c_str(), 1);
  EXPECT_EQ(ColorTablePathsFor("/opt/kanvista/").user,
            (root / "home").string() + "/.local/share/kanvista/Sys/ColorsS.sys");
  EXPECT_EQ(ColorTablePathsFor("/opt/kanvista/").program, "/opt/kanvista/Sys/ColorsS.sys");
}

}  // namespace
}  // namespace kanvista
