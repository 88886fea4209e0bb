#include "output/text_filters.h"

#include <cstdint>

#include "platform/codepage.h"
#include "platform/fixed_text.h"

namespace talvera {
namespace {

// The byte a filter writes for one code page 850 character.
uint8_t Filter(uint8_t ch, bool alphanumeric) {
  if (ch >= 'A' && ch <= 'Z') return ch;
  if (ch >= '0' && ch <= ';') return alphanumeric ? ch : ' ';  // digits, ":" and ";"
  switch (ch) {
    case ' ':
    case '\'':
    case ',':
    case '-':
    case '.':
      return ch;
    case '&':
    case '_':
      return alphanumeric ? ch : ' ';
    case 0xA4:                          // ñ
    case 0xA5:                          // Ñ
      return 209;                       // Ñ in ISO 8859-1
    case 0x80:                          // Ç
    case 0x87:                          // ç
      return 199;                       // Ç in ISO 8859-1
    case 0xEF:                          // ´
      return alphanumeric ? ' ' : 180;  // ´ in ISO 8859-1
    default:
      return ' ';
  }
}

std::string Apply(std::string_view text, bool alphanumeric) {
  std::string out = AsciiUpper(Trim(text));
  for (char& c : out) c = static_cast<char>(Filter(static_cast<uint8_t>(c), alphanumeric));
  return out;
}

}  // namespace

std::string F_ALFANUM(std::string_view text) { return Apply(text, true); }

std::string F_ALFABET(std::string_view text) { return Apply(text, false); }

}  // namespace talvera
