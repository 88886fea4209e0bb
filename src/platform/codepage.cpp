#include "platform/codepage.h"

#include <array>
#include <unordered_map>

namespace talvera {
namespace {

// UTF-8 of every code page 850 byte.
constexpr std::array<const char*, 256> kCp850Utf8 = {
    "\x20",  // 0 ' '
    "\xe2\x98\xba",  // 1 '☺'
    "\xe2\x98\xbb",  // 2 '☻'
    "\xe2\x99\xa5",  // 3 '♥'
    "\xe2\x99\xa6",  // 4 '♦'
    "\xe2\x99\xa3",  // 5 '♣'
    "\xe2\x99\xa0",  // 6 '♠'
    "\xe2\x80\xa2",  // 7 '•'
    "\xe2\x97\x98",  // 8 '◘'
    "\xe2\x97\x8b",  // 9 '○'
    "\xe2\x97\x99",  // 10 '◙'
    "\xe2\x99\x82",  // 11 '♂'
    "\xe2\x99\x80",  // 12 '♀'
    "\xe2\x99\xaa",  // 13 '♪'
    "\xe2\x99\xab",  // 14 '♫'
    "\xe2\x98\xbc",  // 15 '☼'
    "\xe2\x96\xba",  // 16 '►'
    "\xe2\x97\x84",  // 17 '◄'
    "\xe2\x86\x95",  // 18 '↕'
    "\xe2\x80\xbc",  // 19 '‼'
    "\xc2\xb6",  // 20 '¶'
    "\xc2\xa7",  // 21 '§'
    "\xe2\x96\xac",  // 22 '▬'
    "\xe2\x86\xa8",  // 23 '↨'
    "\xe2\x86\x91",  // 24 '↑'
    "\xe2\x86\x93",  // 25 '↓'
    "\xe2\x86\x92",  // 26 '→'
    "\xe2\x86\x90",  // 27 '←'
    "\xe2\x88\x9f",  // 28 '∟'
    "\xe2\x86\x94",  // 29 '↔'
    "\xe2\x96\xb2",  // 30 '▲'
    "\xe2\x96\xbc",  // 31 '▼'
    "\x20",  // 32 ' '
    "\x21",  // 33 '!'
    "\x22",  // 34 '"'
    "\x23",  // 35 '#'
    "\x24",  // 36 '$'
    "\x25",  // 37 '%'
    "\x26",  // 38 '&'
    "\x27",  // 39 "'"
    "\x28",  // 40 '('
    "\x29",  // 41 ')'
    "\x2a",  // 42 '*'
    "\x2b",  // 43 '+'
    "\x2c",  // 44 ','
    "\x2d",  // 45 '-'
    "\x2e",  // 46 '.'
    "\x2f",  // 47 '/'
    "\x30",  // 48 '0'
    "\x31",  // 49 '1'
    "\x32",  // 50 '2'
    "\x33",  // 51 '3'
    "\x34",  // 52 '4'
    "\x35",  // 53 '5'
    "\x36",  // 54 '6'
    "\x37",  // 55 '7'
    "\x38",  // 56 '8'
    "\x39",  // 57 '9'
    "\x3a",  // 58 ':'
    "\x3b",  // 59 ';'
    "\x3c",  // 60 '<'
    "\x3d",  // 61 '='
    "\x3e",  // 62 '>'
    "\x3f",  // 63 '?'
    "\x40",  // 64 '@'
    "\x41",  // 65 'A'
    "\x42",  // 66 'B'
    "\x43",  // 67 'C'
    "\x44",  // 68 'D'
    "\x45",  // 69 'E'
    "\x46",  // 70 'F'
    "\x47",  // 71 'G'
    "\x48",  // 72 'H'
    "\x49",  // 73 'I'
    "\x4a",  // 74 'J'
    "\x4b",  // 75 'K'
    "\x4c",  // 76 'L'
    "\x4d",  // 77 'M'
    "\x4e",  // 78 'N'
    "\x4f",  // 79 'O'
    "\x50",  // 80 'P'
    "\x51",  // 81 'Q'
    "\x52",  // 82 'R'
    "\x53",  // 83 'S'
    "\x54",  // 84 'T'
    "\x55",  // 85 'U'
    "\x56",  // 86 'V'
    "\x57",  // 87 'W'
    "\x58",  // 88 'X'
    "\x59",  // 89 'Y'
    "\x5a",  // 90 'Z'
    "\x5b",  // 91 '['
    "\x5c",  // 92 '\\'
    "\x5d",  // 93 ']'
    "\x5e",  // 94 '^'
    "\x5f",  // 95 '_'
    "\x60",  // 96 '`'
    "\x61",  // 97 'a'
    "\x62",  // 98 'b'
    "\x63",  // 99 'c'
    "\x64",  // 100 'd'
    "\x65",  // 101 'e'
    "\x66",  // 102 'f'
    "\x67",  // 103 'g'
    "\x68",  // 104 'h'
    "\x69",  // 105 'i'
    "\x6a",  // 106 'j'
    "\x6b",  // 107 'k'
    "\x6c",  // 108 'l'
    "\x6d",  // 109 'm'
    "\x6e",  // 110 'n'
    "\x6f",  // 111 'o'
    "\x70",  // 112 'p'
    "\x71",  // 113 'q'
    "\x72",  // 114 'r'
    "\x73",  // 115 's'
    "\x74",  // 116 't'
    "\x75",  // 117 'u'
    "\x76",  // 118 'v'
    "\x77",  // 119 'w'
    "\x78",  // 120 'x'
    "\x79",  // 121 'y'
    "\x7a",  // 122 'z'
    "\x7b",  // 123 '{'
    "\x7c",  // 124 '|'
    "\x7d",  // 125 '}'
    "\x7e",  // 126 '~'
    "\xe2\x8c\x82",  // 127 '⌂'
    "\xc3\x87",  // 128 'Ç'
    "\xc3\xbc",  // 129 'ü'
    "\xc3\xa9",  // 130 'é'
    "\xc3\xa2",  // 131 'â'
    "\xc3\xa4",  // 132 'ä'
    "\xc3\xa0",  // 133 'à'
    "\xc3\xa5",  // 134 'å'
    "\xc3\xa7",  // 135 'ç'
    "\xc3\xaa",  // 136 'ê'
    "\xc3\xab",  // 137 'ë'
    "\xc3\xa8",  // 138 'è'
    "\xc3\xaf",  // 139 'ï'
    "\xc3\xae",  // 140 'î'
    "\xc3\xac",  // 141 'ì'
    "\xc3\x84",  // 142 'Ä'
    "\xc3\x85",  // 143 'Å'
    "\xc3\x89",  // 144 'É'
    "\xc3\xa6",  // 145 'æ'
    "\xc3\x86",  // 146 'Æ'
    "\xc3\xb4",  // 147 'ô'
    "\xc3\xb6",  // 148 'ö'
    "\xc3\xb2",  // 149 'ò'
    "\xc3\xbb",  // 150 'û'
    "\xc3\xb9",  // 151 'ù'
    "\xc3\xbf",  // 152 'ÿ'
    "\xc3\x96",  // 153 'Ö'
    "\xc3\x9c",  // 154 'Ü'
    "\xc3\xb8",  // 155 'ø'
    "\xc2\xa3",  // 156 '£'
    "\xc3\x98",  // 157 'Ø'
    "\xc3\x97",  // 158 '×'
    "\xc6\x92",  // 159 'ƒ'
    "\xc3\xa1",  // 160 'á'
    "\xc3\xad",  // 161 'í'
    "\xc3\xb3",  // 162 'ó'
    "\xc3\xba",  // 163 'ú'
    "\xc3\xb1",  // 164 'ñ'
    "\xc3\x91",  // 165 'Ñ'
    "\xc2\xaa",  // 166 'ª'
    "\xc2\xba",  // 167 'º'
    "\xc2\xbf",  // 168 '¿'
    "\xc2\xae",  // 169 '®'
    "\xc2\xac",  // 170 '¬'
    "\xc2\xbd",  // 171 '½'
    "\xc2\xbc",  // 172 '¼'
    "\xc2\xa1",  // 173 '¡'
    "\xc2\xab",  // 174 '«'
    "\xc2\xbb",  // 175 '»'
    "\xe2\x96\x91",  // 176 '░'
    "\xe2\x96\x92",  // 177 '▒'
    "\xe2\x96\x93",  // 178 '▓'
    "\xe2\x94\x82",  // 179 '│'
    "\xe2\x94\xa4",  // 180 '┤'
    "\xc3\x81",  // 181 'Á'
    "\xc3\x82",  // 182 'Â'
    "\xc3\x80",  // 183 'À'
    "\xc2\xa9",  // 184 '©'
    "\xe2\x95\xa3",  // 185 '╣'
    "\xe2\x95\x91",  // 186 '║'
    "\xe2\x95\x97",  // 187 '╗'
    "\xe2\x95\x9d",  // 188 '╝'
    "\xc2\xa2",  // 189 '¢'
    "\xc2\xa5",  // 190 '¥'
    "\xe2\x94\x90",  // 191 '┐'
    "\xe2\x94\x94",  // 192 '└'
    "\xe2\x94\xb4",  // 193 '┴'
    "\xe2\x94\xac",  // 194 '┬'
    "\xe2\x94\x9c",  // 195 '├'
    "\xe2\x94\x80",  // 196 '─'
    "\xe2\x94\xbc",  // 197 '┼'
    "\xc3\xa3",  // 198 'ã'
    "\xc3\x83",  // 199 'Ã'
    "\xe2\x95\x9a",  // 200 '╚'
    "\xe2\x95\x94",  // 201 '╔'
    "\xe2\x95\xa9",  // 202 '╩'
    "\xe2\x95\xa6",  // 203 '╦'
    "\xe2\x95\xa0",  // 204 '╠'
    "\xe2\x95\x90",  // 205 '═'
    "\xe2\x95\xac",  // 206 '╬'
    "\xc2\xa4",  // 207 '¤'
    "\xc3\xb0",  // 208 'ð'
    "\xc3\x90",  // 209 'Ð'
    "\xc3\x8a",  // 210 'Ê'
    "\xc3\x8b",  // 211 'Ë'
    "\xc3\x88",  // 212 'È'
    "\xc4\xb1",  // 213 'ı'
    "\xc3\x8d",  // 214 'Í'
    "\xc3\x8e",  // 215 'Î'
    "\xc3\x8f",  // 216 'Ï'
    "\xe2\x94\x98",  // 217 '┘'
    "\xe2\x94\x8c",  // 218 '┌'
    "\xe2\x96\x88",  // 219 '█'
    "\xe2\x96\x84",  // 220 '▄'
    "\xc2\xa6",  // 221 '¦'
    "\xc3\x8c",  // 222 'Ì'
    "\xe2\x96\x80",  // 223 '▀'
    "\xc3\x93",  // 224 'Ó'
    "\xc3\x9f",  // 225 'ß'
    "\xc3\x94",  // 226 'Ô'
    "\xc3\x92",  // 227 'Ò'
    "\xc3\xb5",  // 228 'õ'
    "\xc3\x95",  // 229 'Õ'
    "\xc2\xb5",  // 230 'µ'
    "\xc3\xbe",  // 231 'þ'
    "\xc3\x9e",  // 232 'Þ'
    "\xc3\x9a",  // 233 'Ú'
    "\xc3\x9b",  // 234 'Û'
    "\xc3\x99",  // 235 'Ù'
    "\xc3\xbd",  // 236 'ý'
    "\xc3\x9d",  // 237 'Ý'
    "\xc2\xaf",  // 238 '¯'
    "\xc2\xb4",  // 239 '´'
    "\xc2\xad",  // 240 '\xad'
    "\xc2\xb1",  // 241 '±'
    "\xe2\x80\x97",  // 242 '‗'
    "\xc2\xbe",  // 243 '¾'
    "\xc2\xb6",  // 244 '¶'
    "\xc2\xa7",  // 245 '§'
    "\xc3\xb7",  // 246 '÷'
    "\xc2\xb8",  // 247 '¸'
    "\xc2\xb0",  // 248 '°'
    "\xc2\xa8",  // 249 '¨'
    "\xc2\xb7",  // 250 '·'
    "\xc2\xb9",  // 251 '¹'
    "\xc2\xb3",  // 252 '³'
    "\xc2\xb2",  // 253 '²'
    "\xe2\x96\xa0",  // 254 '■'
    "\xc2\xa0",  // 255 '\xa0'
};

// Decodes one UTF-8 sequence at `pos`; returns U+FFFD for malformed input and
// always advances by at least one byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  const auto b0 = static_cast<uint8_t>(s[pos]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<uint8_t>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, uint8_t>();
    for (int i = 128; i < 256; ++i) {
      std::string_view u = kCp850Utf8[i];
      size_t pos = 0;
      t->emplace(DecodeUtf8(u, pos), static_cast<uint8_t>(i));
    }
    return t;
  }();
  return *table;
}

// Lower-case code page 850 letters with their upper-case partner.
constexpr std::array<std::pair<uint8_t, uint8_t>, 24> kUpperPairs = {{
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x83, 0xB6},  // â Â
    {0x84, 0x8E},  // ä Ä
    {0x85, 0xB7},  // à À
    {0x86, 0x8F},  // å Å
    {0x88, 0xD2},  // ê Ê
    {0x89, 0xD3},  // ë Ë
    {0x8A, 0xD4},  // è È
    {0x8B, 0xD8},  // ï Ï
    {0x8C, 0xD7},  // î Î
    {0x8D, 0xDE},  // ì Ì
    {0x91, 0x92},  // æ Æ
    {0x93, 0xE2},  // ô Ô
    {0x94, 0x99},  // ö Ö
    {0x95, 0xE3},  // ò Ò
    {0x96, 0xEA},  // û Û
    {0x97, 0xEB},  // ù Ù
    {0xA0, 0xB5},  // á Á
    {0xA1, 0xD6},  // í Í
    {0xA2, 0xE0},  // ó Ó
    {0xA3, 0xE9},  // ú Ú
    {0xA4, 0xA5},  // ñ Ñ
}};

}  // namespace

std::string_view Cp850ToUtf8(uint8_t ch) { return kCp850Utf8[ch]; }

std::string Cp850ToUtf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size() + cp850.size() / 4);
  for (char c : cp850) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      out.append(kCp850Utf8[b]);
    }
  }
  return out;
}

std::optional<uint8_t> UnicodeToCp850(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  const auto& table = ReverseTable();
  auto it = table.find(code_point);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::string Utf8ToCp850(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    auto b = UnicodeToCp850(cp);
    out.push_back(b ? static_cast<char>(*b) : replacement);
  }
  return out;
}

uint8_t Cp850Upper(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  if (ch < 0x80) return ch;
  for (const auto& [lower, upper] : kUpperPairs) {
    if (lower == ch) return upper;
  }
  return ch;
}

std::string Cp850Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Cp850Upper(static_cast<uint8_t>(c)));
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace talvera
