// Loads and saves that fail: bad values, broken files, failing writes, killed saves.
#include "settings/settings_persistence.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "settings/file_settings_store.h"
#include "settings_persistence_fixture.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using namespace test;

void ExpectLoadedUpTo(const std::string& failedAt, const ChartSettings& settings,
                      const StoredLayout& layout) {
  TempFolder folder;
  const auto save = [&](const std::string& name, const ChartSettings& s, const StoredLayout& l) {
    FileSettingsStore store(folder / name);
    MessageRecorder ignored;
    SaveSettings(store, s, s.LastFileName, l, ignored);
    return ParseSettingsFile(ReadText(folder / name));
  };
  ChartSettings changedSettings;
  StoredLayout changed;
  ChangeEverything(changedSettings, changed);
  changedSettings.LastFileName = "/home/anna/роза.bmp";
  SettingsFileContent wanted = save("changed.reg", changedSettings, changed);
  SettingsFileContent kept = save("kept.reg", ChartSettings(), Designed());
  SettingsFileContent got = save("got.reg", settings, layout);

  bool before = true;
  for (const Stored& value : AllValues()) {
    if (value.name == failedAt) before = false;
    if (value.name == "PervZap" || (value.name == "Printer_Name" && before)) continue;
    const auto find = [&](SettingsFileContent& content) {
      SettingsKey* key = FindSettingsKey(content.keys, value.key);
      SettingsValue* found = key ? FindSettingsValue(*key, value.name) : nullptr;
      return found ? *found : SettingsValue{};
    };
    EXPECT_EQ(find(got), before ? find(wanted) : find(kept))
        << value.name << (before ? " should have been read" : " should not have been read");
  }
}

struct FailedReadCase {
  const char* behaviour;
  const char* failAt;
  friend void PrintTo(const FailedReadCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FailedReadTest : public SettingsPersistenceTest,
                       public testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedReadTest, StopsTheLoadAtThatValue) {
  SaveChanged();
  FileSettingsStore file(Path());
  FailingStore store(file);
  store.failAt = GetParam().failAt;
  EXPECT_FALSE(Load(store));
  EXPECT_EQ(messages_.messages,
            (std::vector<MessageRecorder::Message>{
                {MessageRecorder::Message::Error, "Ошибка чтения данных из реестра."}}));
  EXPECT_EQ(store.visited.back(), GetParam().failAt);
  ExpectLoadedUpTo(GetParam().failAt, settings_, layout_);
}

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

TEST_F(SettingsPersistenceTest, IntegerStoredAsTextStopsTheLoad) {
  EXPECT_FALSE(LoadFile(
      "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"
      "\"LastFileName\"=\"/a.bmp\"\n\"KoeffWHCells\"=\"7\"\n\"nitka\"=dword:00000005\n"
      "[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n\"CB_Preview2\"=dword:00000000\n"));
  EXPECT_EQ(messages_.Last(), kMsgSettingsReadFailed);
  EXPECT_EQ(settings_.LastFileName, "/a.bmp");
  EXPECT_EQ(settings_.KoeffWHCells, 7);
  EXPECT_EQ(settings_.Krest_mm, 1.852);
  EXPECT_EQ(settings_.nitka, 0);
  EXPECT_EQ(settings_.PrCol, 0);
  EXPECT_TRUE(layout_ == Designed());
}

// A file broken at the line of one value: the load stops at that value.
struct BrokenFileCase {
  const char* behaviour;
  const char* brokenAt;  // the value whose line is replaced
  const char* line;      // nothing: the file ends in the middle of that line
  const char* failsAt;   // the first value the load cannot read
  friend void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.behaviour; }
};

class BrokenFileTest : public SettingsPersistenceTest,
                       public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenFileTest, GivesTheReadErrorAtTheFirstBadValue) {
  const BrokenFileCase& c = GetParam();
  SaveChanged();
  std::string text = ReadText(Path());
  const std::size_t start = text.find(std::string("\"") + c.brokenAt + "\"=");
  ASSERT_NE(start, std::string::npos);
  if (c.line == nullptr)
    text.resize(start + std::string("\"FPreview_w\"=dword:0").size());
  else
    text.replace(start, text.find('\n', start) - start, c.line);

  EXPECT_FALSE(LoadFile(text));
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.Last(), kMsgSettingsReadFailed);
  ExpectLoadedUpTo(c.failsAt, settings_, layout_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    testing::Values(BrokenFileCase{"garbage", "KoeffWHCells", "\x01garbage\xff", "KoeffWHCells"},
                    BrokenFileCase{"truncated line at the end", "FPreview_w", nullptr,
                                   "FPreview_w"},
                    BrokenFileCase{"unknown type", "ComboBoxColors", "\"ComboBoxColors\"=qword:02",
                                   "ComboBoxColors"},
                    BrokenFileCase{"key with no closing bracket", "CB_Preview2",
                                   "[HKEY_CURRENT_USER\\Software\\Kanvista\\Other", "CB_Preview2"},
                    BrokenFileCase{"wrong length of raw data", "Krest_mm", "\"Krest_mm\"=hex:58,48",
                                   "Krest_mm"}),
    test::BehaviourName());

struct FailedWriteCase {
  const char* behaviour;
  const char* failAt;
  friend void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FailedWriteTest : public SettingsPersistenceTest,
                        public testing::WithParamInterface<FailedWriteCase> {};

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
  EXPECT_EQ(store.visited.back(), GetParam().failAt);

  SettingsFileContent content = ParseSettingsFile(ReadText(Path()));
  ASSERT_TRUE(content.complete);
  bool before = true;
  for (const Stored& value : AllValues()) {
    if (value.name == GetParam().failAt) before = false;
    SettingsKey* key = FindSettingsKey(content.keys, value.key);
    if (before) {
      ASSERT_NE(key, nullptr) << value.key;
      EXPECT_NE(FindSettingsValue(*key, value.name), nullptr) << value.name << " was written";
    } else if (key != nullptr) {
      EXPECT_EQ(FindSettingsValue(*key, value.name), nullptr) << value.name << " was not written";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteTest,
                         testing::Values(FailedWriteCase{"first value", "PervZap"},
                                         FailedWriteCase{"stitch size", "Krest_mm"},
                                         FailedWriteCase{"preview window", "FPreview_h"},
                                         FailedWriteCase{"file name", "SaveDial2"},
                                         FailedWriteCase{"column width", "C9"},
                                         FailedWriteCase{"list index", "ComboBoxPalete"},
                                         FailedWriteCase{"font name", "Leg_Font_Name"}),
                         test::BehaviourName());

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
    EXPECT_EQ(print->values.back().name, "Leg_Font_Name") << path;
  }
}

TEST_F(SettingsPersistenceTest, UnwritableConfigFolderLosesNoData) {
  const std::string configFolder = folder_ / "kanvista";
  ASSERT_EQ(::mkdir(configFolder.c_str(), 0755), 0);
  const std::string path = configFolder + "/settings.reg";
  {
    ChartSettings settings;
    FileSettingsStore store(path);
    ASSERT_TRUE(SaveSettings(store, settings, "/old.bmp", Designed(), messages_));
  }
  ::chmod(path.c_str(), 0644);
  const std::string old = ReadText(path);
  ASSERT_EQ(::chmod(configFolder.c_str(), 0555), 0);

  const int status = RunInChild([&] {
    // The superuser writes anywhere; an ordinary user does not.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
    ChartSettings settings;
    StoredLayout layout;
    ChangeEverything(settings, layout);
    FileSettingsStore store(path);
    MessageRecorder messages;
    const bool saved = SaveSettings(store, settings, "/new.bmp", layout, messages);
    return !saved && messages.Last() == kMsgSettingsWriteFailed ? 0 : 1;
  });
  if (status == 2) GTEST_SKIP() << "cannot drop the superuser's rights here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText(path), old);
}

TEST_F(SettingsPersistenceTest, KilledSaveNeverLeavesATornFile) {
  ChartSettings settings;
  StoredLayout first = Designed();
  StoredLayout second;
  ChangeEverything(settings, second);
  {
    FileSettingsStore store(Path());
    ASSERT_TRUE(SaveSettings(store, settings, "/first.bmp", first, messages_));
  }
  std::mt19937 random(20240611);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileSettingsStore store(Path());
      MessageRecorder ignored;
      for (int i = 0;; ++i)
        SaveSettings(store, settings, i % 2 ? "/first.bmp" : "/second.bmp", i % 2 ? first : second,
                     ignored);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const SettingsFileContent content = ParseSettingsFile(ReadText(Path()));
    ASSERT_TRUE(content.complete) << "round " << round << ", bad line " << content.badLine;
    FileSettingsStore store(Path());
    ChartSettings loaded;
    StoredLayout layout;
    MessageRecorder messages;
    ASSERT_TRUE(LoadSettings(store, Screen(), loaded, layout, messages)) << "round " << round;
    EXPECT_TRUE(loaded.LastFileName == "/first.bmp" || loaded.LastFileName == "/second.bmp");
  }
}

}  // namespace
}  // namespace kanvista
