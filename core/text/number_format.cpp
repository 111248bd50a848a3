#include "core/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kanvista {
namespace {

std::string ExponentText(double value, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", precision > 1 ? precision - 1 : 0, value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

}  // namespace

std::string FormatFixedExact(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  if (precision < 1) precision = 1;
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  // The shortest text that reads back as the same double is the decimal value the program
  // computed (0.15, not 0.1499999999999999944...), so its digits are the ones rounded.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                     std::chars_format::scientific);
  const std::string_view shortest(buffer, std::size_t(written.ptr - buffer));
  const std::size_t exponentAt = shortest.find('e');
  int exponent = 0;
  std::from_chars(shortest.data() + exponentAt + (shortest[exponentAt + 1] == '+' ? 2 : 1),
                  shortest.data() + shortest.size(), exponent);
  std::string mantissa(shortest.substr(0, exponentAt));
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  // mantissa is d.ddd x 10^exponent: lay it out as integer digits and fraction digits.
  std::string integerDigits;
  std::string fraction;
  if (exponent >= 0) {
    while (mantissa.size() < std::size_t(exponent) + 1) mantissa.push_back('0');
    integerDigits = mantissa.substr(0, std::size_t(exponent) + 1);
    fraction = mantissa.substr(std::size_t(exponent) + 1);
  } else {
    fraction = std::string(std::size_t(-exponent - 1), '0') + mantissa;
  }
  std::size_t leading = 0;
  while (leading < integerDigits.size() && integerDigits[leading] == '0') ++leading;
  integerDigits.erase(0, leading);
  if (int(integerDigits.size()) > precision) return ExponentText(value, precision);

  std::string digits = integerDigits + fraction;
  std::size_t pointAt = integerDigits.size();
  std::size_t firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) firstSignificant = pointAt;
  const std::size_t keep =
      std::min(pointAt + std::size_t(decimals), firstSignificant + std::size_t(precision));

  std::string kept = digits.substr(0, keep);
  if (keep < digits.size() && digits[keep] >= '5') {
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[std::size_t(i)] == '9') kept[std::size_t(i--)] = '0';
    if (i >= 0) {
      ++kept[std::size_t(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++pointAt;
      if (int(pointAt) > precision) return ExponentText(value, precision);
    }
  }
  while (kept.size() < pointAt + std::size_t(decimals)) kept.push_back('0');

  std::string result = pointAt == 0 ? "0" : kept.substr(0, pointAt);
  if (decimals > 0) {
    result.push_back(',');
    result.append(kept, pointAt, std::size_t(decimals));
  }
  const bool isZero = kept.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !isZero) result.insert(result.begin(), '-');
  return result;
}

namespace {

constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The common case without the digit string: the value times 10^decimals, rounded to an
// integer. Only a product close to a half, or a value the significant digits cut short,
// needs the digits.
bool FormatFixedFast(double value, int precision, int decimals, std::string& text) {
  if (decimals > 9 || precision < decimals) return false;
  const double magnitude = std::fabs(value);
  const int integerDigitsAllowed = precision - decimals;
  if (integerDigitsAllowed <= 15 && !(magnitude < kPowersOf10[integerDigitsAllowed])) return false;
  const double scaled = magnitude * kPowersOf10[decimals];
  if (!(scaled < 1099511627776.0)) return false;  // 2^40
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // The product is within about 2^-52 of the shortest decimal text times 10^decimals; so
  // a fraction this far from the half is on the same side of it as that text.
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-48 + 0x1p-60) return false;
  const std::uint64_t rounded = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
  if (precision <= 15 && !(double(rounded) < kPowersOf10[precision])) return false;

  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, rounded).ptr;
  std::string all(digits, end);
  if (all.size() < std::size_t(decimals) + 1)
    all.insert(0, std::size_t(decimals) + 1 - all.size(), '0');
  text.clear();
  if (value < 0 && rounded != 0) text.push_back('-');
  const std::size_t pointAt = all.size() - std::size_t(decimals);
  text.append(all, 0, pointAt);
  if (decimals > 0) {
    text.push_back(',');
    text.append(all, pointAt, std::string::npos);
  }
  return true;
}

}  // namespace

std::string FormatFixed(double value, int precision, int decimals) {
  if (!std::isfinite(value) || precision < 1 || decimals < 0)
    return FormatFixedExact(value, precision, decimals);
  std::string text;
  if (FormatFixedFast(value, precision, decimals, text)) return text;
  return FormatFixedExact(value, precision, decimals);
}

std::string TrimZeros(const std::string& text) {
  if (text.find_first_of("Ee") != std::string::npos) return text;
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  std::size_t end = text.size();
  while (end > comma + 1 && text[end - 1] == '0') --end;
  if (end == comma + 1) end = comma;
  return text.substr(0, end);
}

}  // namespace kanvista
