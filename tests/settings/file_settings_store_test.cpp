/*
 * Drives the file-backed settings store through real files in temporary folders and checks both
 * what its reads return and what text ends up on disk. A typical test opens a key, reads or writes
 * values and closes the key, since closing is the step that saves and reports a failed save.
 * Between BeginChanges and EndChanges that save is put off until the end. Damaged files are
 * prepared by writing the settings text directly, and failures that alter the rights or limits of
 * a process are arranged in a child process.
 */
#include "settings/file_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "core/base/atomic_file.h"
#include "settings_test_support.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using test::ReadText;
using test::RunInChild;
using test::TempFolder;
using test::WriteText;

// Relative to the user's branch: in the file the same key stands under HKEY_CURRENT_USER, so tests
// that write the text by hand put that root in front.
constexpr const char* kOptions = "Software\\Kanvista\\Options";

TEST(FileSettingsStoreTest, KeepsEveryTypeAcrossStores) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  {
    // This store goes out of scope before the second one opens the path, so the reads below depend
    // on what reached the file.
    FileSettingsStore store(path);
    ASSERT_TRUE(store.OpenKey(kOptions, true));
    EXPECT_TRUE(store.WriteString("LastFileName", "/home/anna/роза \"1\".bmp"));
    EXPECT_TRUE(store.WriteInteger("C3", -7));
    EXPECT_TRUE(store.WriteBool("ImageStr", true));
    EXPECT_TRUE(store.WriteBool("RB_02", false));
    EXPECT_TRUE(store.WriteFixed4("Krest_mm", 1.852));
    EXPECT_TRUE(store.CloseKey());
  }
  FileSettingsStore store(path);
  ASSERT_TRUE(store.OpenKey(kOptions, false));
  std::string text;
  std::int32_t integer = 0;
  bool on = false;
  // The two flags start at the opposite of the stored values, so a read that reports success
  // without filling its argument is caught.
  bool off = true;
  double number = 0;
  EXPECT_TRUE(store.ReadString("LastFileName", text));
  EXPECT_TRUE(store.ReadInteger("C3", integer));
  EXPECT_TRUE(store.ReadBool("ImageStr", on));
  EXPECT_TRUE(store.ReadBool("RB_02", off));
  EXPECT_TRUE(store.ReadFixed4("Krest_mm", number));
  EXPECT_EQ(text, "/home/anna/роза \"1\".bmp");
  EXPECT_EQ(integer, -7);
  EXPECT_TRUE(on);
  EXPECT_FALSE(off);
  // Exact comparison works here: 18520 and 10000 are both exact doubles, and their quotient rounds
  // to the same double as the literal 1.852.
  EXPECT_EQ(number, 1.852);
  EXPECT_EQ(store.ValueExists("Krest_mm"), ValuePresence::Present);
  // Value names match without regard to case.
  EXPECT_EQ(store.ValueExists("krest_MM"), ValuePresence::Present);
  EXPECT_EQ(store.ValueExists("Missing"), ValuePresence::Missing);

  const std::string file = ReadText(path);
  // 1.852 is kept as 18520, which is 0x4858, in eight bytes with the lowest first: 58, 48, then
  // six zeros.
  EXPECT_NE(file.find("\"Krest_mm\"=hex:58,48,00,00,00,00,00,00\n"), std::string::npos) << file;
  // A negative integer is stored as its 32-bit two's complement, so -7 becomes fffffff9.
  EXPECT_NE(file.find("\"C3\"=dword:fffffff9\n"), std::string::npos) << file;
}

struct Fixed4Case {
  const char* behaviour;
  double written;
  std::int64_t stored;  // the number x 10000 in the file
  // GoogleTest finds this by argument-dependent lookup and prints the text in place of the raw
  // bytes of the struct.
  friend void PrintTo(const Fixed4Case& c, std::ostream* os) { *os << c.behaviour; }
};

class Fixed4Test : public testing::TestWithParam<Fixed4Case> {};

// Checks the encoder alone first and then the same number through a store, so a failure shows
// whether the rounding or the storing is at fault.
TEST_P(Fixed4Test, KeepsFourDecimalsRoundedHalfToEven) {
  const Fixed4Case& c = GetParam();
  const auto bytes = EncodeFixed4(c.written);
  ASSERT_TRUE(bytes);
  std::uint64_t bits = 0;
  // Each byte is widened before the shift because a promoted 8-bit value is only an int, too
  // narrow for shifts of up to 56. Gathering in an unsigned number keeps the top byte of negative
  // values out of a sign bit until the final cast.
  for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t((*bytes)[i]) << (8 * i);
  EXPECT_EQ(std::int64_t(bits), c.stored);

  TempFolder folder;
  FileSettingsStore store(folder / "settings.reg");
  ASSERT_TRUE(store.OpenKey(kOptions, true));
  ASSERT_TRUE(store.WriteFixed4("Krest_mm", c.written));
  ASSERT_TRUE(store.CloseKey());
  ASSERT_TRUE(store.OpenKey(kOptions, false));
  double read = 0;
  ASSERT_TRUE(store.ReadFixed4("Krest_mm", read));
  // The expected number comes from the stored count, not from what was written: 100.0 / 54 is
  // 1.85185..., is stored as 18519 and reads back as 1.8519.
  EXPECT_EQ(read, double(c.stored) / 10000);
}

// The halves tell rounding modes apart: 312.5 goes down to 312 and 937.5 up to 938, while rounding
// halves away from zero would give 313 and -313. The case 100.0 / 54 gives 18518.5185..., which is
// no half and simply rounds up to 18519.
INSTANTIATE_TEST_SUITE_P(Cases, Fixed4Test,
                         // Binary fractions make exact halves: 0.03125 x 10000 is 312.5.
                         testing::Values(Fixed4Case{"four decimals are exact", 1.852, 18520},
                                         Fixed4Case{"more decimals round", 100.0 / 54, 18519},
                                         Fixed4Case{"half rounds down to even", 0.03125, 312},
                                         Fixed4Case{"half rounds up to even", 0.09375, 938},
                                         Fixed4Case{"negative half rounds to even", -0.03125, -312},
                                         Fixed4Case{"largest calibrated stitch", 5.0, 50000}),
                         test::BehaviourName());

// The limit is the signed 64-bit range, about 9.22e18 after scaling: 1e16 becomes 1e20 and does
// not fit, while -1e14 becomes -1e18 and does.
TEST(Fixed4Test, RefusesNumbersWithoutAFixed4Form) {
  EXPECT_FALSE(EncodeFixed4(NAN));
  EXPECT_FALSE(EncodeFixed4(INFINITY));
  EXPECT_FALSE(EncodeFixed4(1e16));
  EXPECT_TRUE(EncodeFixed4(-1e14));
}

struct WrongTypeCase {
  const char* behaviour;
  const char* line;  // the stored value "v"
  // Returns true when the store misbehaved: the read succeeded or, in the cases that look at it,
  // the caller's variable was changed.
  bool (*read)(SettingsStore&);
  friend void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WrongTypeTest : public testing::TestWithParam<WrongTypeCase> {};

TEST_P(WrongTypeTest, ReadOfAnotherTypeFails) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  // The text is written directly because each case needs a stored type or length that does not
  // match the call that reads it.
  WriteText(path, std::string("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n") +
                      GetParam().line + "\n");
  FileSettingsStore store(path);
  ASSERT_TRUE(store.OpenKey(kOptions, false));
  // Presence does not depend on the type, so a value can be Present and still fail to read.
  EXPECT_EQ(store.ValueExists("v"), ValuePresence::Present);
  EXPECT_FALSE(GetParam().read(store));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongTypeTest,
    testing::Values(WrongTypeCase{"string read as integer", "\"v\"=\"7\"",
                                  [](SettingsStore& s) {
                                    // The start value differs from the stored 7, so a failed read
                                    // that still converted the text would show.
                                    std::int32_t v = 5;
                                    return s.ReadInteger("v", v) || v != 5;
                                  }},
                    WrongTypeCase{"string read as Boolean", "\"v\"=\"1\"",
                                  [](SettingsStore& s) {
                                    // The text "1" is not taken for true; a Boolean has to be
                                    // stored as a dword.
                                    bool v = false;
                                    return s.ReadBool("v", v);
                                  }},
                    WrongTypeCase{"integer read as string", "\"v\"=dword:00000007",
                                  [](SettingsStore& s) {
                                    std::string v = "kept";
                                    return s.ReadString("v", v) || v != "kept";
                                  }},
                    WrongTypeCase{"integer read as fixed-4", "\"v\"=dword:00000007",
                                  [](SettingsStore& s) {
                                    double v = 0;
                                    return s.ReadFixed4("v", v);
                                  }},
                    WrongTypeCase{"raw data read as integer", "\"v\"=hex:07,00,00,00",
                                  [](SettingsStore& s) {
                                    // These four bytes are what a dword of 7 looks like with the
                                    // lowest byte first, yet the stored type decides, not the
                                    // size.
                                    std::int32_t v = 0;
                                    return s.ReadInteger("v", v);
                                  }},
                    WrongTypeCase{"seven bytes read as fixed-4", "\"v\"=hex:58,48,00,00,00,00,00",
                                  [](SettingsStore& s) {
                                    // One byte short of the eight that a fixed-4 number takes; the
                                    // gap is not filled with a zero.
                                    double v = 0;
                                    return s.ReadFixed4("v", v);
                                  }},
                    WrongTypeCase{"nine bytes read as fixed-4",
                                  "\"v\"=hex:58,48,00,00,00,00,00,00,00",
                                  [](SettingsStore& s) {
                                    // The first eight bytes are a valid 1.852, but a longer value
                                    // is refused instead of being cut.
                                    double v = 0;
                                    return s.ReadFixed4("v", v);
                                  }}),
    test::BehaviourName());

TEST(FileSettingsStoreTest, AnyNonZeroIntegerReadsAsTrue) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  // Only the top bit is set, so a test of the lowest bit, or of "greater than zero" on the signed
  // number, would wrongly give false.
  WriteText(path,
            "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n\"v\"=dword:80000000\n");
  FileSettingsStore store(path);
  ASSERT_TRUE(store.OpenKey(kOptions, false));
  bool value = false;
  EXPECT_TRUE(store.ReadBool("v", value));
  EXPECT_TRUE(value);
}

TEST(FileSettingsStoreTest, MissingKeyIsCreatedOnlyWhenAsked) {
  TempFolder folder;
  // Neither folder on this path exists yet, so the save further down also has to create both.
  const std::string path = folder / "config/kanvista/settings.reg";
  FileSettingsStore store(path);

  // Opening a key that is not there succeeds even without permission to create it. The key then
  // acts as empty for reads and refuses writes, and closing it leaves no file behind.
  ASSERT_TRUE(store.OpenKey(kOptions, false));
  EXPECT_EQ(store.ValueExists("nitka"), ValuePresence::Missing);
  std::int32_t value = 0;
  EXPECT_FALSE(store.ReadInteger("nitka", value));
  EXPECT_FALSE(store.WriteInteger("nitka", 2)) << "a key that does not exist takes no values";
  EXPECT_TRUE(store.CloseKey());
  EXPECT_FALSE(FileExists(path));

  // Creating a key is a change in itself: closing it saves the key line although it holds no
  // values.
  ASSERT_TRUE(store.OpenKey("Software\\Kanvista\\Preview", true));
  EXPECT_TRUE(store.CloseKey());
  EXPECT_EQ(ReadText(path), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n");
  // The word struct is needed because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(::stat((folder / "config").c_str(), &info), 0);
  // The mask drops the file type bits from the mode; the created folder is open to its owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Both stores exist from the start, so each must take in the current file before saving. If the
// first store saved only what it knew from its earlier turn, its second save would drop
// Software\B.
TEST(FileSettingsStoreTest, KeepsWhatAnotherStoreWroteMeanwhile) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  FileSettingsStore first(path);
  FileSettingsStore second(path);
  ASSERT_TRUE(first.OpenKey("Software\\A", true));
  ASSERT_TRUE(first.WriteInteger("a", 1));
  ASSERT_TRUE(first.CloseKey());
  ASSERT_TRUE(second.OpenKey("Software\\B", true));
  ASSERT_TRUE(second.WriteInteger("b", 2));
  ASSERT_TRUE(second.CloseKey());
  ASSERT_TRUE(first.OpenKey("Software\\A", true));
  ASSERT_TRUE(first.WriteInteger("c", 3));
  ASSERT_TRUE(first.CloseKey());

  const SettingsFileContent content = ParseSettingsFile(ReadText(path));
  ASSERT_EQ(content.keys.size(), 2u);
  // The values a and c, written by the same store in two separate turns.
  EXPECT_EQ(content.keys[0].values.size(), 2u);
  EXPECT_EQ(content.keys[1].path, "Software\\B");
}

TEST(FileSettingsStoreTest, BrokenFileAnswersForEveryLineItCouldRead) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  const std::string text =
      "REGEDIT4\n"
      "[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"
      "\"nitka\"=dword:00000004\n"
      "garbage\n"
      "\"PrCol\"=dword:00000009\n";
  WriteText(path, text);
  FileSettingsStore store(path);
  ASSERT_TRUE(store.OpenKey(kOptions, false));
  std::int32_t value = 0;
  EXPECT_EQ(store.ValueExists("nitka"), ValuePresence::Present);
  EXPECT_TRUE(store.ReadInteger("nitka", value));
  EXPECT_EQ(value, 4);
  EXPECT_EQ(store.ValueExists("PrCol"), ValuePresence::Present);
  EXPECT_TRUE(store.ReadInteger("PrCol", value));
  EXPECT_EQ(value, 9);
  EXPECT_EQ(store.ValueExists("KoeffWHCells"), ValuePresence::Unknown)
      << "a value not found might lie on the bad line";
  // A key that was not found is just as uncertain, since its own line may be the bad one.
  ASSERT_TRUE(store.OpenKey("Software\\Kanvista\\Preview", false));
  EXPECT_EQ(store.ValueExists("CB_Preview2"), ValuePresence::Unknown);
  EXPECT_TRUE(store.CloseKey());
  // Opening for reading and closing again makes no change, so the damaged text stays byte for
  // byte.
  EXPECT_EQ(ReadText(path), text);
  EXPECT_FALSE(FileExists(path + ".bad")) << "nothing was rewritten";
}

// One change of the store is one write of the whole file; what others wrote before it began
// is kept.
TEST(FileSettingsStoreTest, ChangesOfSeveralKeysAreWrittenOnce) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  FileSettingsStore store(path);
  ASSERT_TRUE(store.BeginChanges());
  ASSERT_TRUE(store.OpenKey(kOptions, true));
  ASSERT_TRUE(store.WriteInteger("nitka", 3));
  // Moving on to another key inside a change does not save the first one either.
  ASSERT_TRUE(store.OpenKey("Software\\Kanvista\\Preview", true));
  ASSERT_TRUE(store.WriteInteger("CB_Preview2", 1));
  // Outside a change this call would write the file; here it succeeds and leaves the writing to
  // EndChanges.
  ASSERT_TRUE(store.CloseKey());
  EXPECT_FALSE(FileExists(path)) << "nothing is written before the change ends";
  ASSERT_TRUE(store.EndChanges());
  const SettingsFileContent content = ParseSettingsFile(ReadText(path));
  ASSERT_EQ(content.keys.size(), 2u);
  EXPECT_EQ(content.keys[0].values.size(), 1u);
  EXPECT_EQ(content.keys[1].values.size(), 1u);
}

struct UnreadableCase {
  const char* behaviour;
  void (*make)(const std::string& path);
  friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.behaviour; }
};

class UnreadableFileTest : public testing::TestWithParam<UnreadableCase> {};

// Creating the key is allowed here and must still fail, because going on would replace content the
// store never saw. Values are Unknown rather than Missing, and closing succeeds because there is
// nothing to save.
TEST_P(UnreadableFileTest, OpeningAKeyFailsAndNothingIsWritten) {
  TempFolder folder;
  const std::string path = folder / "settings.reg";
  GetParam().make(path);
  FileSettingsStore store(path);
  EXPECT_FALSE(store.OpenKey(kOptions, true));
  EXPECT_EQ(store.ValueExists("nitka"), ValuePresence::Unknown);
  EXPECT_FALSE(store.WriteInteger("nitka", 2));
  EXPECT_TRUE(store.CloseKey());
}

// Both obstacles hold for the superuser too, whom a file without read permission would not stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    testing::Values(UnreadableCase{"folder in its place",
                                   [](const std::string& path) { ::mkdir(path.c_str(), 0755); }},
                    UnreadableCase{"larger than any settings file",
                                   [](const std::string& path) {
                                     // Nine bytes over the limit, the length of the header line.
                                     // The filler is one long comment line, so only the size can
                                     // be the reason for refusal.
                                     WriteText(path, "REGEDIT4\n" +
                                                         std::string(kMaxSettingsFileBytes, ';'));
                                   }}),
    test::BehaviourName());

TEST(FileSettingsStoreTest, RefusesTextTheFileCannotHold) {
  TempFolder folder;
  FileSettingsStore store(folder / "settings.reg");
  ASSERT_TRUE(store.OpenKey(kOptions, true));
  // The explicit length keeps the zero byte inside the string; built from the literal alone it
  // would end after the "a".
  EXPECT_FALSE(store.WriteString("LastFileName", std::string("a\0b", 3)));
  EXPECT_FALSE(store.WriteString("LastFileName", "bell\a"));
  EXPECT_FALSE(store.WriteInteger("", 1));
  // Line breaks are the exception among control characters, because the format has escapes for
  // them.
  EXPECT_TRUE(store.WriteString("LastFileName", "two\nlines"));
  // Two backslashes in a row leave an empty name in the middle of the path.
  EXPECT_FALSE(store.OpenKey("Software\\\\Kanvista", true));
  EXPECT_FALSE(store.OpenKey("", true));
}

// How a save can fail below the store: each leaves the previous file as it was.
struct WriteFailureCase {
  const char* behaviour;
  // Runs in a child process, before the save; false when the failure cannot be arranged.
  bool (*arrange)(const std::string& folder);
  friend void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WriteFailureTest : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailureTest, ClosingTheKeyFailsAndTheOldFileStays) {
  TempFolder folder;
  const std::string configFolder = folder / "kanvista";
  ASSERT_EQ(::mkdir(configFolder.c_str(), 0755), 0);
  const std::string path = configFolder + "/settings.reg";
  const std::string old =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"
      "\"nitka\"=dword:00000003\n";
  WriteText(path, old);
  ::chmod(path.c_str(), 0644);

  // Dropped rights, resource limits and ignored signals would stay with the test process, so they
  // are confined to a child. Its exit status is the only answer: 0 saved, 1 close failed, 2 not
  // arranged, 3 failed before the close.
  const int status = RunInChild([&] {
    if (!GetParam().arrange(configFolder)) return 2;
    FileSettingsStore store(path);
    // The old file has 79 bytes, so a short value could still fit under the 100 bytes the disk
    // full case allows; 500 characters cannot.
    if (!store.OpenKey(kOptions, true) || !store.WriteString("LastFileName", std::string(500, 'x')))
      return 3;
    return store.CloseKey() ? 0 : 1;
  });
  if (status == 2) GTEST_SKIP() << "the failure cannot be arranged here";
  EXPECT_EQ(status, 1) << "3: failed too early, 0: the save succeeded";
  EXPECT_EQ(ReadText(path), old);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFailureTest,
                         testing::Values(WriteFailureCase{"folder without write permission",
                                                          [](const std::string& folder) {
                                                            // The mode is changed while the process still has
                                                            // its rights. The group goes before the user, since
                                                            // after setuid the process may no longer change its
                                                            // group.
                                                            if (::chmod(folder.c_str(), 0555) != 0)
                                                              return false;
                                                            // The superuser writes anywhere; an
                                                            // ordinary user does not.
                                                            if (::geteuid() == 0 &&
                                                                (::setgid(65534) != 0 ||
                                                                 ::setuid(65534) != 0))
                                                              return false;
                                                            return true;
                                                          }},
                                         WriteFailureCase{"disk full",
                                                          [](const std::string&) {
                                                            ::signal(SIGXFSZ, SIG_IGN);
                                                            // Files may not grow past 100 bytes. With SIGXFSZ
                                                            // ignored, a write beyond that returns an error
                                                            // instead of killing the process, so the store can
                                                            // report it.
                                                            const rlimit limit{100, 100};
                                                            return ::setrlimit(RLIMIT_FSIZE,
                                                                               &limit) == 0;
                                                          }}),
                         test::BehaviourName());

TEST(FileSettingsStoreTest, ConfigFolderThatIsAFileFailsTheSave) {
  TempFolder folder;
  WriteText(folder / "kanvista", "not a folder");
  FileSettingsStore store(folder / "kanvista/settings.reg");
  // The blocked folder does not show yet: opening and writing succeed, and only the save in
  // CloseKey fails.
  ASSERT_TRUE(store.OpenKey(kOptions, true));
  ASSERT_TRUE(store.WriteInteger("nitka", 2));
  EXPECT_FALSE(store.CloseKey());
  EXPECT_EQ(ReadText(folder / "kanvista"), "not a folder");
}

TEST(DefaultSettingsFilePathTest, FollowsTheConfigFolderOfTheUser) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointers that getenv returned.
  const std::string config = savedConfig ? savedConfig : "";
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";

  ::setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  ::setenv("HOME", "/home/anna", 1);
  EXPECT_EQ(DefaultSettingsFilePath(), "/tmp/config/kanvista/settings.reg");
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  // A relative XDG_CONFIG_HOME is ignored as if it were unset, and the path falls back to .config
  // in the home folder.
  EXPECT_EQ(DefaultSettingsFilePath(), "/home/anna/.config/kanvista/settings.reg");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsFilePath(), "/home/anna/.config/kanvista/settings.reg");

  // The variable is unset at this point, so it needs putting back only if it had a value before.
  if (savedConfig) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace kanvista
