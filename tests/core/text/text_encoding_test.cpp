/*
 * Checks the conversions between UTF-8, code page 1251 and UTF-16, and the UTF-8 checks beside
 * them. The converters that can fail return a bool and write the text to their last argument, so
 * the tests assert success before they compare the output. Cp1251ToUtf8 returns its text directly,
 * as every byte has a counterpart that leads back to it.
 */
#include "core/text/text_encoding.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace kanvista {
namespace {

TEST(Cp1251Test, EveryByteSurvivesARoundTrip) {
  std::string all;
  // Zero is included, and so is 0x98, to which the code page assigns no character; both have to
  // come back unchanged.
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  std::string back;
  ASSERT_TRUE(Utf8ToCp1251(Cp1251ToUtf8(all), back));
  EXPECT_EQ(back, all);
}

TEST(Cp1251Test, CyrillicAndPunctuationSitWhereTheCodePageHasThem) {
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9\x88\x96"), "АяЁё№€–");
  std::string bytes;
  ASSERT_TRUE(Utf8ToCp1251("Белый, св.", bytes));
  EXPECT_EQ(bytes, "\xC1\xE5\xEB\xFB\xE9, \xF1\xE2.");
}

struct UnencodableCase {
  const char* behaviour;
  const char* utf8;
  friend void PrintTo(const UnencodableCase& c, std::ostream* os) { *os << c.behaviour; }
};

class Cp1251RefusalTest : public testing::TestWithParam<UnencodableCase> {};

TEST_P(Cp1251RefusalTest, RefusesWhatTheCodePageCannotWrite) {
  std::string bytes;
  EXPECT_FALSE(Utf8ToCp1251(GetParam().utf8, bytes));
}

// There are two reasons for refusal: the first three texts are well-formed but have characters
// outside the code page, while the last is a lead byte without its continuation.
INSTANTIATE_TEST_SUITE_P(Cases, Cp1251RefusalTest,
                         testing::Values(UnencodableCase{"latin a with diaeresis", "K\xC3\xA4se"},
                                         UnencodableCase{"chinese", "\xE7\xBA\xBF"},
                                         UnencodableCase{"emoji", "\xF0\x9F\xA7\xB5"},
                                         UnencodableCase{"broken utf8", "\xD0"}),
                         test::BehaviourName());

TEST(Utf16Test, DecodesBothByteOrdersAndSurrogatePairs) {
  std::string text;
  // "Ж" U+0416 and U+1F9F5 as the pair D83E DDF5.
  ASSERT_TRUE(Utf16ToUtf8(std::string("\x16\x04\x3E\xD8\xF5\xDD", 6), false, text));
  EXPECT_EQ(text, "Ж\xF0\x9F\xA7\xB5");
  ASSERT_TRUE(Utf16ToUtf8(std::string("\x04\x16\xD8\x3E\xDD\xF5", 6), true, text));
  EXPECT_EQ(text, "Ж\xF0\x9F\xA7\xB5");
}

TEST(Utf16Test, RefusesBrokenText) {
  std::string text;
  // The length is passed because the text has a zero byte, at which a plain C string would end,
  // leaving one byte instead of three.
  EXPECT_FALSE(Utf16ToUtf8(std::string("\x41\x00\x42", 3), false, text)) << "odd byte count";
  EXPECT_FALSE(Utf16ToUtf8(std::string("\x3E\xD8\x41\x00", 4), false, text)) << "lone high";
  EXPECT_FALSE(Utf16ToUtf8(std::string("\xF5\xDD", 2), false, text)) << "lone low";
  EXPECT_FALSE(Utf16ToUtf8(std::string("\x3E\xD8", 2), false, text)) << "high at the end";
}

struct Utf8Case {
  const char* behaviour;
  std::string bytes;
  bool valid;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.behaviour; }
};

class Utf8ValidityTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, AcceptsOnlyWellFormedText) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// The refused sequences look complete but break a rule: C0 80 spells 0 in two bytes where one is
// enough, ED A0 80 gives the surrogate D800, and F4 90 80 80 gives 0x110000, one past the last
// code point.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ValidityTest,
                         testing::Values(Utf8Case{"ascii and cyrillic", "abc Бирюзовый", true},
                                         Utf8Case{"four byte character", "\xF0\x9F\xA7\xB5", true},
                                         Utf8Case{"overlong nul", "\xC0\x80", false},
                                         Utf8Case{"overlong three bytes", "\xE0\x80\xAF", false},
                                         Utf8Case{"encoded surrogate", "\xED\xA0\x80", false},
                                         Utf8Case{"past the last code point", "\xF4\x90\x80\x80",
                                                  false},
                                         Utf8Case{"cut short", "ab\xD0", false},
                                         Utf8Case{"stray continuation byte", "\x80", false}),
                         test::BehaviourName());

TEST(Utf8LengthTest, CountsCharactersNotBytes) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("Ж"), 1u);
  // Five bytes, but two characters: the letter takes one and the emoji four.
  EXPECT_EQ(Utf8Length("a\xF0\x9F\xA7\xB5"), 2u);
}

}  // namespace
}  // namespace kanvista
