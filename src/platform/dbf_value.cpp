#include "platform/dbf_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace talvera {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsBlankByte(char c) { return c == ' ' || c == '\0'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

// Digits of |value| rounded half away from zero to `decimals` decimals, in
// `digits` (integer part then decimals, no point); returns their count.
int RoundedDigits(double magnitude, int decimals, char* digits) {
  char shortest[400];
  const auto r =
      std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::fixed);
  const std::string_view s(shortest, static_cast<size_t>(r.ptr - shortest));
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  int n = 1;  // digits[0] is room for a carry
  digits[0] = '0';
  for (char c : whole) digits[n++] = c;
  for (int i = 0; i < decimals; ++i)
    digits[n++] = i < static_cast<int>(frac.size()) ? frac[i] : '0';
  if (static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5') {
    int i = n - 1;
    while (digits[i] == '9') digits[i--] = '0';
    ++digits[i];
  }
  return n;
}

// The fast path of formatting: when |value| * 10^decimals is an integer k
// below 1e14 and k / 10^decimals gives back the same double, that decimal is
// the value's exact short form (a double this small has no other decimal
// with so few places), so its digits are k's.  Returns the digit count as
// RoundedDigits does, or 0 when the slow path is needed.
int ExactScaledDigits(double magnitude, int decimals, char* digits) {
  if (decimals > 15) return 0;
  const double scaled = magnitude * kPowersOfTen[decimals];
  if (!(scaled < 1e14) || scaled != std::floor(scaled)) return 0;
  const uint64_t k = static_cast<uint64_t>(scaled);
  if (static_cast<double>(k) / kPowersOfTen[decimals] != magnitude) return 0;
  char reversed[24];
  int n = 0;
  for (uint64_t rest = k; rest != 0 || n <= decimals; rest /= 10) {
    reversed[n++] = static_cast<char>('0' + rest % 10);
  }
  digits[0] = '0';  // room for a carry, as RoundedDigits leaves it
  for (int i = 0; i < n; ++i) digits[1 + i] = reversed[n - 1 - i];
  return n + 1;
}

// The fast path of number parsing: plain decimal text of at most 15
// significant digits converts exactly by one division.
bool ParsePlainDecimal(std::string_view t, double* value) {
  size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '-' || t[0] == '+') ++i;
  uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  bool seen_point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      if (mantissa == 0 && c == '0' && !seen_point) continue;  // leading zero
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (seen_point) ++decimals;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      return false;
    }
  }
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

bool HasDigit(std::string_view t) {
  for (char c : t) {
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

Status FieldError(std::string_view context, const DbfField& field, const std::string& what) {
  return Status::InvalidArgument(context, "field " + field.name + ": " + what);
}

Status EncodeText(const DbfField& field, std::string_view text, std::string_view context,
                  char* out) {
  const size_t width = static_cast<size_t>(field.length);
  if (text.size() > width && text.find_first_not_of(' ', width) != std::string_view::npos) {
    return FieldError(context, field,
                      "text of " + std::to_string(text.size()) + " characters does not fit " +
                          std::to_string(width));
  }
  const size_t n = text.size() < width ? text.size() : width;
  std::memcpy(out, text.data(), n);
  std::memset(out + n, ' ', width - n);
  return Status::Ok();
}

}  // namespace

bool FormatNumber(double value, int width, int decimals, char* out) {
  if (!std::isfinite(value) || width < 1 || decimals < 0 || std::fabs(value) >= 1e20) return false;
  char digits[400];
  int n = ExactScaledDigits(std::fabs(value), decimals, digits);
  if (n == 0) n = RoundedDigits(std::fabs(value), decimals, digits);
  const int whole_end = n - decimals;
  int first = 0;
  while (first < whole_end - 1 && digits[first] == '0') ++first;
  bool zero = true;
  for (int i = first; i < n; ++i) zero = zero && digits[i] == '0';
  char text[420];
  int len = 0;
  if (value < 0 && !zero) text[len++] = '-';
  for (int i = first; i < whole_end; ++i) text[len++] = digits[i];
  if (decimals > 0) {
    text[len++] = '.';
    for (int i = whole_end; i < n; ++i) text[len++] = digits[i];
  }
  if (len > width) return false;
  std::memset(out, ' ', static_cast<size_t>(width - len));
  std::memcpy(out + (width - len), text, static_cast<size_t>(len));
  return true;
}

std::string Str(double value, int width, int decimals) {
  if (width < 1) return "";
  std::string text(static_cast<size_t>(width), '*');
  FormatNumber(value, width, decimals, text.data());
  return text;
}

NumberText ParseNumber(std::string_view text, double* value) {
  *value = 0;
  const std::string_view t = Trim(text);
  if (t.empty()) return NumberText::kBlank;
  double parsed = 0;
  if (!HasDigit(t)) return NumberText::kInvalid;
  if (!ParsePlainDecimal(t, &parsed)) {
    std::string_view rest = t[0] == '+' ? t.substr(1) : t;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), parsed);
    if (r.ec != std::errc() || r.ptr != rest.data() + rest.size() || !std::isfinite(parsed)) {
      return NumberText::kInvalid;
    }
  }
  *value = parsed + 0.0;  // no negative zero
  return NumberText::kNumber;
}

void FormatDate(Date date, char out[8]) {
  if (date.blank()) {
    std::memset(out, ' ', 8);
    return;
  }
  int y, m, d;
  date.ToYmd(&y, &m, &d);
  const int parts[3] = {y, m, d};
  const int widths[3] = {4, 2, 2};
  char* p = out;
  for (int k = 0; k < 3; ++k) {
    int v = parts[k];
    for (int i = widths[k] - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    p += widths[k];
  }
}

Date ParseDate(std::string_view text, bool* valid) {
  if (valid != nullptr) *valid = true;
  const std::string_view t = Trim(text);
  if (t.empty() || t.find_first_not_of('0') == std::string_view::npos) return Date{};
  int parts[3] = {0, 0, 0};
  const size_t widths[3] = {4, 2, 2};
  bool digits = t.size() == 8;
  size_t pos = 0;
  for (int k = 0; k < 3 && digits; ++k) {
    for (size_t i = 0; i < widths[k]; ++i, ++pos) {
      const char c = t[pos];
      if (c < '0' || c > '9') digits = false;
      parts[k] = parts[k] * 10 + (c - '0');
    }
  }
  Date date;
  if (!digits || !Date::TryFromYmd(parts[0], parts[1], parts[2], &date)) {
    if (valid != nullptr) *valid = false;
    return Date{};
  }
  return date;
}

Status EncodeValue(const DbfField& field, const DbfValue& value, std::string_view context,
                   char* out) {
  using Kind = DbfValue::Kind;
  switch (field.type) {
    case 'C':
      if (value.kind() != Kind::kText) break;
      return EncodeText(field, value.text(), context, out);
    case 'N':
      if (value.kind() != Kind::kNumber) break;
      if (!FormatNumber(value.number(), field.length, field.decimals, out)) {
        return FieldError(context, field,
                          "value " + Str(value.number(), 24, field.decimals) + " does not fit N(" +
                              std::to_string(field.length) + "," + std::to_string(field.decimals) +
                              ")");
      }
      return Status::Ok();
    case 'D':
      if (value.kind() != Kind::kDate) break;
      FormatDate(value.date(), out);
      return Status::Ok();
    case 'L':
      if (value.kind() != Kind::kLogical) break;
      out[0] = value.logical() ? 'T' : 'F';
      return Status::Ok();
    default:
      return FieldError(context, field,
                        std::string("fields of type ") + field.type + " cannot be written");
  }
  return FieldError(context, field, std::string("value of the wrong kind for type ") + field.type);
}

std::string_view DbfRecordView::Text(int field) const {
  if (bytes_ == nullptr || field < 1 || field > static_cast<int>(layout_->fields.size())) {
    return {};
  }
  const DbfField& f = layout_->fields[static_cast<size_t>(field - 1)];
  return std::string_view(bytes_ + f.offset, static_cast<size_t>(f.length));
}

double DbfRecordView::Number(int field) const {
  double value;
  ReadNumber(field, &value);
  return value;
}

NumberText DbfRecordView::ReadNumber(int field, double* value) const {
  return ParseNumber(Text(field), value);
}

bool DbfRecordView::Logical(int field) const {
  const std::string_view t = Text(field);
  return !t.empty() && ParseLogical(t[0]);
}

}  // namespace talvera
