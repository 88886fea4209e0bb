// Field values of dBASE III records: how numbers, dates and logicals are
// kept as text in a record, and a read-only view of one record.
//
// Numbers are written right-aligned with exactly the field's decimals,
// rounded by the program's one rule (platform/number_text.h: half away from
// zero, 2.675 -> 2.68).  A number that does not fit its field is
// refused; it is never stored cut.  Reading accepts what other programs
// write: leading or trailing blanks, left-aligned text, a '+' sign, a blank
// field (0); a field of '*' (an overflow mark) or other text reads as 0 and
// is reported by ParseNumber.
#ifndef TALVERA_PLATFORM_DBF_VALUE_H_
#define TALVERA_PLATFORM_DBF_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/date.h"
#include "platform/dbf_format.h"
#include "platform/number_text.h"

namespace talvera {

// Writes `value` into `out[0..width)` right-aligned with `decimals`
// decimals.  Returns false (and leaves `out` untouched) when it does not
// fit or is not finite.
bool FormatNumber(double value, int width, int decimals, char* out);


// The outcome of reading a numeric field.
enum class NumberText { kNumber, kBlank, kInvalid };

// Parses the text of a numeric field; `*value` is 0 for kBlank/kInvalid.
NumberText ParseNumber(std::string_view text, double* value);

// Writes the 8 bytes of a date field: "YYYYMMDD", or 8 spaces when blank.
void FormatDate(Date date, char out[8]);

// Reads a date field.  Blank or all-zero text is the blank date; text that
// is not a real date also reads as blank, with `*valid` (when given) false.
Date ParseDate(std::string_view text, bool* valid = nullptr);

// Reads a logical field: 'T', 't', 'Y', 'y' are true, anything else false.
inline bool ParseLogical(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// A value given for a field.  Text goes to character fields, numbers to
// numeric fields, dates to date fields and logicals to logical fields.  A
// text value does not own its bytes: they must outlive the call it is
// passed to (a temporary std::string in the call's arguments is fine).
class DbfValue {
 public:
  enum class Kind { kText, kNumber, kDate, kLogical };
  DbfValue(std::string_view text) : kind_(Kind::kText), text_(text) {}
  DbfValue(const char* text) : kind_(Kind::kText), text_(text) {}
  DbfValue(const std::string& text) : kind_(Kind::kText), text_(text) {}
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
      DbfValue(T number)
      : kind_(Kind::kNumber), number_(static_cast<double>(number)) {}
  DbfValue(Date date) : kind_(Kind::kDate), date_(date) {}
  // A bool would silently become a number: say DbfValue::Logical(b).
  DbfValue(bool) = delete;
  static DbfValue Logical(bool value) {
    DbfValue v(0.0);
    v.kind_ = Kind::kLogical;
    v.logical_ = value;
    return v;
  }

  Kind kind() const { return kind_; }
  std::string_view text() const { return text_; }
  double number() const { return number_; }
  Date date() const { return date_; }
  bool logical() const { return logical_; }

 private:
  Kind kind_;
  std::string_view text_;
  double number_ = 0;
  Date date_;
  bool logical_ = false;
};

// A field name with the value it gets.
struct DbfAssign {
  std::string_view field;
  DbfValue value;
};

// Encodes `value` for `field` into `out[0..field.length)`.  InvalidArgument
// (naming `context` and the field) when the kinds differ, a number does not
// fit, or a text is longer than the field (trailing blanks excepted).
Status EncodeValue(const DbfField& field, const DbfValue& value, std::string_view context,
                   char* out);

// A read-only view of one record's bytes with the table's fields.  Field
// numbers are 1-based; an out-of-range number reads as blank.  The view
// does not own the bytes: it is valid while they are.
class DbfRecordView {
 public:
  DbfRecordView() = default;
  DbfRecordView(const DbfLayout* layout, const char* bytes) : layout_(layout), bytes_(bytes) {}

  // True when the record carries the deletion mark.
  bool Deleted() const { return bytes_ != nullptr && bytes_[0] == kDbfDeleted; }
  // The raw text of a field, with its padding.
  std::string_view Text(int field) const;
  std::string_view Text(std::string_view name) const { return Text(FieldNumber(name)); }
  // The value of a numeric field (0 for blank or unreadable text).
  double Number(int field) const;
  double Number(std::string_view name) const { return Number(FieldNumber(name)); }
  // How a numeric field reads; `*value` gets its value (0 unless kNumber).
  NumberText ReadNumber(int field, double* value) const;
  // The value of a date field (blank for blank or unreadable text).
  Date DateValue(int field) const { return ParseDate(Text(field)); }
  Date DateValue(std::string_view name) const { return DateValue(FieldNumber(name)); }
  // The value of a logical field.
  bool Logical(int field) const;
  bool Logical(std::string_view name) const { return Logical(FieldNumber(name)); }
  // The 1-based number of a field, 0 when the table has none by that name.
  int FieldNumber(std::string_view name) const { return layout_->FieldNumber(name); }
  // The record's bytes (deletion flag first).
  const char* bytes() const { return bytes_; }
  const DbfLayout& layout() const { return *layout_; }

 private:
  const DbfLayout* layout_ = nullptr;
  const char* bytes_ = nullptr;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_VALUE_H_
