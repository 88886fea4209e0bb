#include "platform/dbf_key.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/dbf_value.h"

namespace talvera {
namespace {

constexpr size_t kMaxKeyLength = 100;

std::string Normalized(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return out;
}

bool IsFieldName(std::string_view name) {
  if (name.empty() || name.size() > kDbfNameSize || !(name[0] >= 'A' && name[0] <= 'Z')) {
    return false;
  }
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

bool ParseInt(std::string_view text, int* value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "STR(FIELD,W)" or "STR(FIELD,W,D)" already upper case without blanks.
bool ParseStrPart(std::string_view text, KeyPart* part) {
  text.remove_prefix(4);
  text.remove_suffix(1);
  const size_t c1 = text.find(',');
  if (c1 == std::string_view::npos) return false;
  part->field = std::string(text.substr(0, c1));
  std::string_view rest = text.substr(c1 + 1);
  const size_t c2 = rest.find(',');
  if (!ParseInt(rest.substr(0, c2), &part->width)) return false;
  part->decimals = 0;
  if (c2 != std::string_view::npos && !ParseInt(rest.substr(c2 + 1), &part->decimals)) {
    return false;
  }
  return IsFieldName(part->field) && part->width >= 1 && part->width <= kDbfMaxNumericLength &&
         part->decimals >= 0 && (part->decimals == 0 || part->decimals <= part->width - 2);
}

bool ParsePart(std::string_view text, KeyPart* part) {
  if (text.size() > 5 && text.substr(0, 4) == "STR(" && text.back() == ')') {
    return ParseStrPart(text, part);
  }
  part->field = std::string(text);
  part->width = 0;
  part->decimals = 0;
  return IsFieldName(text);
}

// STR(field, width) of a whole number written as digits, the key of every
// section row, without the general number formatting; false for any other
// text (a sign alone, a blank, decimals, more digits than a double keeps
// exactly), which then takes the general way, so the result is always the
// same.
bool IntegerStr(const char* field, int length, int width, char* out) {
  int i = 0;
  while (i < length && field[i] == ' ') ++i;
  const bool negative = i < length && field[i] == '-';
  if (negative) ++i;
  int first = i;
  while (i < length && field[i] >= '0' && field[i] <= '9') ++i;
  const int end = i;
  while (i < length && field[i] == ' ') ++i;
  if (i != length || end == first) return false;
  while (first < end - 1 && field[first] == '0') ++first;
  const int digits = end - first;
  if (digits > 15 || (negative && digits == 1 && field[first] == '0')) return false;
  const int needed = digits + (negative ? 1 : 0);
  if (needed > width) {
    std::memset(out, '*', static_cast<size_t>(width));
    return true;
  }
  std::memset(out, ' ', static_cast<size_t>(width - needed));
  char* p = out + (width - needed);
  if (negative) *p++ = '-';
  std::memcpy(p, field + first, static_cast<size_t>(digits));
  return true;
}

}  // namespace

Status KeyExpression::Parse(std::string_view text, KeyExpression* out) {
  const std::string norm = Normalized(text);
  std::vector<KeyPart> parts;
  size_t start = 0;
  while (start <= norm.size()) {
    size_t plus = norm.find('+', start);
    if (plus == std::string::npos) plus = norm.size();
    KeyPart part;
    if (!ParsePart(std::string_view(norm).substr(start, plus - start), &part)) {
      return Status::InvalidArgument(text, "not a key expression");
    }
    parts.push_back(std::move(part));
    start = plus + 1;
  }
  *out = KeyExpression(std::move(parts));
  return Status::Ok();
}

std::string KeyExpression::Text() const {
  std::string text;
  for (const KeyPart& p : parts_) {
    if (!text.empty()) text += '+';
    if (p.width == 0) {
      text += p.field;
      continue;
    }
    text += "STR(" + p.field + "," + std::to_string(p.width);
    if (p.decimals > 0) text += "," + std::to_string(p.decimals);
    text += ")";
  }
  return text;
}

Status BoundKey::Bind(const KeyExpression& expression, const DbfLayout& layout,
                      std::string_view context, BoundKey* out) {
  BoundKey key;
  key.expression_ = expression;
  const auto& parts = expression.parts();
  if (parts.empty()) return Status::InvalidArgument(context, "empty key expression");
  for (const KeyPart& p : parts) {
    const int number = layout.FieldNumber(p.field);
    if (number == 0) return Status::InvalidArgument(context, "no key field " + p.field);
    const DbfField& f = layout.fields[static_cast<size_t>(number - 1)];
    Part bound{Kind::kRaw, f.offset, f.length, f.length, 0};
    if (p.width > 0) {
      if (f.type != 'N') return Status::InvalidArgument(context, "STR() of non-numeric " + f.name);
      bound = Part{Kind::kStr, f.offset, f.length, p.width, p.decimals};
    } else if (f.type == 'N') {
      if (parts.size() != 1) {
        return Status::InvalidArgument(context, "numeric " + f.name + " needs STR() in a key");
      }
      bound = Part{Kind::kNumber, f.offset, f.length, 8, 0};
      key.numeric_ = true;
    }
    key.length_ += static_cast<size_t>(bound.width);
    key.parts_.push_back(bound);
  }
  if (key.length_ > kMaxKeyLength) return Status::InvalidArgument(context, "key too long");
  *out = std::move(key);
  return Status::Ok();
}

void BoundKey::Extract(const char* record, char* out) const {
  for (const Part& p : parts_) {
    const char* field = record + p.offset;
    if (p.kind == Kind::kRaw) {
      std::memcpy(out, field, static_cast<size_t>(p.length));
    } else if (p.kind == Kind::kStr && p.decimals == 0 &&
               IntegerStr(field, p.length, p.width, out)) {
      // done
    } else {
      double value;
      ParseNumber(std::string_view(field, static_cast<size_t>(p.length)), &value);
      if (p.kind == Kind::kNumber) {
        EncodeNumber(value, out);
      } else if (!FormatNumber(value, p.width, p.decimals, out)) {
        std::memset(out, '*', static_cast<size_t>(p.width));
      }
    }
    out += p.width;
  }
}

void BoundKey::EncodeNumber(double value, char out[8]) {
  uint64_t bits = std::bit_cast<uint64_t>(value + 0.0);
  bits = (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
}

}  // namespace talvera
