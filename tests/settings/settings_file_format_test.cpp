/*
 * Pins down the text form of the settings, a REGEDIT4 registry export, by formatting keys to text
 * and parsing text back to keys without touching the disk. The formatter is compared with exact
 * text, the two directions are checked against each other, and the parser is then given looser and
 * damaged input. A parse result carries the keys that could be read, a flag for completeness and
 * the number of the first bad line, so damage costs single lines and not the whole file. The
 * exception is a wrong header, after which nothing is read.
 */
#include "settings/settings_file_format.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace kanvista {
namespace {

// These three helpers fill the aggregate in member order: name, type, text, dword, bytes. The
// members that belong to other types stay empty or zero.
SettingsValue Text(const std::string& name, const std::string& text) {
  return {name, SettingsValueType::String, text, 0, {}};
}
SettingsValue Dword(const std::string& name, std::uint32_t dword) {
  return {name, SettingsValueType::Dword, {}, dword, {}};
}
SettingsValue Binary(const std::string& name, std::vector<std::uint8_t> bytes) {
  return {name, SettingsValueType::Binary, {}, 0, std::move(bytes)};
}

TEST(FormatSettingsFileTest, WritesARegistryExport) {
  // The string value is C:\Образы\"роза".bmp once the C++ escapes are resolved, and the second key
  // has no values on purpose.
  const std::vector<SettingsKey> keys = {
      {"Software\\Kanvista\\Options",
       {Text("LastFileName", "C:\\Образы\\\"роза\".bmp"), Dword("KoeffWHCells", 7),
        Binary("Krest_mm", {0x58, 0x48, 0, 0, 0, 0, 0, 0})}},
      {"Software\\Kanvista\\Preview", {}},
  };
  // In the file each backslash and each quote gets a backslash in front, so \" turns into \\\".
  // Cyrillic text passes through unescaped, a dword has eight hex digits, and a blank line
  // precedes each key, even one without values.
  EXPECT_EQ(FormatSettingsFile(keys),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"
            "\"LastFileName\"=\"C:\\\\Образы\\\\\\\"роза\\\".bmp\"\n"
            "\"KoeffWHCells\"=dword:00000007\n"
            "\"Krest_mm\"=hex:58,48,00,00,00,00,00,00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n");
}

TEST(ParseSettingsFileTest, ReadsBackWhatWasWritten) {
  // The values collect what could break the quoting: the first is the five characters \"\\",
  // another mixes LF with CR LF. An empty string and a binary value of no bytes are complete
  // values and must come back as such. The last path has brackets and a trailing space inside, so
  // its end is the final bracket of the line.
  const std::vector<SettingsKey> keys = {
      {"Software\\Kanvista\\Options",
       {Text("quotes and backslashes", "\\\"\\\\\""), Text("line breaks", "a\nb\r\nc"),
        Text("tab and Cyrillic", "\tГамма"), Text("empty", ""), Dword("top bit", 0xFFFFFFF9),
        Binary("no bytes", {}), Binary("one byte", {0xAB})}},
      {"Software\\Kanvista\\Empty", {}},
      {"Software\\Kanvista\\Spaces ]in[ path ", {Dword("x", 1)}},
  };
  const SettingsFileContent content = ParseSettingsFile(FormatSettingsFile(keys));
  // Checked apart from the keys, since skipped bad lines would otherwise show only as a difference
  // in content.
  EXPECT_TRUE(content.complete) << "bad line " << content.badLine;
  EXPECT_EQ(content.keys, keys);
}

// Accepts a byte order mark, mixed CR LF and LF line ends, comments, blank lines, spaces around a
// value, either case in root and type names, and a last line without a line end.
TEST(ParseSettingsFileTest, TakesWhatAHandEditorWrites) {
  const SettingsFileContent content = ParseSettingsFile(
      "\xEF\xBB\xBF"
      "REGEDIT4\r\n"
      "; written by hand\r\n"
      "\r\n"
      "[hkey_current_user\\Software\\Kanvista\\Options]\r\n"
      "  \"nitka\" = DWORD:0000000A  \r\n"
      "\"Krest_mm\"=HEX:58,48,00,00,00,00,00,00\r\n"
      "[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n"
      "\"CB_Preview2\"=dword:00000001\n"
      "[HKEY_CURRENT_USER\\software\\kanvista\\options]\n"
      "\"NITKA\"=dword:00000003\n"
      "\"PrCol\"=dword:00000007");
  ASSERT_TRUE(content.complete) << "bad line " << content.badLine;
  // The Options key comes twice in different case and is merged into its first place and spelling.
  // In the same way the later NITKA replaces the earlier 0x0A with 3 but keeps the name and
  // position of the first nitka.
  const std::vector<SettingsKey> expected = {
      {"Software\\Kanvista\\Options",
       {Dword("nitka", 3), Binary("Krest_mm", {0x58, 0x48, 0, 0, 0, 0, 0, 0}), Dword("PrCol", 7)}},
      {"Software\\Kanvista\\Preview", {Dword("CB_Preview2", 1)}},
  };
  EXPECT_EQ(content.keys, expected);
}

struct BadFileCase {
  const char* behaviour;
  const char* text;
  std::size_t badLine;
  std::size_t keysRead;  // keys read, bad lines skipped
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.behaviour; }
};

class BadSettingsFileTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadSettingsFileTest, ReportsTheFirstBadLine) {
  const BadFileCase& c = GetParam();
  const SettingsFileContent content = ParseSettingsFile(c.text);
  EXPECT_FALSE(content.complete);
  EXPECT_EQ(content.badLine, c.badLine);
  EXPECT_EQ(content.keys.size(), c.keysRead);
}

// A macro because adjacent string literals are joined at compile time, which a named constant
// would not allow.
#define OPTIONS "[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsFileTest,
    testing::Values(
        BadFileCase{"empty file", "", 1, 0},
        BadFileCase{"no header", OPTIONS "\"nitka\"=dword:00000002\n", 1, 0},
        BadFileCase{"other header", "Windows Registry Editor Version 5.00\n", 1, 0},
        BadFileCase{"garbage", "REGEDIT4\n" OPTIONS "\x01\x7f\xfe garbage\n", 3, 1},
        BadFileCase{"value before any key", "REGEDIT4\n\"nitka\"=dword:00000002\n", 2, 0},
        BadFileCase{"key with no closing bracket",
                    "REGEDIT4\n" OPTIONS "[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview\n", 3, 1},
        BadFileCase{"key of another branch", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n", 2, 0},
        BadFileCase{"key path with an empty name",
                    "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\\\Kanvista]\n", 2, 0},
        BadFileCase{"truncated string", "REGEDIT4\n" OPTIONS "\"LastFileName\"=\"/home/an", 3, 1},
        BadFileCase{"truncated dword", "REGEDIT4\n" OPTIONS "\"nitka\"=dword:0000", 3, 1},
        BadFileCase{"truncated raw data", "REGEDIT4\n" OPTIONS "\"Krest_mm\"=hex:58,4", 3, 1},
        BadFileCase{"raw data with a trailing comma",
                    "REGEDIT4\n" OPTIONS "\"Krest_mm\"=hex:58,48,\n", 3, 1},
        BadFileCase{"truncated name", "REGEDIT4\n" OPTIONS "\"nit", 3, 1},
        BadFileCase{"no data", "REGEDIT4\n" OPTIONS "\"nitka\"=\n", 3, 1},
        BadFileCase{"unknown type", "REGEDIT4\n" OPTIONS "\"nitka\"=qword:0000000000000002\n", 3,
                    1},
        BadFileCase{"typed raw data", "REGEDIT4\n" OPTIONS "\"a\"=hex(2):41,00\n", 3, 1},
        BadFileCase{"deletion", "REGEDIT4\n" OPTIONS "\"nitka\"=-\n", 3, 1},
        BadFileCase{"default value", "REGEDIT4\n" OPTIONS "@=\"x\"\n", 3, 1},
        BadFileCase{"empty name", "REGEDIT4\n" OPTIONS "\"\"=\"x\"\n", 3, 1},
        BadFileCase{"unknown escape", "REGEDIT4\n" OPTIONS "\"a\"=\"C:\\tmp\"\n", 3, 1},
        BadFileCase{"text after the string", "REGEDIT4\n" OPTIONS "\"a\"=\"x\" y\n", 3, 1},
        BadFileCase{"control character in a string", "REGEDIT4\n" OPTIONS "\"a\"=\"x\x02y\"\n", 3,
                    1},
        BadFileCase{"later lines are read",
                    "REGEDIT4\n" OPTIONS "junk\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Preview]\n",
                    3, 2},
        BadFileCase{"nothing is read past another header",
                    "REGEDIT5\n" OPTIONS "\"nitka\"=dword:00000002\n", 1, 0}),
    test::BehaviourName());

TEST(ParseSettingsFileTest, ReadsPastBadLines) {
  const SettingsFileContent content = ParseSettingsFile("REGEDIT4\n" OPTIONS
                                                        "\"nitka\"=dword:00000004\n"
                                                        "\"PrCol\"=dword:000\n"
                                                        "\"KoeffWHCells\"=dword:00000009\n"
                                                        "[HKEY_CURRENT_USER\\Software\\Other\n"
                                                        "\"lost\"=dword:00000001\n"
                                                        "[HKEY_CURRENT_USER\\Software\\B]\n"
                                                        "\"b\"=dword:00000002\n");
  EXPECT_FALSE(content.complete);
  EXPECT_EQ(content.badLine, 4u) << "the first bad line";
  ASSERT_EQ(content.keys.size(), 2u);
  // The value after the bad line still belongs to Options, because a bad value line does not end
  // the key.
  EXPECT_EQ(content.keys[0].values,
            (std::vector<SettingsValue>{Dword("nitka", 4), Dword("KoeffWHCells", 9)}));
  EXPECT_EQ(content.keys[1].values, std::vector<SettingsValue>{Dword("b", 2)})
      << "the values under a key line that cannot be read belong to no key";
}

}  // namespace
}  // namespace kanvista
