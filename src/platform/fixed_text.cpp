#include "platform/fixed_text.h"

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

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view TrimRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string_view Columns(std::string_view row, size_t first, size_t width) {
  const size_t at = first - 1;
  return at < row.size() ? row.substr(at, width) : std::string_view();
}

std::string Cut(std::string_view row, Cols c) {
  return PadRight(Columns(row, static_cast<size_t>(c.first), static_cast<size_t>(c.width)),
                  static_cast<size_t>(c.width));
}

double NumberIn(std::string_view row, Cols c) {
  return NumberInText(Columns(row, static_cast<size_t>(c.first), static_cast<size_t>(c.width)));
}

void Put(std::string& row, Cols c, std::string_view text) {
  const size_t at = static_cast<size_t>(c.first - 1);
  const size_t width = static_cast<size_t>(c.width);
  if (row.size() < at + width) row.resize(at + width, ' ');
  row.replace(at, width, PadRight(text, width));
}

double NumberInText(std::string_view text) { return Read(text, true); }

double DigitsInText(std::string_view text) { return Read(text, false); }

}  // namespace talvera
