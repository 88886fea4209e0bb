// Code page 850, the character set all text is kept in inside the program.
//
// Text typed on the console, stored in the tables and written to most output
// files is code page 850 bytes.  Conversion to and from UTF-8 happens only at
// the edges: the terminal, UTF-8 source files of the texts table, and the
// few output files that other programs read as UTF-8.
#ifndef TALVERA_PLATFORM_CODEPAGE_H_
#define TALVERA_PLATFORM_CODEPAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvera {

// The UTF-8 form of one code page 850 byte.  Bytes below 32 map to the
// classic PC glyphs so that a screen cell always shows something.
std::string_view Cp850ToUtf8(uint8_t ch);

// The whole text converted to UTF-8.
std::string Cp850ToUtf8(std::string_view cp850);

// The code page 850 byte of one Unicode code point, or nothing when the code
// page has no such character.  Code points below 128 map to themselves.
std::optional<uint8_t> UnicodeToCp850(char32_t code_point);

// Converts UTF-8 text; characters with no code page 850 form become
// `replacement`.  Malformed UTF-8 bytes are treated as unmappable characters.
std::string Utf8ToCp850(std::string_view utf8, char replacement = '?');

// Upper case of one code page 850 character: a-z and the Spanish and other
// Latin letters that have an upper-case form in the code page (ñ -> Ñ,
// á -> Á, ç -> Ç, ü -> Ü ...).  Other bytes are returned unchanged.
uint8_t Cp850Upper(uint8_t ch);

// Upper case of a whole text by Cp850Upper.
std::string Cp850Upper(std::string_view text);

// Upper case of the ASCII letters a-z only; every other byte is unchanged.
std::string AsciiUpper(std::string_view text);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_CODEPAGE_H_
