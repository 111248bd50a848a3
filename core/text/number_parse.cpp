/*
 * Reads numbers from text and answers unsuitable text with a fallback or an empty optional instead
 * of an error. StrToFloatDef checks the syntax itself while it rebuilds the text, then leaves the
 * conversion to std::from_chars. ReadWholeNumber adds up the digits by hand, and StrToIntDef only
 * puts a fallback on top of it.
 */
#include "core/text/number_parse.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace kanvista {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double StrToFloatDef(std::string_view text, double fallback) {
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  skipBlanks();

  // Rebuilt with a point for std::from_chars, which ignores the process locale.
  std::string number;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') number += '-';
    ++at;
  }
  // Counts the digits on both sides of the comma, so ",5" and "5," pass while a lone comma gives
  // the fallback.
  std::size_t digits = 0;
  // Decimal exponent of the first significant digit, to tell overflow from underflow.
  long long magnitude = 0;
  bool significant = false;
  while (at < text.size() && IsDigit(text[at])) {
    if (text[at] != '0') significant = true;
    // Zeros in front do not count: "120" ends with magnitude 3, and "0,05" with -1.
    if (significant) ++magnitude;
    number += text[at++];
    ++digits;
  }
  if (at < text.size() && text[at] == ',') {
    number += '.';
    ++at;
    while (at < text.size() && IsDigit(text[at])) {
      if (!significant) {
        if (text[at] != '0')
          significant = true;
        else
          --magnitude;
      }
      number += text[at++];
      ++digits;
    }
  }
  if (digits == 0) return fallback;

  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::size_t exponentDigits = 0;
    long long exponent = 0;
    while (at < text.size() && IsDigit(text[at])) {
      // Saturates far beyond any double exponent, so a long run of digits cannot overflow.
      if (exponent < 100000000) exponent = exponent * 10 + (text[at] - '0');
      ++at;
      ++exponentDigits;
    }
    if (exponentDigits == 0) return fallback;
    if (negative) exponent = -exponent;
    magnitude += exponent;
    number += 'e';
    number += std::to_string(exponent);
  }
  skipBlanks();
  if (at != text.size()) return fallback;
  // Zero is settled here whatever its exponent, since magnitude means nothing without a
  // significant digit. The minus sign survives as negative zero.
  if (!significant) return number[0] == '-' ? -0.0 : 0.0;

  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // The error code is the same for both directions: "1E400" has magnitude 401 and gives the
    // fallback, "1E-400" has -399 and gives zero.
    if (magnitude > 0) return fallback;
    return number[0] == '-' ? -0.0 : 0.0;
  }
  if (error != std::errc() || end != number.data() + number.size()) return fallback;
  return value;
}

std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  if (at == text.size()) return std::nullopt;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at])) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // Stopping here keeps a long run of digits from overflowing. The extra 1 lets 2147483648
    // through, which is valid only after a minus sign; the range check below rejects it otherwise.
    if (value > std::numeric_limits<std::int32_t>::max() + 1LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return std::int32_t(value);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  return ReadWholeNumber(text).value_or(fallback);
}

}  // namespace kanvista
