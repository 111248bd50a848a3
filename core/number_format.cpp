/*
 * Turns numbers into text with a decimal comma, limited both in significant digits and in
 * decimals. FormatFixed rounds the digit string itself and falls back to an exponent when the
 * integer part has more digits than precision allows.
 */
#include "number_format.h"

#include <cmath>
#include <cstdio>

namespace kanvista {
namespace {

// One digit stands before the point, so precision - 1 follow it: 12345 with precision 3 gives
// 1,23E+04.
std::string ExponentText(double value, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", precision > 1 ? precision - 1 : 0, value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

}  // namespace

std::string FormatFixed(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  if (precision < 1) precision = 1;
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;

  // glibc prints the exact binary value, so rounding the digit string rounds the true value.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.40f", std::fabs(value));
  std::string text = buffer;
  const std::size_t point = text.find('.');
  std::string integerDigits = text.substr(0, point);
  const std::string fraction = text.substr(point + 1);
  std::size_t leading = 0;
  while (leading < integerDigits.size() && integerDigits[leading] == '0') ++leading;
  integerDigits.erase(0, leading);
  if (int(integerDigits.size()) > precision) return ExponentText(value, precision);

  std::string digits = integerDigits + fraction;
  std::size_t pointAt = integerDigits.size();
  std::size_t firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) firstSignificant = pointAt;
  // The stricter limit wins. For 0.012345 with precision 2 and 4 decimals, keep is min(4, 1 + 2) =
  // 3, which leaves 012, padded below to 0,0120.
  const std::size_t keep =
      std::min(pointAt + std::size_t(decimals), firstSignificant + std::size_t(precision));

  std::string kept = digits.substr(0, keep);
  if (keep < digits.size() && digits[keep] >= '5') {
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[std::size_t(i)] == '9') kept[std::size_t(i--)] = '0';
    if (i >= 0) {
      ++kept[std::size_t(i)];
    } else {
      // The carry ran through every kept digit: 9.96 with one decimal goes from 99 to 00 to 100,
      // and the point moves to give 10,0.
      kept.insert(kept.begin(), '1');
      ++pointAt;
      if (int(pointAt) > precision) return ExponentText(value, precision);
    }
  }
  while (kept.size() < pointAt + std::size_t(decimals)) kept.push_back('0');

  std::string result = pointAt == 0 ? "0" : kept.substr(0, pointAt);
  if (decimals > 0) result += "," + kept.substr(pointAt, std::size_t(decimals));
  // A negative value that rounds to zero loses its sign: -0.004 with two decimals gives 0,00.
  const bool isZero = kept.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !isZero) result.insert(result.begin(), '-');
  return result;
}

// Trims only after a comma, so 2,50 becomes 2,5 and 3,00 becomes 3, while 100 stays.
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
