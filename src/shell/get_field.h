// GetField: one entry field of an input form and its editing buffer.
//
// A field shows its variable through its mask at a screen position.  While
// the cursor is in it the user edits a buffer; the variable changes only when
// the buffer is assigned (on leaving the field, or before a key handler runs).
//
// Typing rules:
// - Text fields follow their template character by character: "!" upper-
//   cases (code page 850), "9" digits, "#" digits, space and sign, "X" any;
//   other mask characters are fixed literals the cursor skips.  "@!"
//   upper-cases the whole field.  The width is the template's, or the
//   variable's length when there is no template.  Ins toggles insert mode.
// - Numeric fields are typed like an amount: the first digit, "." or "-"
//   typed replaces the shown value and the number typed so far is shown
//   right-aligned; "." or "," (the decimal key of a Spanish keypad) starts
//   the decimals, and a second one is refused; "-" changes the sign, Backspace
//   takes back the last character, Del empties the field.  The template's
//   digit positions limit the digits before and after the point (one digit
//   fewer before it for a negative number, whose sign needs a position).
//   A field left without typing keeps its value exactly; a typed value is
//   rounded to the template's decimals and shown through the mask.
// - Date fields are typed as "dd-mm-yy"; the "-" positions are skipped.  A
//   buffer that is not a real date cannot be assigned (leaving the field
//   sounds the warning and puts the cursor back at its start); a wholly
//   blank buffer is the blank date.
#ifndef TALVERA_SHELL_GET_FIELD_H_
#define TALVERA_SHELL_GET_FIELD_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/screen.h"
#include "shell/field_ref.h"

namespace talvera {

struct RunContext;

// A field's pre-condition or validation rule; an empty one always holds.
using Condition = std::function<bool(RunContext&)>;

class GetField {
 public:
  enum class TypeResult { kRefused, kTyped, kTypedOut };

  GetField(int row, int col, FieldRef var, std::string mask, Condition when, Condition valid,
           Attr unselected, Attr enhanced);

  int row() const { return row_; }
  int col() const { return col_; }
  int width() const { return width_; }
  const std::string& mask() const { return mask_; }
  FieldRef& var() { return var_; }
  const FieldRef& var() const { return var_; }
  const Condition& when() const { return when_; }
  const Condition& valid() const { return valid_; }

  // Text of the field at rest: the variable through the mask.
  std::string RestText() const;
  // Text of the field being edited: the buffer.
  std::string EditText() const;
  // Draws the field (edit colour and buffer when `active`) and, when active,
  // puts the cursor where the next character goes.
  void Draw(Screen& screen, bool active) const;

  // Fills the buffer from the variable, cursor at the first position, not
  // changed.
  void Load();
  // Fills the buffer from the variable again after a key handler ran: as
  // Load, but text and date fields keep the cursor where it was.
  void Reload();
  // One typed character.
  TypeResult Type(uint8_t ch, bool insert);
  // Left, Right, Home, End, Del, Backspace; false for any other key.
  bool Edit(Key key);
  // True when the buffer was edited since Load.
  bool changed() const { return changed_; }
  // False while the buffer holds something the variable cannot take (an
  // impossible or incomplete date).
  bool BufferValid() const;
  // Stores the buffer in the variable; true when the variable's value changed.
  // REQUIRES: BufferValid().
  bool Assign();

 private:
  bool IsEditable(int pos) const;
  int NextEditable(int from) const;  // `width_` when none
  int PrevEditable(int from) const;  // -1 when none
  int FirstEditable() const { return NextEditable(0); }
  char PicAt(int pos) const;
  void DeleteAt(int pos);
  void InsertAt(int pos, char ch);

  TypeResult TypeNumber(uint8_t ch);
  bool EditNumber(Key key);
  int IntDigitsTyped() const;
  int DecimalsTyped() const;
  bool NumberFull() const;
  double TypedValue() const;

  int row_;
  int col_;
  FieldRef var_;
  std::string mask_;
  bool upper_all_;  // the mask's function "@!"
  Condition when_;
  Condition valid_;
  Attr unselected_;
  Attr enhanced_;

  std::string tmpl_;  // template used for editing (synthesised for numbers and dates)
  int width_ = 1;
  int int_digits_ = 0;  // numeric fields: digit positions before the point
  int decimals_ = 0;    // numeric fields: digit positions after the point

  std::string buffer_;  // text and date fields
  int pos_ = 0;         // text and date fields; width_ = typed past the end
  bool changed_ = false;
  bool typing_ = false;  // numeric fields: a number is being typed
  bool negative_ = false;
  std::string typed_;  // numeric fields: digits and point typed so far
};

}  // namespace talvera

#endif  // TALVERA_SHELL_GET_FIELD_H_
