// Screen texts written as they read, in the UTF-8 of the source file, and
// turned into code page 850 bytes when the program is compiled:
//
//   constexpr std::string_view kNoCompany =
//       "¡ NO SE HA ELEGIDO NINGUNA EMPRESA ! NO SE ELIMINA NADA"_cp850;
//   ShowMessage(ctx, "Opción"_cp850);
//
// The literal is a plain array of chars ending in a NUL, so it goes wherever
// a string literal goes (const char*, std::string, std::string_view).  A
// character the code page does not have, or a malformed UTF-8 sequence, stops
// the compilation.  This is the one way to write a text with letters beyond
// ASCII; "\xA2"-style escapes are for bytes that are not text.
#ifndef TALVERA_PLATFORM_CP850_LITERAL_H_
#define TALVERA_PLATFORM_CP850_LITERAL_H_

#include <array>
#include <cstddef>

namespace talvera {
namespace cp850_literal {

// The Unicode character of each byte 128-255 of code page 850.
inline constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The source text as a template argument.
template <std::size_t N>
struct Utf8 {
  char text[N]{};
  consteval Utf8(const char (&s)[N]) {  // NOLINT: converts a literal on purpose
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <std::size_t N>
struct Bytes {
  char text[N]{};
};

// Throwing here (never at run time: every caller is consteval) makes the
// literal ill-formed, so a text the code page cannot hold does not compile.
consteval char Encode(char32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == code_point) return static_cast<char>(0x80 + i);
  }
  throw "a character code page 850 does not have";
}

consteval bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The number of characters of `s` (its closing NUL not counted).
template <std::size_t N>
consteval std::size_t Length(const Utf8<N>& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (!Continuation(s.text[i])) ++n;
  }
  return n;
}

template <Utf8 s>
consteval auto Convert() {
  constexpr std::size_t kLast = sizeof(s.text) - 1;  // the closing NUL
  Bytes<Length(s) + 1> out;
  std::size_t o = 0;
  for (std::size_t i = 0; i < kLast;) {
    const auto lead = static_cast<unsigned char>(s.text[i]);
    std::size_t follow = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      cp = lead & 0x0F;
    } else {
      throw "malformed UTF-8";
    }
    if (i + follow >= kLast) throw "malformed UTF-8";
    for (std::size_t k = 1; k <= follow; ++k) {
      if (!Continuation(s.text[i + k])) throw "malformed UTF-8";
      cp = (cp << 6) | (static_cast<unsigned char>(s.text[i + k]) & 0x3F);
    }
    if ((follow == 2 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF)) throw "malformed UTF-8";
    out.text[o++] = Encode(cp);
    i += follow + 1;
  }
  out.text[o] = '\0';
  return out;
}

template <Utf8 s>
inline constexpr auto kConverted = Convert<s>();

}  // namespace cp850_literal

// "Declaración"_cp850: the code page 850 bytes of the text, as an array of
// chars with its closing NUL.
template <cp850_literal::Utf8 s>
consteval const auto& operator""_cp850() {
  return cp850_literal::kConverted<s>.text;
}

}  // namespace talvera

#endif  // TALVERA_PLATFORM_CP850_LITERAL_H_
