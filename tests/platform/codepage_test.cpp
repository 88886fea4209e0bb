#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

TEST(Codepage, ShouldRoundTripEveryHighByteThroughUtf8) {
  for (int b = 128; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(one)), one) << "byte " << b;
  }
  for (int b = 32; b < 127; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Cp850ToUtf8(one), one);
  }
}

TEST(Codepage, ShouldPinBoxAndSpanishCharacters) {
  struct Case { uint8_t byte; const char* utf8; };
  const Case cases[] = {
      {0xC9, "╔"}, {0xCD, "═"}, {0xBB, "╗"}, {0xBA, "║"}, {0xBC, "╝"}, {0xC8, "╚"},
      {0xB0, "░"}, {0xDC, "▄"}, {0xDB, "█"}, {0xDF, "▀"},
      {0xA4, "ñ"}, {0xA5, "Ñ"}, {0xA0, "á"}, {0x82, "é"}, {0xA1, "í"}, {0xA2, "ó"},
      {0xA3, "ú"}, {0x87, "ç"}, {0x80, "Ç"}, {0xA8, "¿"}, {0xAD, "¡"}, {0xA7, "º"},
      {0xA6, "ª"}, {0xEF, "´"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp850ToUtf8(c.byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp850(c.utf8), std::string(1, static_cast<char>(c.byte)));
  }
}

TEST(Codepage, ShouldReplaceCharactersOutsideTheCodePage) {
  EXPECT_EQ(Utf8ToCp850("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp850("x\xC3", '#'), "x#");  // truncated sequence
}

TEST(Codepage, ShouldUpperCaseSpanishLetters) {
  EXPECT_EQ(Cp850ToUtf8(Cp850Upper(Utf8ToCp850("españa ñandú çedilla"))), "ESPAÑA ÑANDÚ ÇEDILLA");
  EXPECT_EQ(Cp850ToUtf8(AsciiUpper(Utf8ToCp850("ñandú"))), "ñANDú");
}

}  // namespace
}  // namespace talvera
