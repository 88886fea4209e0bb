// Text filters for the fields of files that other programs read.
//
// Those programs take upper-case letters, digits and a little punctuation,
// with the Spanish letters as their ISO 8859-1 bytes.  Both filters trim the
// text, upper-case a-z and then replace every character that the field may
// not hold, one byte out for each character in, so the caller can pad the
// result to its field width.
#ifndef TALVERA_OUTPUT_TEXT_FILTERS_H_
#define TALVERA_OUTPUT_TEXT_FILTERS_H_

#include <string>
#include <string_view>

namespace talvera {

// The alphanumeric filter: keeps A-Z, 0-9, ":", ";", space, "'", ",", "-",
// ".", "&" and "_"; ñ/Ñ become byte 209 and ç/Ç byte 199; anything else a
// space.  The input is code page 850.
std::string F_ALFANUM(std::string_view text);

// The alphabetic filter for names: as F_ALFANUM, except that digits, ":",
// ";", "&" and "_" become spaces and the acute accent (239) becomes byte 180.
std::string F_ALFABET(std::string_view text);

}  // namespace talvera

#endif  // TALVERA_OUTPUT_TEXT_FILTERS_H_
