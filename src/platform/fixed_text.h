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

}  // namespace talvera

#endif  // TALVERA_PLATFORM_FIXED_TEXT_H_
