/*
 * Checks how numbers become text with a decimal comma. FormatFixed takes a limit of significant
 * digits and a count of decimals, rounds halves away from zero and changes to exponent notation
 * when the whole part has more digits than the limit. TrimZeros shortens such a text afterwards. A
 * last test compares FormatFixed with FormatFixedExact over many values.
 */
#include "core/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>

#include "support/case_name.h"

namespace kanvista {
namespace {

struct FixedCase {
  const char* behaviour;
  double value;
  int precision;
  int decimals;
  const char* text;
  // GoogleTest finds this through argument-dependent lookup and prints the behaviour in place of
  // the struct's bytes.
  friend void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, WritesTheRoundedValueWithADecimalComma) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals), c.text) << c.behaviour;
}

// The double nearest 2.675 lies slightly below it, so rounding the stored value directly would
// give 2,67; the expected 2,68 goes by the decimal number. The significant digits count as well:
// 1234567.89 keeps 8 of them, 1234567.9, and zeros fill the remaining decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTest,
    testing::Values(FixedCase{"one decimal", 18.8, 8, 1, "18,8"},
                    FixedCase{"pads with zeros", 2, 8, 3, "2,000"},
                    FixedCase{"half rounds away from zero", 0.125, 8, 2, "0,13"},
                    FixedCase{"negative half rounds away from zero", -0.125, 8, 2, "-0,13"},
                    FixedCase{"a decimal half stored below rounds away", 2.675, 8, 2, "2,68"},
                    FixedCase{"a tenth's half stored below rounds up", 0.15, 8, 1, "0,2"},
                    FixedCase{"a tenth's half stored above rounds up", 0.05, 8, 1, "0,1"},
                    FixedCase{"a share of 3 in 2000 is a half", 3 * 100.0 / 2000, 8, 1, "0,2"},
                    FixedCase{"a hundredth's half stored below", 1.005, 8, 2, "1,01"},
                    FixedCase{"just below a half rounds down", 0.1499999, 8, 1, "0,1"},
                    FixedCase{"carry adds a digit", 9.96, 8, 1, "10,0"},
                    FixedCase{"tiny value is zero without sign", -0.001, 8, 2, "0,00"},
                    FixedCase{"significant digits limit the decimals", 1234567.89, 8, 3,
                              "1234567,900"},
                    FixedCase{"precision 5 for averages", 87.65432, 5, 1, "87,7"},
                    FixedCase{"zero decimals", 12.5, 8, 0, "13"}),
    test::BehaviourName());

TEST(FormatFixedTest, LongIntegerPartsUseExponentNotation) {
  EXPECT_NE(FormatFixed(123456789.0, 8, 1).find('E'), std::string::npos);
  EXPECT_NE(FormatFixed(123456.0, 5, 1).find('E'), std::string::npos);
  // Five digits still fit a precision of 5; the six of 123456 above do not.
  EXPECT_EQ(FormatFixed(99999.0, 5, 1), "99999,0");
}

// Zeros go only from the end of a fraction: those of "100" belong to the number, and those before
// an exponent are not at the end.
TEST(TrimZerosTest, DropsTrailingZerosAndABareComma) {
  EXPECT_EQ(TrimZeros("12,500"), "12,5");
  EXPECT_EQ(TrimZeros("10,0"), "10");
  EXPECT_EQ(TrimZeros("0,00"), "0");
  EXPECT_EQ(TrimZeros("100,000"), "100");
  EXPECT_EQ(TrimZeros("100"), "100");
  EXPECT_EQ(TrimZeros("1,20E+008"), "1,20E+008");
}

// FormatFixed takes a quicker road than the digit string where that gives the same
// text; the two must agree everywhere, above all next to rounding halves.
TEST(FormatFixedTest, AgreesWithTheFullExpansionAcrossMagnitudesAndHalves) {
  // A fixed seed repeats the same values on each run with a given standard library.
  std::mt19937_64 random(7);
  std::vector<double> values = {0,          -0.0,       0.5,   1.5,  2.5,
                                0.045,      1.005,      2.675, 1e-9, 99999999.5,
                                9999999.95, 12345678.9, 0.125, 1e15, 4503599627370497.0};
  // Steps of a thousandth meet the halves of two decimals, such as 0.015; the next loop adds
  // halves alone, such as 0.025 for k = 2.
  for (int k = 0; k <= 10000; ++k) values.push_back(k / 1000.0);
  for (int k = 0; k <= 2000; ++k) values.push_back((k + 0.5) / 100.0);
  for (int i = 0; i < 3000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(1, 10)(random);
    const int exponent = std::uniform_int_distribution<int>(-8, 12)(random);
    values.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
  }
  const std::pair<int, int> formats[] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {5, 1}, {3, 2}, {1, 0}};
  // The first mismatch ends the test; 17 digits are enough to identify the double that caused it.
  for (const double value : values)
    for (const auto& [precision, decimals] : formats)
      ASSERT_EQ(FormatFixed(value, precision, decimals),
                FormatFixedExact(value, precision, decimals))
          << std::setprecision(17) << value << " " << precision << " " << decimals;
}

}  // namespace
}  // namespace kanvista
