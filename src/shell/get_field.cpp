#include "shell/get_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/codepage.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

constexpr std::string_view kDateTemplate = "99-99-99";
constexpr std::string_view kBlankDate = "  -  -  ";

bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

// Template of a numeric field without one: ten digits, two decimals for
// non-integer variables.
std::string DefaultNumberTemplate(FieldRef::Kind kind) {
  return kind == FieldRef::Kind::kInteger ? "9999999999" : "9999999999.99";
}

}  // namespace

GetField::GetField(int row, int col, FieldRef var, std::string mask, Condition when,
                   Condition valid, Attr unselected, Attr enhanced)
    : row_(row),
      col_(col),
      var_(std::move(var)),
      mask_(std::move(mask)),
      upper_all_(PictureUpperCasesAll(mask_)),
      when_(std::move(when)),
      valid_(std::move(valid)),
      unselected_(unselected),
      enhanced_(enhanced) {
  const std::string_view tmpl = PictureTemplate(mask_);
  switch (var_.kind()) {
    case FieldRef::Kind::kDate:
      tmpl_ = std::string(kDateTemplate);
      break;
    case FieldRef::Kind::kNumber:
    case FieldRef::Kind::kInteger: {
      tmpl_ = tmpl.empty() ? DefaultNumberTemplate(var_.kind()) : std::string(tmpl);
      const size_t point = tmpl_.find('.');
      for (size_t i = 0; i < tmpl_.size(); ++i) {
        if (tmpl_[i] != '9' && tmpl_[i] != '#') continue;
        (point == std::string::npos || i < point ? int_digits_ : decimals_)++;
      }
      break;
    }
    case FieldRef::Kind::kText:
      tmpl_ = std::string(tmpl);
      break;
  }
  width_ = tmpl_.empty() ? static_cast<int>(var_.text().size()) : static_cast<int>(tmpl_.size());
  width_ = std::max(width_, 1);
  Load();
}

// ---------------------------------------------------------------------------
// Showing.

std::string GetField::RestText() const {
  std::string text;
  switch (var_.kind()) {
    case FieldRef::Kind::kDate:
      text = Dtoc(var_.date());
      break;
    case FieldRef::Kind::kNumber:
    case FieldRef::Kind::kInteger:
      text = Transform(var_.number(), tmpl_);
      break;
    case FieldRef::Kind::kText:
      text = mask_.empty() ? var_.text() : TransformText(var_.text(), mask_);
      break;
  }
  text.resize(width_, ' ');
  return text;
}

std::string GetField::EditText() const {
  if (!var_.numeric()) return buffer_;
  if (!typing_) return RestText();
  std::string shown = (negative_ ? "-" : "") + typed_;
  if (static_cast<int>(shown.size()) > width_) shown = shown.substr(shown.size() - width_);
  return std::string(width_ - shown.size(), ' ') + shown;
}

void GetField::Draw(Screen& screen, bool active) const {
  screen.Put(row_, col_, active ? EditText() : RestText(), active ? enhanced_ : unselected_);
  if (!active) return;
  const int offset = var_.numeric() ? width_ - 1 : std::min(pos_, width_ - 1);
  screen.SetCursor(row_, col_ + offset);
}

// ---------------------------------------------------------------------------
// Text and date editing.

void GetField::Load() {
  changed_ = false;
  typing_ = false;
  negative_ = false;
  typed_.clear();
  if (var_.kind() == FieldRef::Kind::kDate) {
    buffer_ = Dtoc(var_.date());
  } else if (var_.kind() == FieldRef::Kind::kText) {
    buffer_ = RestText();
  }
  buffer_.resize(width_, ' ');
  pos_ = FirstEditable();
}

void GetField::Reload() {
  const int pos = pos_;
  Load();
  if (!var_.numeric()) pos_ = pos;
}

char GetField::PicAt(int pos) const { return tmpl_.empty() ? 'X' : tmpl_[pos]; }

bool GetField::IsEditable(int pos) const {
  if (pos < 0 || pos >= width_) return false;
  return tmpl_.empty() || PictureIsTemplate(tmpl_[pos]);
}

int GetField::NextEditable(int from) const {
  for (int p = std::max(from, 0); p < width_; ++p) {
    if (IsEditable(p)) return p;
  }
  return width_;
}

int GetField::PrevEditable(int from) const {
  for (int p = std::min(from, width_ - 1); p >= 0; --p) {
    if (IsEditable(p)) return p;
  }
  return -1;
}

void GetField::DeleteAt(int pos) {
  int p = pos;
  for (int next = NextEditable(p + 1); next < width_; p = next, next = NextEditable(p + 1)) {
    buffer_[p] = buffer_[next];
  }
  buffer_[p] = ' ';
}

void GetField::InsertAt(int pos, char ch) {
  // Shift the editable positions from `pos` one place right, dropping the last.
  char carry = ch;
  for (int p = pos; p < width_; p = NextEditable(p + 1)) {
    std::swap(carry, buffer_[p]);
  }
}

GetField::TypeResult GetField::Type(uint8_t ch, bool insert) {
  if (var_.numeric()) return TypeNumber(ch);
  if (pos_ >= width_) return TypeResult::kRefused;
  const char pic = PicAt(pos_);
  if (!tmpl_.empty() && !PictureAccepts(pic, ch)) return TypeResult::kRefused;
  uint8_t stored = tmpl_.empty() ? ch : PictureApply(pic, ch);
  if (upper_all_) stored = Cp850Upper(stored);
  if (insert) {
    InsertAt(pos_, static_cast<char>(stored));
  } else {
    buffer_[pos_] = static_cast<char>(stored);
  }
  changed_ = true;
  pos_ = NextEditable(pos_ + 1);
  return pos_ >= width_ ? TypeResult::kTypedOut : TypeResult::kTyped;
}

bool GetField::Edit(Key key) {
  if (var_.numeric()) return EditNumber(key);
  switch (key) {
    case kLeft:
      if (int p = PrevEditable(pos_ - 1); p >= 0) pos_ = p;
      return true;
    case kRight:
      if (int p = NextEditable(pos_ + 1); p < width_) pos_ = p;
      return true;
    case kHome:
      pos_ = FirstEditable();
      return true;
    case kEnd: {
      int last = width_ - 1;
      while (last >= 0 && (!IsEditable(last) || buffer_[last] == ' ')) --last;
      pos_ = NextEditable(last + 1);
      if (pos_ >= width_) pos_ = PrevEditable(width_ - 1);
      return true;
    }
    case kDel:
      if (pos_ < width_) {
        DeleteAt(pos_);
        changed_ = true;
      }
      return true;
    case kBackspace:
      if (int p = PrevEditable(pos_ - 1); p >= 0) {
        pos_ = p;
        DeleteAt(pos_);
        changed_ = true;
      }
      return true;
    default:
      return false;
  }
}

bool GetField::BufferValid() const {
  if (var_.kind() != FieldRef::Kind::kDate || buffer_ == kBlankDate) return true;
  for (int p = 0; p < width_; ++p) {
    if (IsEditable(p) && !IsDigit(static_cast<uint8_t>(buffer_[p]))) return false;
  }
  return !Ctod(buffer_).blank();
}

bool GetField::Assign() {
  const FieldValue before = Snapshot(var_);
  switch (var_.kind()) {
    case FieldRef::Kind::kDate:
      var_.set_date(buffer_ == kBlankDate ? Date() : Ctod(buffer_));
      break;
    case FieldRef::Kind::kNumber:
    case FieldRef::Kind::kInteger:
      if (typing_) var_.set_number(Round(TypedValue(), decimals_));
      break;
    case FieldRef::Kind::kText: {
      // Characters of the variable beyond the field's width are kept.
      std::string value = buffer_;
      const std::string old = var_.text();
      if (old.size() > value.size()) value += old.substr(value.size());
      var_.set_text(std::move(value));
      break;
    }
  }
  return !(Snapshot(var_) == before);
}

// ---------------------------------------------------------------------------
// Numeric editing.

int GetField::IntDigitsTyped() const {
  const size_t point = typed_.find('.');
  return static_cast<int>(point == std::string::npos ? typed_.size() : point);
}

int GetField::DecimalsTyped() const {
  const size_t point = typed_.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(typed_.size() - point - 1);
}

bool GetField::NumberFull() const {
  if (decimals_ > 0) {
    return typed_.find('.') != std::string::npos && DecimalsTyped() == decimals_;
  }
  return IntDigitsTyped() == int_digits_ - (negative_ ? 1 : 0);
}

double GetField::TypedValue() const {
  double value = 0;
  const std::string digits = "0" + typed_;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return negative_ ? -value : value;
}

GetField::TypeResult GetField::TypeNumber(uint8_t ch) {
  // The Spanish keypad's decimal key sends ",": it is the point.
  if (ch == ',') ch = '.';
  const bool fresh = !typing_;
  std::string typed = fresh ? std::string() : typed_;
  bool negative = fresh ? false : negative_;
  const bool has_point = typed.find('.') != std::string::npos;
  if (IsDigit(ch)) {
    if (has_point) {
      const int decimals = static_cast<int>(typed.size() - typed.find('.') - 1);
      if (decimals >= decimals_) return TypeResult::kRefused;
      typed.push_back(static_cast<char>(ch));
    } else if (typed == "0") {
      typed = std::string(1, static_cast<char>(ch));
    } else {
      typed.push_back(static_cast<char>(ch));
    }
  } else if (ch == '.') {
    if (decimals_ == 0 || has_point) return TypeResult::kRefused;
    typed.push_back('.');
  } else if (ch == '-') {
    negative = !negative;
  } else {
    return TypeResult::kRefused;
  }
  // The digits before the point must fit the template, the sign taking one.
  const size_t point = typed.find('.');
  const int int_digits = static_cast<int>(point == std::string::npos ? typed.size() : point);
  const int room = int_digits_ - (negative ? 1 : 0);
  if (int_digits > room || (negative && int_digits_ < 2)) return TypeResult::kRefused;
  typing_ = true;
  changed_ = true;
  typed_ = std::move(typed);
  negative_ = negative;
  return NumberFull() ? TypeResult::kTypedOut : TypeResult::kTyped;
}

bool GetField::EditNumber(Key key) {
  switch (key) {
    case kBackspace:
      if (!typing_) {
        typed_.clear();
        negative_ = false;
      } else if (!typed_.empty()) {
        typed_.pop_back();
      } else {
        negative_ = false;
      }
      typing_ = true;
      changed_ = true;
      return true;
    case kDel:
      typed_.clear();
      negative_ = false;
      typing_ = true;
      changed_ = true;
      return true;
    case kLeft:
    case kRight:
    case kHome:
    case kEnd:
      return true;  // the number is always typed at its right end
    default:
      return false;
  }
}

}  // namespace talvera
