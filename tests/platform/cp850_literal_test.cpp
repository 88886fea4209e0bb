#include "platform/cp850_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace talvera {
namespace {

// The literal's table and the run-time converter's agree on every byte of
// the upper half, so a text reads the same written either way.
TEST(Cp850Literal, ShouldAgreeWithTheConverterOnEveryHighByte) {
  for (int b = 128; b < 256; ++b) {
    const char16_t code_point = cp850_literal::kUpperHalf[static_cast<std::size_t>(b - 128)];
    EXPECT_EQ(UnicodeToCp850(code_point), std::optional<uint8_t>(static_cast<uint8_t>(b)))
        << "byte " << b;
    EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(std::string(1, static_cast<char>(b)))),
              std::string(1, static_cast<char>(b)));
  }
}

TEST(Cp850Literal, ShouldSpellTheProgramsTextsInCodePage850) {
  struct Case {
    std::string_view literal;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"Declaración"_cp850, "Declaraci\xA2n"},
      {"¡ ATENCION !"_cp850, "\xAD ATENCION !"},
      {"¿ CONTINUAR ?  [ ]  [-] No"_cp850, "\xA8 CONTINUAR ?  [ ]  [-] No"},
      {"Código"_cp850, "C\xA2"
                       "digo"},
      {"ñÑáéíóúüÜçÇºª"_cp850, "\xA4\xA5\xA0\x82\xA1\xA2\xA3\x81\x9A\x87\x80\xA7\xA6"},
      {"╔═╗║╚╝░▄█▀»"_cp850, "\xC9\xCD\xBB\xBA\xC8\xBC\xB0\xDC\xDB\xDF\xAF"},
      {"plain ASCII \\D2_2016\\ \"x\""_cp850, "plain ASCII \\D2_2016\\ \"x\""},
      {""_cp850, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.literal, c.bytes);
}

// Where a string literal goes, so does the converted one: its size counts
// characters, and it ends in a NUL.
TEST(Cp850Literal, ShouldBehaveAsAnArrayOfCharsEndingInNul) {
  static_assert(sizeof("Año"_cp850) == 4);
  constexpr std::string_view view = "Año"_cp850;
  static_assert(view.size() == 3 && view[1] == '\xA4');
  const char* pointer = "Sí"_cp850;
  EXPECT_EQ(std::string(pointer), "S\xA1");
  EXPECT_EQ(std::string("N") + "º"_cp850, "N\xA7");
  EXPECT_EQ("Nº"_cp850 + std::string(" 1"), "N\xA7 1");
  EXPECT_EQ(pointer[2], '\0');
}

}  // namespace
}  // namespace talvera
