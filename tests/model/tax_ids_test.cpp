// The control rules of tax identification numbers and of the IBAN, over
// numbers whose controls were worked out by hand from the rules.
#include "model/tax_ids.h"

#include <gtest/gtest.h>

namespace talvera::testing {
namespace {

TEST(TaxIdTest, JudgesEachFormByItsControl) {
  struct Case {
    const char* id;
    TaxIdCheck expected;
  };
  const Case cases[] = {
      {"", TaxIdCheck::kBlank},
      {"          ", TaxIdCheck::kBlank},
      // Personal NIFs: 12345678 mod 23 = 14 -> Z; 12345 mod 23 = 17 -> V.
      {"12345678Z", TaxIdCheck::kValid},
      {" 12345678Z", TaxIdCheck::kValid},  // as the NIF fields store it
      {"    12345V", TaxIdCheck::kValid},
      {"000012345V", TaxIdCheck::kValid},  // leading zeros as the filing file writes them
      {"12345678A", TaxIdCheck::kWrongControl},
      {"123456789Z", TaxIdCheck::kUnknownForm},  // nine digits
      // NIE: X, Y, Z are 0, 1, 2 in front: 1234567 -> L; 11234567 mod 23 = 11 -> X.
      {"X1234567L", TaxIdCheck::kValid},
      {"Y1234567X", TaxIdCheck::kValid},
      {"X1234567X", TaxIdCheck::kWrongControl},
      {"X12345678", TaxIdCheck::kWrongControl},
      // Entities, over 1234567: 2+4+6 = 12, doubles 2, 6, 1+0, 1+4 = 14, total
      // 26, 10 - 6 = 4: digit 4, letter D.
      {"B12345674", TaxIdCheck::kValid},
      {"B1234567D", TaxIdCheck::kWrongControl},  // A, B, E, H take the digit
      {"B12345675", TaxIdCheck::kWrongControl},
      {"P1234567D", TaxIdCheck::kValid},         // N, P, Q, R, S, W take the letter
      {"P12345674", TaxIdCheck::kWrongControl},
      {"G12345674", TaxIdCheck::kValid},         // the others either
      {"G1234567D", TaxIdCheck::kValid},
      {"G1234567E", TaxIdCheck::kWrongControl},
      // 5881850: 8+1+5 = 14, doubles 1+0, 1+6, 1+6, 0 = 15, total 29 -> 1.
      {"A58818501", TaxIdCheck::kValid},
      // 0012345: 0+2+4 = 6, doubles 0, 2, 6, 1+0 = 9, total 15 -> 5, E; "00"
      // in front takes the letter whatever the kind.
      {"G0012345E", TaxIdCheck::kValid},
      {"G00123455", TaxIdCheck::kWrongControl},
      {"I12345674", TaxIdCheck::kUnknownForm},  // no such kind
      {"B1234", TaxIdCheck::kUnknownForm},
      {"ABC", TaxIdCheck::kUnknownForm},
      {"12345678", TaxIdCheck::kUnknownForm},  // no letter
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTaxId(c.id), c.expected) << "\"" << c.id << "\"";
}

TEST(TaxIdTest, ControlsOfAnEntity) {
  EXPECT_EQ(CifControlDigit("1234567"), '4');
  EXPECT_EQ(CifControlLetter("1234567"), 'D');
  EXPECT_EQ(CifControlDigit("2800000"), '8');  // 8+0+0, doubles 4, 0, 0, 0: 12 -> 8
  EXPECT_EQ(CifControlLetter("2800000"), 'H');
  EXPECT_EQ(CifControlDigit("0000000"), '0');  // 10 - 0 counts as 0
  EXPECT_EQ(CifControlLetter("0000000"), 'J');
}

TEST(IbanTest, ChecksLengthAndCheckDigitsByMod97) {
  struct Case {
    const char* iban;
    IbanCheck expected;
  };
  const Case cases[] = {
      {"ES9121000418450200051332", IbanCheck::kValid},
      {"ES7620770024003102575766", IbanCheck::kValid},
      {"ES9221000418450200051332", IbanCheck::kWrongCheckDigits},
      {"ES9121000418450200051333", IbanCheck::kWrongCheckDigits},  // one digit of the account
      {"ES91210004184502000513", IbanCheck::kWrongLength},         // 22 characters
      {"ES912100041845020005133 ", IbanCheck::kWrongLength},       // a digit missing
      {"ES91 2100 0418 4502 0005", IbanCheck::kWrongLength},
      {"FR9121000418450200051332", IbanCheck::kWrongLength},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckIban(c.iban), c.expected) << c.iban;
}

TEST(IbanTest, CheckDigitsOfAnAccount) {
  EXPECT_EQ(IbanCheckDigits("21000418450200051332"), "91");
  EXPECT_EQ(IbanCheckDigits("20770024003102575766"), "76");
  EXPECT_EQ(IbanCheckDigits("00490001500001234567"), "95");
  EXPECT_EQ(IbanCheckDigits("00810000000000000007"), "02") << "two digits, a zero in front";
}

}  // namespace
}  // namespace talvera::testing
