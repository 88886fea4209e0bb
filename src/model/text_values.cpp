#include "model/text_values.h"

#include <cctype>

namespace talvera {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double Read(std::string_view text, bool decimals) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  double scale = 0;  // 0 before the decimal point
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10;
      }
    } else if (c == '.' && decimals && scale == 0) {
      scale = 0.1;
    } else {
      break;
    }
  }
  return negative ? -value : value;
}

}  // namespace

double NumberInText(std::string_view text) { return Read(text, true); }

double DigitsInText(std::string_view text) { return Read(text, false); }

Date DateInText(std::string_view text) {
  if (text.size() < 8) return Date();
  for (const size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[i])) return Date();
  }
  if (text[2] != '-' || text[5] != '-') return Date();
  const auto two = [&text](size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  const int yy = two(6);
  const int year = yy >= 20 ? 1900 + yy : 2000 + yy;
  Date d;
  if (!Date::TryFromYmd(year, two(3), two(0), &d)) return Date();
  return d;
}

}  // namespace talvera
