// Fixed-width text: the blanks, cuts and paddings of texts kept in fields
// and rows of a fixed width (table fields, section rows, screen masks).
//
// "Blank" here is the space character only; a record's NUL padding is the
// table engine's business (dbf_value.h).
//
//   PadRight("ABC", 5)             -> "ABC  "
//   PadRight("ABCDEF", 5)          -> "ABCDE"
//   Columns("  7B 1234", 4, 2)     -> "B "   (characters 4 and 5)
//   TrimRight(" NOMBRE   ")        -> " NOMBRE"
//
// The layouts of the text rows (model/text_rows.h) name their fields as
// runs of columns and read and write them only through Cut, NumberIn and
// Put:
//
//   constexpr Cols kRate{43, 2};
//   Cut("...25...", kRate)          -> "25"  (blanks past the row's end)
//   NumberIn(row, kRate)            -> 25
//   Put(row, kRate, "30")           // the row widened with blanks if short
#ifndef TALVERA_PLATFORM_FIXED_TEXT_H_
#define TALVERA_PLATFORM_FIXED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace talvera {

// True when `text` holds nothing but spaces (an empty text included).
bool IsBlank(std::string_view text);

// `text` without its trailing spaces.
std::string_view TrimRight(std::string_view text);

// `text` without its leading and trailing spaces.
std::string_view Trim(std::string_view text);

// `text` cut or padded with spaces to exactly `width` characters.
std::string PadRight(std::string_view text, size_t width);

// Characters first..first+width-1 (1-based) of a row, as far as the row
// has them: shorter, or empty, past its end.  REQUIRES: first >= 1.
std::string_view Columns(std::string_view row, size_t first, size_t width);

// A field of a fixed-width row: characters first..first+width-1 (1-based).
struct Cols {
  int first = 1;
  int width = 1;
  constexpr int last() const { return first + width - 1; }
  // The `w` columns right after these.
  constexpr Cols Next(int w) const { return {first + width, w}; }
};

// The field's characters, padded with blanks to its width (blanks past the
// row's end).
std::string Cut(std::string_view row, Cols c);

// The number written in the field, read as NumberInText reads it.
double NumberIn(std::string_view row, Cols c);

// Writes `text`, cut or padded to the field's width, into the field; a row
// that ends before the field's end is first widened with blanks.
void Put(std::string& row, Cols c, std::string_view text);

// The number at the start of a text: leading blanks skipped, an optional
// sign, digits and one decimal point, stopping at anything else.  A blank
// text, or one that starts with something else, is 0.
double NumberInText(std::string_view text);

// As NumberInText, with digits only: reading stops at the first character
// that is not a digit (telephones).
double DigitsInText(std::string_view text);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_FIXED_TEXT_H_
