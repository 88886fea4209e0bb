#include "platform/dbf_value.h"

#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace talvera {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsBlankByte(char c) { return c == ' ' || c == '\0'; }

// Leading and trailing blank bytes (spaces and the NUL padding of some
// writers) removed.
std::string_view TrimBlankBytes(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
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
  const double rounded = Round(value, decimals);
  const std::string digits = FixedDigits(rounded, decimals);
  const size_t len = digits.size() + (rounded < 0 ? 1 : 0);
  if (len > static_cast<size_t>(width)) return false;
  char* p = out + (static_cast<size_t>(width) - len);
  std::memset(out, ' ', static_cast<size_t>(width) - len);
  if (rounded < 0) *p++ = '-';
  std::memcpy(p, digits.data(), digits.size());
  return true;
}

NumberText ParseNumber(std::string_view text, double* value) {
  *value = 0;
  const std::string_view t = TrimBlankBytes(text);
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
  const std::string_view t = TrimBlankBytes(text);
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
