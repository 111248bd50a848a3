/*
 * Checks how typed text is read as a number, and what is refused. StrToFloatDef and StrToIntDef
 * return the caller's fallback when the text as a whole is not a number, whereas ReadWholeNumber
 * returns an empty optional. The fractional reader is the more lenient one: it skips surrounding
 * blanks and takes a plus sign and an exponent, which the tables below pin down case by case.
 */
#include "core/text/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/case_name.h"

namespace kanvista {
namespace {

// Also a number that could be typed, so no case in the table reads a valid -1; the minus sign is
// tried with -0,99 instead.
constexpr double kFallback = -1;

struct FloatCase {
  const char* behaviour;
  const char* text;
  double value;
  friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.behaviour; }
};

class StrToFloatDefTest : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatDefTest, ReadsNumbersWithADecimalComma) {
  const FloatCase& c = GetParam();
  EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, kFallback), c.value) << c.text;
}

// One digit on either side of the comma is enough, so "3," and ",5" are numbers and "," is not.
// The two ends of the range differ: an overflowing exponent gives the fallback, while a value too
// small for a double becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToFloatDefTest,
    testing::Values(
        FloatCase{"comma separates the fraction", "1,88", 1.88},
        FloatCase{"point is no separator", "1.88", kFallback},
        FloatCase{"surrounding blanks are skipped", "  1,88  ", 1.88},
        FloatCase{"tab is no blank", "\t1,88", kFallback}, FloatCase{"whole number", "5", 5},
        FloatCase{"plus sign", "+2,5", 2.5}, FloatCase{"minus sign", "-0,99", -0.99},
        FloatCase{"sign alone", "-", kFallback}, FloatCase{"empty text", "", kFallback},
        FloatCase{"blanks only", "   ", kFallback},
        FloatCase{"blank after the sign", "- 1", kFallback}, FloatCase{"trailing comma", "3,", 3},
        FloatCase{"leading comma", ",5", 0.5}, FloatCase{"comma alone", ",", kFallback},
        FloatCase{"second comma", "1,2,3", kFallback},
        FloatCase{"grouping blank", "1 000", kFallback}, FloatCase{"exponent", "1,5E2", 150},
        FloatCase{"lower-case negative exponent", "25e-1", 2.5},
        FloatCase{"exponent without digits", "1E", kFallback},
        FloatCase{"exponent sign without digits", "1e+", kFallback},
        FloatCase{"letters after the number", "1,5mm", kFallback},
        FloatCase{"overflow", "1E400", kFallback},
        FloatCase{"overflow with a long exponent", "9E99999999999999999999", kFallback},
        FloatCase{"underflow is zero", "1E-400", 0},
        FloatCase{"hexadecimal is not read", "0x10", kFallback}),
    test::BehaviourName());

struct WholeCase {
  const char* behaviour;
  const char* text;
  std::int32_t value;
  friend void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.behaviour; }
};

class StrToIntDefTest : public testing::TestWithParam<WholeCase> {};

TEST_P(StrToIntDefTest, ReadsPlainDecimalDigits) {
  const WholeCase& c = GetParam();
  EXPECT_EQ(StrToIntDef(c.text, -1), c.value) << c.text;
}

// The smallest value is written as a subtraction because the minus sign is applied after the
// literal, and 2147483648 does not fit a 32-bit int. One past the largest value gives the fallback
// instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIntDefTest,
    testing::Values(WholeCase{"digits", "54", 54}, WholeCase{"minus sign", "-5", -5},
                    WholeCase{"leading zeros", "007", 7}, WholeCase{"empty", "", -1},
                    WholeCase{"minus alone", "-", -1}, WholeCase{"plus sign", "+5", -1},
                    WholeCase{"blank", " 5", -1}, WholeCase{"fraction", "1,5", -1},
                    WholeCase{"largest", "2147483647", 2147483647},
                    WholeCase{"smallest", "-2147483648", -2147483647 - 1},
                    WholeCase{"past the range", "2147483648", -1},
                    WholeCase{"far past the range", "99999999999999999999", -1}),
    test::BehaviourName());

// With a fallback of -1 these two texts would give the same result; the optional keeps them apart.
TEST(ReadWholeNumberTest, TellsMinusOneFromText) {
  EXPECT_EQ(ReadWholeNumber("-1"), -1);
  EXPECT_EQ(ReadWholeNumber("abc"), std::nullopt);
}

}  // namespace
}  // namespace kanvista
