#include "output/text_filters.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace talvera {
namespace {

// One case: code page 850 input written as UTF-8, and the expected bytes of
// both filters (ISO 8859-1 bytes written as escapes).
struct FilterCase {
  const char* utf8;
  std::string alfanum;
  std::string alfabet;
  const char* why;
};

TEST(TextFilters, ShouldFilterEveryCharacterClass) {
  const FilterCase cases[] = {
      {"ACME & HIJOS, S.L.", "ACME & HIJOS, S.L.", "ACME   HIJOS, S.L.", "\"&\" only alphanumeric"},
      {"calle mayor 12", "CALLE MAYOR 12", "CALLE MAYOR   ",
       "a-z upper-cased; digits only alphanumeric"},
      {"O'Donnell-Pérez", "O'DONNELL-P REZ", "O'DONNELL-P REZ", "é is no letter of the set"},
      {"García", "GARC A", "GARC A", "í becomes a space in both"},
      {"Muñoz", "MU\xD1OZ", "MU\xD1OZ", "ñ becomes byte 209"},
      {"ÑANDÚ",
       "\xD1"
       "AND ",
       "\xD1"
       "AND ",
       "Ñ 209, Ú a space"},
      {"Barça",
       "BAR\xC7"
       "A",
       "BAR\xC7"
       "A",
       "lower-case ç becomes upper-case byte 199"},
      {"ÇA",
       "\xC7"
       "A",
       "\xC7"
       "A",
       ""},
      {"D´ALBA", "D ALBA",
       "D\xB4"
       "ALBA",
       "acute accent kept only in names"},
      {"a:b;c_d", "A:B;C_D", "A B C D", "\":\", \";\", \"_\" only alphanumeric"},
      {"50% (neto) \"x\"/y", "50   NETO   X  Y", "     NETO   X  Y", "other punctuation"},
      {"  centro  ", "CENTRO", "CENTRO", "trimmed before the walk"},
      {"   ", "", "", "spaces only give the empty text"},
      {"", "", "", ""},
      {"\tTAB", " TAB", " TAB", "only spaces are trimmed"},
  };
  for (const auto& c : cases) {
    const std::string in = Utf8ToCp850(c.utf8);
    EXPECT_EQ(F_ALFANUM(in), c.alfanum) << c.utf8 << ": " << c.why;
    EXPECT_EQ(F_ALFABET(in), c.alfabet) << c.utf8 << ": " << c.why;
  }
}

// Every byte of the code page, one at a time, against the table of the
// filters (a space alone trims to the empty text).
TEST(TextFilters, ShouldMapEveryByteByTheTable) {
  for (int b = 0; b < 256; ++b) {
    if (b == ' ') continue;
    const std::string in(1, static_cast<char>(b));
    int num = ' ', bet = ' ';
    if (b >= 'A' && b <= 'Z')
      num = bet = b;
    else if (b >= 'a' && b <= 'z')
      num = bet = b - 'a' + 'A';
    else if (b >= 48 && b <= 59)
      num = b;
    else if (b == 39 || b == 44 || b == 45 || b == 46)
      num = bet = b;
    else if (b == 38 || b == 95)
      num = b;
    else if (b == 164 || b == 165)
      num = bet = 209;
    else if (b == 128 || b == 135)
      num = bet = 199;
    else if (b == 239)
      bet = 180;
    EXPECT_EQ(F_ALFANUM(in), std::string(1, static_cast<char>(num))) << "byte " << b;
    EXPECT_EQ(F_ALFABET(in), std::string(1, static_cast<char>(bet))) << "byte " << b;
  }
}

TEST(TextFilters, ShouldKeepInnerSpacesAndTheTrimmedLength) {
  const std::string in = "  a  \xA4  b ";  // "  a  ñ  b "
  EXPECT_EQ(F_ALFANUM(in), "A  \xD1  B");
  EXPECT_EQ(F_ALFABET(in).size(), 7u);
}

}  // namespace
}  // namespace talvera
