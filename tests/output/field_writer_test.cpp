// The field writer of the filing file: the four value forms with their
// worked examples, and a page written from a table of fields over a
// company snapshot, checked against bytes written out by hand.
#include "output/field_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "model/balance.h"
#include "model/profit_loss.h"

namespace talvera {
namespace {

using filing::A;
using filing::CompanyDate;
using filing::CompanyText;
using filing::D6;
using filing::D8;
using filing::Fields;
using filing::Literal;
using filing::N;
using filing::SectionChars;
using filing::Spaces;
using filing::X;
using filing::ZeroAmounts;

TEST(FieldWriter, AmountsInCentsOfSeventeenCharacters) {
  const struct {
    double value;
    const char* field;
  } cases[] = {
      {1234.5, "00000000000123450"}, {-1234.5, "N0000000000123450"},
      {-0.005, "N0000000000000001"}, {0.004, "00000000000000000"},
      {0.005, "00000000000000001"},  {0, "00000000000000000"},
      {-0.004, "00000000000000000"}, {99999999.99, "00000009999999999"},
      {1.15, "00000000000000115"},   {-12345678901234.56, "N1234567890123456"},
      {0.285, "00000000000000029"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountField(c.value), c.field) << c.value;
}

TEST(FieldWriter, WholeNumbersOfTheirWidth) {
  EXPECT_EQ(NumberField(25 * 100, 5), "02500") << "a 5-digit percentage of 25";
  EXPECT_EQ(NumberField(2500, 4), "2500");
  EXPECT_EQ(NumberField(0, 7), "0000000");
  EXPECT_EQ(NumberField(-5, 4), "N005");
  EXPECT_EQ(NumberField(12.5, 3), "013") << "half away from zero";
  EXPECT_EQ(NumberField(-12.5, 4), "N013");
  EXPECT_EQ(NumberField(333333.3333 * 1, 7), "0333333");
  EXPECT_EQ(NumberField(123456, 4), "3456") << "too wide: the last digits";
  EXPECT_EQ(NumberField(1234.5, 17), "00000000000123450") << "N 17 is an amount";
}

TEST(FieldWriter, TextsFilteredAndPaddedToTheirWidth) {
  EXPECT_EQ(TextField("ESPA\xA5"
                      "A",
                      10),
            "ESPA\xD1"
            "A    ")
      << "Ñ as byte 209";
  EXPECT_EQ(TextField("  ca\xA4"
                      "a  ",
                      6),
            "CA\xD1"
            "A  ");
  EXPECT_EQ(TextField("ABCDEFGHIJ", 4), "ABCD") << "cut to its width";
  EXPECT_EQ(TextField("\xA0"
                      "B",
                      3),
            "B  ")
      << "an accented vowel becomes a space, trimmed away";
  EXPECT_EQ(TextField("", 3), "   ");
  EXPECT_EQ(TextField("33", kOwnLength), "33") << "without a width, its own length";
  EXPECT_EQ(TextField("A&B 1", 5), "A&B 1");
  EXPECT_EQ(TextField("A&B 1", 5, TextFilter::kAlphabetic), "A B  ");
}

TEST(FieldWriter, DatesInEitherForm) {
  const Date d = Date::FromYmd(2016, 3, 7);
  EXPECT_EQ(DateField(d, DateForm::kYmd8), "20160307");
  EXPECT_EQ(DateField(d, DateForm::kDmy6), "070316");
  EXPECT_EQ(DateField(Date(), DateForm::kYmd8), "        ") << "an empty date";
  EXPECT_EQ(DateField(Date(), DateForm::kDmy6), "      ");
}

// A company whose assets of 2016 are 1,000.50 and -0.25 on lines 1 and 2,
// with a text section and company fields.
CompanySnapshot Sample() {
  CompanySnapshot s;
  s.declaration.A_ACTI1[1] = 1000.50;
  s.declaration.A_ACTI1[2] = -0.25;
  s.declaration.A_ACTI1[10] = 3;
  s.declaration.A_DIST1[1] = -20;
  SectionValues l1;
  l1[7] = 25;
  s.numeric["L1"].push_back(l1);
  s.text["I3"] = {"1+ -"};
  s.fields["NIF"] = "B12345678 ";
  s.fields["NOMBRE"] =
      "PE\xA5"
      "A & CIA";
  s.dates["PERINI"] = Date::FromYmd(2016, 1, 1);
  return s;
}

TEST(FieldWriter, APageIsATableOfFieldsOverTheSnapshot) {
  const FilingPage page = Fields({
      A(Figure::Sum(bal::kAssets2016, bal::kNonCurrentAssets)),
      A(Figure::Element(bal::kAssets2016, 1) + Figure::Element(bal::kAssets2016, 2)),
      ZeroAmounts(2),
      A(Figure::Positive(Figure::Element(pe::kDistribution2016, 1))),
      N(4, Figure::Times(Figure::Element({"L1", 1}, 7), 100)),
      A(Figure::Element({"L5", 1}, 19)),
      X(9, CompanyText("NIF")),
      X(12, CompanyText("NOMBRE")),
      X(1, SectionChars("I3", 1, 1, 1)),
      X(1, SectionChars("I3", 1, 2, 1)),   // "+" is no character of the file
      X(1, SectionChars("BA", 1, 36, 1)),  // an absent section
      X(kOwnLength, Literal("33")),
      Spaces(3),
      D8(CompanyDate("PERINI")),
      D6(CompanyDate("PERFIN")),
  });
  const std::string expected = std::string("00000000000100325")  // Σ[1..10] = 1,003.25
                               + "00000000000100025"             // [1] + [2]
                               + "00000000000000000" + "00000000000000000" +
                               "00000000000000000"    // pos(-20)
                               + "2500"               // 25 % × 100
                               + "00000000000000000"  // an absent section
                               + "B12345678" +
                               "PE\xD1"
                               "A & CIA  " +
                               "1" + " " + " " + "33" + "   " + "20160101" + "      ";
  EXPECT_EQ(WriteFields(page, Sample()), expected);
}

}  // namespace
}  // namespace talvera
