// Loads and saves that fail: bad values, broken files, failing writes, killed saves.
#include "settings/settings_persistence.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "core/base/atomic_file.h"
#include "settings/file_settings_store.h"
#include "settings_persistence_fixture.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using namespace test;

// What a save of `settings` and `layout` writes.
std::string SavedText(const ChartSettings& settings, const StoredLayout& layout) {
  TempFolder folder;
  FileSettingsStore store(folder / "saved.reg");
  MessageRecorder ignored;
  // Turning settings and layout into text through the normal save lets two loads be compared in
  // one step, with a readable difference when they disagree.
  SaveSettings(store, settings, settings.LastFileName, layout, ignored);
  return ReadText(folder / "saved.reg");
}

// A load that met values it could not read took what a load of the values it could read
// takes: each unreadable value its default, every other value its stored one.
void ExpectLoadedAsFrom(const std::string& readableText, const ChartSettings& settings,
                        const StoredLayout& layout) {
  TempFolder folder;
  // Empty text means no file at all, so the comparison is then with a load from an empty store.
  if (!readableText.empty()) WriteText(folder / "readable.reg", readableText);
  FileSettingsStore store(folder / "readable.reg");
  ChartSettings wantedSettings;
  // The layout starts from the designed one, as the load fills it in place.
  StoredLayout wanted = Designed();
  MessageRecorder messages;
  ASSERT_TRUE(LoadSettings(store, Screen(), wantedSettings, wanted, messages));
  // Comparing the saved texts covers each value that a save writes, without listing the fields
  // here.
  EXPECT_EQ(SavedText(settings, layout), SavedText(wantedSettings, wanted));
  EXPECT_NE(settings.nitka, 0) << "a value not read takes its default, not 0";
  EXPECT_NE(settings.PrCol, 0);
}

// The text of a file without the value `name` in any key.
std::string Without(std::string text, const std::string& name) {
  // The quotes and the equals sign keep a name such as C1 from matching C10. If the last line has
  // no line end, npos + 1 wraps to 0 and the count becomes huge, so erase runs to the end of the
  // text.
  for (std::size_t start; (start = text.find("\"" + name + "\"=")) != std::string::npos;)
    text.erase(start, text.find('\n', start) + 1 - start);
  return text;
}

struct FailedReadCase {
  const char* behaviour;
  const char* failAt;
  friend void PrintTo(const FailedReadCase& c, std::ostream* os) { *os << c.behaviour; }
};

// WithParamInterface adds only the parameter; the fixture already brings the GoogleTest base
// class, and TestWithParam would bring a second one.
class FailedReadTest : public SettingsPersistenceTest,
                       public testing::WithParamInterface<FailedReadCase> {};

// Loads a fully changed file through a store that fails at one name, then compares the result with
// a normal load of the same text without that value.
TEST_P(FailedReadTest, TakesTheDefaultForThatValueAndReadsTheRest) {
  SaveChanged();
  const std::string text = ReadText(Path());
  FileSettingsStore file(Path());
  FailingStore store(file);
  store.failAt = GetParam().failAt;
  EXPECT_FALSE(Load(store));
  // Exactly one message for the whole load, however far it went on after the failure.
  EXPECT_EQ(messages_.messages,
            (std::vector<MessageRecorder::Message>{
                {MessageRecorder::Message::Error, "Ошибка чтения данных из реестра."}}));
  EXPECT_EQ(store.visited.back(), "Printer_Name") << "the load went on to the end";
  ExpectLoadedAsFrom(Without(text, GetParam().failAt), settings_, layout_);
  EXPECT_EQ(ReadText(Path()), text) << "loading never writes";
}

// The ends matter most: a failure at the first value must not stop the load, and one at the last
// must still make it report failure.
INSTANTIATE_TEST_SUITE_P(Cases, FailedReadTest,
                         testing::Values(FailedReadCase{"first value", "LastFileName"},
                                         FailedReadCase{"stitch size", "Krest_mm"},
                                         FailedReadCase{"window position", "FPreview_l"},
                                         FailedReadCase{"toggle", "SB4"},
                                         FailedReadCase{"column width", "C7"},
                                         FailedReadCase{"editor window", "FormRedPalete_h"},
                                         FailedReadCase{"list index", "ComboBoxColors"},
                                         FailedReadCase{"radio button", "RB_02"},
                                         FailedReadCase{"last value", "Printer_Name"}),
                         test::BehaviourName());

TEST_F(SettingsPersistenceTest, IntegerStoredAsTextTakesItsDefault) {
  EXPECT_FALSE(LoadFile(
      "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"
      "\"LastFileName\"=\"/a.bmp\"\n\"KoeffWHCells\"=\"12\"\n\"nitka\"=dword:00000005\n"
      "[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n\"CB_Preview2\"=dword:00000000\n"));
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.Last(), kMsgSettingsReadFailed);
  EXPECT_EQ(settings_.LastFileName, "/a.bmp");
  // Neither the 12 inside the text nor 0 is taken; a value of the wrong type counts as unread and
  // gets its default.
  EXPECT_EQ(settings_.KoeffWHCells, 7);
  EXPECT_EQ(settings_.Krest_mm, 1.852);
  EXPECT_EQ(settings_.nitka, 5) << "read past the bad value";
  EXPECT_EQ(settings_.PrCol, 7) << "missing in a file with a bad value: its default, not 0";
  // A stored 0 is a real value and is kept, unlike a value that could not be read.
  EXPECT_EQ(layout_.Preview.CB_Preview2, 0);
}

// A file broken at the line of one value: that value takes its default and the load reads
// every line it can.
struct BrokenFileCase {
  const char* behaviour;
  const char* brokenAt;  // the value whose line is replaced
  const char* line;      // nothing: the file ends in the middle of that line
  friend void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.behaviour; }
};

class BrokenFileTest : public SettingsPersistenceTest,
                       public testing::WithParamInterface<BrokenFileCase> {};

// Replaces the line of one value up to but not including its line end, so the following lines stay
// separate. If the name is not found the text comes back unchanged, which the test catches by
// comparing the two.
std::string Broken(const BrokenFileCase& c, std::string text) {
  const std::size_t start = text.find(std::string("\"") + c.brokenAt + "\"=");
  if (start == std::string::npos) return text;
  // The nine characters beyond the name are its two quotes, the equals sign and "dword:". The cut
  // therefore removes all the digits of the value and everything after them.
  if (c.line == nullptr)
    text.resize(start + std::string(c.brokenAt).size() + 9);  // "name"=dword
  else
    text.replace(start, text.find('\n', start) - start, c.line);
  return text;
}

// Follows a damaged file through a load, the first save and a second save. The load must leave the
// file alone, the first save must set the damaged text aside before replacing it, and the second
// must not overwrite that copy with sound text.
TEST_P(BrokenFileTest, ReadsEveryOtherValueAndKeepsTheFileBesideItself) {
  SaveChanged();
  const std::string text = Broken(GetParam(), ReadText(Path()));
  // Guards against a case whose name is not in the saved file, which would test an undamaged one.
  ASSERT_NE(text, ReadText(Path()));

  EXPECT_FALSE(LoadFile(text));
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.Last(), kMsgSettingsReadFailed);
  // Parsing and formatting again leaves just the lines the parser accepts. The broken value is
  // then removed by name as well, because a line with the wrong type or length, such as
  // "nitka"="3", parses without complaint and would otherwise stay in.
  ExpectLoadedAsFrom(Without(FormatSettingsFile(ParseSettingsFile(text).keys), GetParam().brokenAt),
                     settings_, layout_);
  EXPECT_EQ(ReadText(Path()), text) << "loading never writes";

  // The save that rewrites the file first keeps it beside itself, whole.
  const ChartSettings loaded = settings_;
  FileSettingsStore store(Path());
  ASSERT_TRUE(SaveSettings(store, loaded, loaded.LastFileName, layout_, messages_));
  // The copy is expected even where each line parses and only the type or length of one value is
  // wrong.
  EXPECT_EQ(ReadText(Path() + ".bad"), text);
  EXPECT_TRUE(ParseSettingsFile(ReadText(Path())).complete);
  // A later save of a sound file leaves the copy alone.
  ASSERT_TRUE(SaveSettings(store, loaded, "/other.bmp", layout_, messages_));
  EXPECT_EQ(ReadText(Path() + ".bad"), text);
}

// Some lines break the format itself, such as two hex digits where a dword needs eight; others are
// well formed but do not suit the value. The unclosed key line also takes along the values below
// it up to the next key, and the truncated case loses everything after the cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    testing::Values(
        BrokenFileCase{"garbage", "KoeffWHCells", "\x01garbage\xff"},
        BrokenFileCase{"wrong type", "nitka", "\"nitka\"=\"3\""},
        BrokenFileCase{"unquoted string", "LastFileName", "\"LastFileName\"=/home/a.bmp"},
        BrokenFileCase{"short hex", "PrCol", "\"PrCol\"=dword:14"},
        BrokenFileCase{"control byte", "OpenDial1", "\"OpenDial1\"=\"/a\x02.bmp\""},
        BrokenFileCase{"truncated line at the end", "FPreview_w", nullptr},
        BrokenFileCase{"unknown type", "ComboBoxColors", "\"ComboBoxColors\"=qword:02"},
        BrokenFileCase{"key with no closing bracket", "CB_Preview2",
                       "[HKEY_CURRENT_USER\\Software\\Kanvista\\Other"},
        BrokenFileCase{"wrong length of raw data", "Krest_mm", "\"Krest_mm\"=hex:58,48"}),
    test::BehaviourName());

// A file the reader cannot read at all: every value takes its default, the message shows
// once, nothing is written by the load, and the first save keeps the file beside itself.
struct UnreadableSettingsCase {
  const char* behaviour;
  // A std::string and not a C string, because the UTF-16 text contains zero bytes that would end
  // it early.
  std::string text;
  friend void PrintTo(const UnreadableSettingsCase& c, std::ostream* os) { *os << c.behaviour; }
};

class UnreadableSettingsFileTest : public SettingsPersistenceTest,
                                   public testing::WithParamInterface<UnreadableSettingsCase> {};

TEST_P(UnreadableSettingsFileTest, GivesEveryDefaultAndKeepsTheFile) {
  const std::string& text = GetParam().text;
  EXPECT_FALSE(LoadFile(text));
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.Last(), kMsgSettingsReadFailed);
  // Equal to a load with no file at all: nothing from the unreadable text may leak into the
  // result.
  ExpectLoadedAsFrom("", settings_, layout_);
  EXPECT_EQ(settings_.nitka, 2);
  EXPECT_EQ(settings_.PrCol, 7);
  EXPECT_EQ(ReadText(Path()), text);

  FileSettingsStore store(Path());
  // The settings being saved are the defaults, so without the copy this save would wipe out the
  // user's file for good.
  ASSERT_TRUE(SaveSettings(store, settings_, "", layout_, messages_));
  EXPECT_EQ(ReadText(Path() + ".bad"), text);
}

// Little-endian UTF-16 with its byte order mark. Adding a zero byte after each character is right
// only for ASCII input.
std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// None of these has a plain REGEDIT4 as its first line. With CR alone the text has no line feed,
// so the header runs together with all that follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSettingsFileTest,
    testing::Values(UnreadableSettingsCase{"empty", ""},
                    UnreadableSettingsCase{
                        "utf 16", Utf16("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kanvista"
                                        "\\Options]\r\n\"nitka\"=dword:00000003\r\n")},
                    UnreadableSettingsCase{
                        "cr only line ends",
                        "REGEDIT4\r\r[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\r"
                        "\"nitka\"=dword:00000003\r"},
                    UnreadableSettingsCase{
                        "registry editor header",
                        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software"
                        "\\Kanvista\\Options]\n\"nitka\"=dword:00000003\n"}),
    test::BehaviourName());

// Loading writes nothing, even where the load would create a key.
TEST_F(SettingsPersistenceTest, LoadingABrokenFileWritesNothing) {
  SaveChanged();
  std::string text = ReadText(Path());
  // The junk line goes in first because its place is found by the key line that is removed next.
  // The result is a file that is both damaged and without the Preview key, which the load will ask
  // for.
  text.insert(text.find("[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]"), "junk\n");
  const std::string preview = "[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n";
  text.erase(text.find(preview), preview.size());
  EXPECT_FALSE(LoadFile(text));
  EXPECT_EQ(ReadText(Path()), text);
  // The copy belongs to the save that replaces the file, so a load alone does not make one.
  EXPECT_FALSE(FileExists(Path() + ".bad"));
}

struct FailedWriteCase {
  const char* behaviour;
  const char* failAt;
  friend void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FailedWriteTest : public SettingsPersistenceTest,
                        public testing::WithParamInterface<FailedWriteCase> {};

// A failed write ends the save at once, but the values written before it are still stored. The
// file must be well formed and hold exactly the values up to the failing one.
TEST_P(FailedWriteTest, StopsTheSaveAndKeepsWhatWasWritten) {
  ChartSettings settings;
  StoredLayout layout;
  ChangeEverything(settings, layout);
  FileSettingsStore file(Path());
  FailingStore store(file);
  store.failAt = GetParam().failAt;
  store.failWritesOnly = true;
  EXPECT_FALSE(SaveSettings(store, settings, "/a.bmp", layout, messages_));
  EXPECT_EQ(messages_.messages,
            (std::vector<MessageRecorder::Message>{
                {MessageRecorder::Message::Error, "Ошибка записи данных в реестр."}}));
  // The failing value is the last one the store was asked for, so the save did not try the rest.
  EXPECT_EQ(store.visited.back(), GetParam().failAt);

  SettingsFileContent content = ParseSettingsFile(ReadText(Path()));
  ASSERT_TRUE(content.complete);
  // The walk relies on AllValues giving the values in the order of the save: the flag drops at the
  // failing name and stays down for those after it.
  bool before = true;
  for (const Stored& value : AllValues()) {
    if (value.name == GetParam().failAt) before = false;
    SettingsKey* key = FindSettingsKey(content.keys, value.key);
    if (before) {
      ASSERT_NE(key, nullptr) << value.key;
      // Before the failure both key and value must exist. After it the key may be absent
      // altogether, which also counts as not written.
      EXPECT_NE(FindSettingsValue(*key, value.name), nullptr) << value.name << " was written";
    } else if (key != nullptr) {
      EXPECT_EQ(FindSettingsValue(*key, value.name), nullptr) << value.name << " was not written";
    }
  }
}

// For the first value the file may hold no values at all and must still parse as complete.
INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteTest,
                         testing::Values(FailedWriteCase{"first value", "PervZap"},
                                         FailedWriteCase{"stitch size", "Krest_mm"},
                                         FailedWriteCase{"preview window", "FPreview_h"},
                                         FailedWriteCase{"file name", "SaveDial2"},
                                         FailedWriteCase{"column width", "C9"},
                                         FailedWriteCase{"list index", "ComboBoxPalete"},
                                         FailedWriteCase{"font name", "Leg_Font_Name"}),
                         test::BehaviourName());

// The printer name is the one value whose write may fail without failing the save, and no message
// is shown. A layout with an empty printer name is saved to a second file and must give the same
// result.
TEST_F(SettingsPersistenceTest, PrinterNameFailsAlone) {
  ChartSettings settings;
  StoredLayout layout;
  ChangeEverything(settings, layout);
  {
    FileSettingsStore file(Path());
    FailingStore store(file);
    store.failAt = "Printer_Name";
    store.failWritesOnly = true;
    EXPECT_TRUE(SaveSettings(store, settings, "/a.bmp", layout, messages_));
    EXPECT_EQ(store.visited.back(), "Printer_Name");
  }
  layout.FormPrint.Printer_Name.clear();  // no printer installed
  FileSettingsStore other(folder_ / "other.reg");
  EXPECT_TRUE(SaveSettings(other, settings, "/a.bmp", layout, messages_));
  EXPECT_TRUE(messages_.Empty());

  for (const std::string& path : {Path(), folder_ / "other.reg"}) {
    SettingsFileContent content = ParseSettingsFile(ReadText(path));
    SettingsKey* print = FindSettingsKey(content.keys, kKeyFormPrint);
    ASSERT_NE(print, nullptr);
    // Leg_Font_Name being the last value shows that no printer name was stored after it, neither a
    // partial nor an empty one.
    EXPECT_EQ(print->values.back().name, "Leg_Font_Name") << path;
  }
}

TEST_F(SettingsPersistenceTest, UnwritableConfigFolderLosesNoData) {
  const std::string configFolder = folder_ / "kanvista";
  ASSERT_EQ(::mkdir(configFolder.c_str(), 0755), 0);
  const std::string path = configFolder + "/settings.reg";
  {
    // A plain save first, so there is an old file whose loss could be noticed.
    ChartSettings settings;
    FileSettingsStore store(path);
    ASSERT_TRUE(SaveSettings(store, settings, "/old.bmp", Designed(), messages_));
  }
  ::chmod(path.c_str(), 0644);
  const std::string old = ReadText(path);
  // Takes away the right to create or rename files in the folder, while the mode of the settings
  // file itself stays as set above.
  ASSERT_EQ(::chmod(configFolder.c_str(), 0555), 0);

  const int status = RunInChild([&] {
    // The superuser writes anywhere; an ordinary user does not.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
    ChartSettings settings;
    StoredLayout layout;
    ChangeEverything(settings, layout);
    FileSettingsStore store(path);
    // The recorder lives in the child, whose memory the parent does not see. The message is
    // therefore checked here and only the exit status crosses over.
    MessageRecorder messages;
    const bool saved = SaveSettings(store, settings, "/new.bmp", layout, messages);
    // 0 stands for the expected outcome: the save failed and said so. A save that succeeds or
    // fails silently gives 1.
    return !saved && messages.Last() == kMsgSettingsWriteFailed ? 0 : 1;
  });
  if (status == 2) GTEST_SKIP() << "cannot drop the superuser's rights here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText(path), old);
}

// Kills a process at random moments while it saves over and over, and checks after each kill that
// the file is entirely one of the two texts being written. This holds only if a save replaces the
// file in one step; writing in place would leave a shortened or mixed file.
TEST_F(SettingsPersistenceTest, KilledSaveNeverLeavesATornFile) {
  ChartSettings settings;
  StoredLayout first = Designed();
  StoredLayout second;
  ChangeEverything(settings, second);
  {
    // The file has to exist before the first round, because a child may be killed before it
    // finishes a single save.
    FileSettingsStore store(Path());
    ASSERT_TRUE(SaveSettings(store, settings, "/first.bmp", first, messages_));
  }
  ChartSettings firstSettings = settings, secondSettings = settings;
  firstSettings.LastFileName = "/first.bmp";
  secondSettings.LastFileName = "/second.bmp";
  // The two complete texts a reader may ever see, produced in separate folders. They differ in
  // file name and layout, so a mix of both would match neither.
  const std::string firstText = SavedText(firstSettings, first);
  const std::string secondText = SavedText(secondSettings, second);
  // The fixed seed repeats the same series of delays in each run, though the exact point of a kill
  // still depends on scheduling.
  std::mt19937 random(20240611);
  // The rounds share one path, so whatever a killed save leaves in the folder is there when the
  // next child starts.
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this branch: its loop has no end, so only the kill stops it and it
    // cannot run on into the rest of the test.
    if (child == 0) {
      FileSettingsStore store(Path());
      MessageRecorder ignored;
      // Even turns write the second text and odd turns the first, so each completed save changes
      // the content and the very first one differs from the file already there.
      for (int i = 0;; ++i)
        SaveSettings(store, settings, i % 2 ? "/first.bmp" : "/second.bmp", i % 2 ? first : second,
                     ignored);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // The parent has waited for the child to end, so nothing writes to the file while it is read.
    const std::string text = ReadText(Path());
    ASSERT_TRUE(text == firstText || text == secondText)
        << "round " << round << ": the file mixes two saves";
    const SettingsFileContent content = ParseSettingsFile(text);
    ASSERT_TRUE(content.complete) << "round " << round << ", bad line " << content.badLine;
    FileSettingsStore store(Path());
    ChartSettings loaded;
    StoredLayout layout;
    MessageRecorder messages;
    // Goes beyond the text comparison: the file must also load without error through a new store,
    // with any remains of the killed save still in the folder.
    ASSERT_TRUE(LoadSettings(store, Screen(), loaded, layout, messages)) << "round " << round;
    EXPECT_TRUE(loaded.LastFileName == "/first.bmp" || loaded.LastFileName == "/second.bmp");
  }
}

}  // namespace
}  // namespace kanvista
