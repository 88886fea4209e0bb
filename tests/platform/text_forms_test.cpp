#include "platform/text_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/codepage.h"
#include "platform/number_text.h"

namespace talvera {
namespace {

TEST(Round, ShouldRoundHalfAwayFromZeroOnTheDecimalValue) {
  struct Case {
    double x;
    int decimals;
    double expected;
    const char* why;
  };
  const Case cases[] = {
      {2.675, 2, 2.68, "binary 2.67499999... still rounds up"},
      {-2.675, 2, -2.68, "symmetric for negatives"},
      {1.005, 2, 1.01, "x*100 is 100.49999999999999: the correction factor lifts it"},
      {-1.005, 2, -1.01, "and the same below zero"},
      {8.325, 2, 8.33, "x*100 is 832.4999999999999"},
      {5.015, 2, 5.02, "x*100 is 501.49999999999994"},
      {0.285, 2, 0.29, "x*100 is 28.499999999999996"},
      {0.125, 2, 0.13, "exact half goes up"},
      {-0.125, 2, -0.13, "exact half goes down below zero"},
      {2.5, 0, 3, "not to even"},
      {-0.5, 0, -1, "half away from zero"},
      {-2.5, 0, -3, ""},
      {1.0049999999999, 2, 1.0, "clearly below the half stays down"},
      {99999999.995, 2, 100000000.0, "carry into a new digit"},
      {1234.5678, -2, 1200, "negative decimals round to hundreds"},
      {-150, -2, -200, ""},
      {4503599627370497.0, 0, 4503599627370497.0, "beyond 2^52: already whole, unchanged"},
      {1e300, 2, 1e300, "huge values unchanged"},
      {0.1 + 0.2, 1, 0.3, ""},
      {123.456, 400, 123.456, "more decimals than a double holds"},
      {123.456, -400, 0, "rounded to a unit larger than any double"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals << ": " << c.why;
  }
}

TEST(Round, ShouldNeverGiveNegativeZero) {
  for (const double x : {-0.001, -0.004999, -0.0, -1e-300}) {
    const double r = Round(x, 2);
    EXPECT_EQ(r, 0.0) << x;
    EXPECT_FALSE(std::signbit(r)) << x;
  }
}

TEST(Round, ShouldPassNonFiniteValuesThrough) {
  EXPECT_TRUE(std::isnan(Round(std::numeric_limits<double>::quiet_NaN(), 2)));
  EXPECT_EQ(Round(std::numeric_limits<double>::infinity(), 2),
            std::numeric_limits<double>::infinity());
}

// A stored number reaches an int only when an int holds it: "9e9" in a
// numeric field, an infinite or not-a-number value are refused (the
// conversion itself would be undefined), whole and fractional ones in
// range are truncated toward zero.
TEST(StoredInt, ShouldTakeOnlyNumbersAnIntHolds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    bool taken;
    int result;
  };
  const Case cases[] = {
      {998, true, 998},          {0, true, 0},
      {-5.9, true, -5},          {12.7, true, 12},
      {2147483647.0, true, 2147483647},
      {-2147483648.0, true, -2147483647 - 1},
      {2147483647.9, true, 2147483647},
      {2147483648.0, false, 0},  {-2147483649.0, false, 0},
      {9e9, false, 0},           {-9e9, false, 0},
      {1e20, false, 0},          {nan, false, 0},
      {inf, false, 0},           {-inf, false, 0},
  };
  for (const Case& c : cases) {
    int out = 0;
    EXPECT_EQ(StoredInt(c.value, &out), c.taken) << c.value;
    EXPECT_EQ(out, c.result) << c.value;
  }
}

TEST(Str, ShouldRightAlignRoundedNumbersOrFillWithAsterisks) {
  struct Case {
    double x;
    int width;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {7, 3, 0, "  7"},  // company number in a key
      {998, 3, 0, "998"},
      {1000, 3, 0, "***"},  // does not fit
      {-7, 3, 0, " -7"},
      {-99, 3, 0, "-99"},
      {-100, 3, 0, "***"},  // the sign needs a position too
      {1234.5, 10, 2, "   1234.50"},
      {2.675, 10, 2, "      2.68"},
      {-0.001, 6, 2, "  0.00"},  // never "-0.00"
      {-0.005, 6, 2, " -0.01"},
      {0.5, 3, 0, "  1"},
      {99.995, 5, 2, "*****"},  // rounds to 100.00: six characters
      {12.3456, 8, 4, " 12.3456"},
      {60, 6, 2, " 60.00"},
      {123456789012.0, 15, 2, "123456789012.00"},
      {1e20, 10, 0, "**********"},
      {std::nan(""), 4, 0, "****"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(c.x, c.width, c.decimals), c.expected)
        << "Str(" << c.x << ", " << c.width << ", " << c.decimals << ")";
  }
}

TEST(StrDefault, ShouldShowTwoDecimalsInThirteenPositions) {
  EXPECT_EQ(StrDefault(10.0 / 3.0), "         3.33");
  EXPECT_EQ(StrDefault(-1234.5), "     -1234.50");
  EXPECT_EQ(StrDefault(0), "         0.00");
  EXPECT_EQ(StrDefault(-0.004), "         0.00");
  EXPECT_EQ(StrDefault(9999999999.99), "9999999999.99");
  EXPECT_EQ(StrDefault(-999999999.99), "-999999999.99");
  EXPECT_EQ(StrDefault(10000000000.0), "*************");
}

TEST(Transform, ShouldLayNumbersIntoMasks) {
  struct Case {
    double x;
    const char* mask;
    const char* expected;
  };
  const Case cases[] = {
      // Amount masks.
      {1234.5, "99,999,999.99", "     1,234.50"},
      {-1234.5, "99,999,999.99", "    -1,234.50"},  // sign takes the separator's place
      {0, "99,999,999.99", "         0.00"},
      {-0.004, "99,999,999.99", "         0.00"},  // rounds to zero: no sign
      {0.5, "99,999,999.99", "         0.50"},
      {-0.5, "99,999,999.99", "        -0.50"},
      {-123.45, "99,999,999.99", "      -123.45"},  // separator left of the digit gives way
      {-1234567.891, "99,999,999.99", "-1,234,567.89"},
      {99999999.99, "99,999,999.99", "99,999,999.99"},
      {-9999999.99, "99,999,999.99", "-9,999,999.99"},
      {12345678.5, "99999,999.99", "12345,678.50"},
      {1234.5, "99999,999.99", "    1,234.50"},
      {-12345678.5, "99999,999.99", "*********.**"},  // no place left for the sign
      {123456789.01, "999,999,999.99", "123,456,789.01"},
      {-1234.5, "999999,999.99", "    -1,234.50"},
      {1000000, "999,999,999,999", "      1,000,000"},
      {6010.121, "999,999,999.99", "      6,010.12"},
      // Small masks.
      {7, "999", "  7"},
      {0, "999", "  0"},
      {-7, "999", " -7"},
      {1000, "999", "***"},
      {2016, "9999", "2016"},
      {35, "99", "35"},
      {5, "#", "5"},
      {12, "##", "12"},
      {-5, "#", "*"},
      {12.5, "99.99", "12.50"},
      {0.25, "99.99", " 0.25"},
      {-0.25, "99.99", "-0.25"},
      {-12.5, "99.99", "**.**"},
      {100, "999.99", "100.00"},
      {12.34567, "999.9999", " 12.3457"},
      {99.95, "99.9", "**.*"},  // rounds to 100.0
      {2.675, "9.99", "2.68"},
      // Literals stay in place; digits flow around them.
      {1234, "99/99", "12/34"},
      {34, "99/99", "  /34"},
      {.5, ".99", ".50"},
      {1.5, ".99", ".**"},
      // No picture: shown as without a mask.
      {3.333, "", "         3.33"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Transform(c.x, c.mask), c.expected) << c.x << " with \"" << c.mask << "\"";
    EXPECT_EQ(Transform(c.x, c.mask).size(), std::string(c.mask).empty()
                                                 ? size_t{kDefaultNumberWidth}
                                                 : std::string(c.mask).size());
  }
}

TEST(Transform, ShouldShowAsterisksWhenTheSignFindsNoPlace) {
  EXPECT_EQ(Transform(-99999999.99, "99,999,999.99"), "**********.**");
  EXPECT_EQ(Transform(-10000000, "99,999,999.99"), "**********.**");
  EXPECT_EQ(Transform(-9999999.99, "99,999,999.99"), "-9,999,999.99");
  EXPECT_EQ(Transform(-10000000, "999,999,999.99"), "-10,000,000.00");
}

TEST(Transform, ShouldKeepTheDecimalPointOnOverflow) {
  // Separators turn to asterisks as well: the whole field says "does not fit".
  EXPECT_EQ(Transform(123456789.0, "99,999,999.99"), "**********.**");
  EXPECT_EQ(Transform(12345, "99/99.9"), "**/**.*");  // literals stay
  EXPECT_EQ(Transform(1e300, "999.99"), "***.**");
  EXPECT_EQ(Transform(std::nan(""), "999.99"), "***.**");
}

TEST(TransformText, ShouldApplyTextMasks) {
  const std::string n_tilde = Utf8ToCp850("ñ");
  const std::string N_tilde = Utf8ToCp850("Ñ");
  struct Case {
    std::string text;
    std::string mask;
    std::string expected;
  };
  const Case cases[] = {
      {"espa" + n_tilde + "a", "@!", "ESPA" + N_tilde + "A"},
      {"  abc  ", "@!", "  ABC  "},  // "@!" keeps the value's length
      {"a", "!", "A"},
      {n_tilde, "!", N_tilde},
      {"b12345678", "!!!!!!!!!", "B12345678"},
      {"ab", "!!!!", "AB  "},  // padded to the mask
      {"abcdef", "XX", "ab"},  // cut to the mask
      {"abcd", "!X!X", "AbCd"},
      {"12345", "99-99", "12-45"},  // a literal takes its position
      {"+", "#", "+"},
      {"abc", "@! XX", "AB"},  // function and picture together
      {"texto", "", "texto"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TransformText(c.text, c.mask), c.expected) << c.text << " with " << c.mask;
  }
}

TEST(Picture, ShouldAcceptTypedCharactersByPosition) {
  struct Case {
    char pic;
    uint8_t ch;
    bool accepted;
  };
  const Case cases[] = {
      {'9', '5', true},  {'9', 'a', false},  {'9', '-', false}, {'9', ' ', false},
      {'#', '5', true},  {'#', ' ', true},   {'#', '-', true},  {'#', '+', true},
      {'#', 'a', false}, {'#', '.', false},  {'!', 'a', true},  {'!', 0xA4, true},
      {'X', '%', true},  {'X', 0x07, false}, {'-', '-', false}, {'/', '1', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureAccepts(c.pic, c.ch), c.accepted) << c.pic << " " << int(c.ch);
  }
  EXPECT_EQ(PictureApply('!', 'a'), 'A');
  EXPECT_EQ(PictureApply('!', 0xA4), 0xA5);  // ñ -> Ñ
  EXPECT_EQ(PictureApply('X', 'a'), 'a');
  EXPECT_TRUE(PictureUpperCasesAll("@!"));
  EXPECT_FALSE(PictureUpperCasesAll("!!!"));
  EXPECT_EQ(PictureTemplate("@! XXX"), "XXX");
  EXPECT_EQ(PictureTemplate("99,999"), "99,999");
  EXPECT_TRUE(PictureIsTemplate('#'));
  EXPECT_FALSE(PictureIsTemplate(','));
}

TEST(Dates, ShouldWriteDayMonthYear) {
  EXPECT_EQ(Dtoc(Date::FromYmd(2016, 1, 1)), "01-01-16");
  EXPECT_EQ(Dtoc(Date::FromYmd(2016, 12, 31), true), "31-12-2016");
  EXPECT_EQ(Dtoc(Date::FromYmd(1999, 3, 7)), "07-03-99");
  EXPECT_EQ(Dtoc(Date::FromYmd(2017, 3, 30)), "30-03-17");
  EXPECT_EQ(Dtoc(Date{}), "  -  -  ");
  EXPECT_EQ(Dtoc(Date{}, true), "  -  -    ");
}

TEST(Dates, ShouldReadTwoDigitYearsInTheWindow) {
  struct Case {
    const char* text;
    int y, m, d;
  };
  const Case cases[] = {
      {"01-01-16", 2016, 1, 1},  {"31-12-19", 2019, 12, 31}, {"01-01-20", 1920, 1, 1},
      {"15-06-99", 1999, 6, 15}, {"01-01-00", 2000, 1, 1},   {"29-02-2016", 2016, 2, 29},
      {"1-2-16", 2016, 2, 1},    {" 5/ 3/17", 2017, 3, 5},   {"31-12-1919", 1919, 12, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ctod(c.text), Date::FromYmd(c.y, c.m, c.d)) << c.text;
  }
}

TEST(Dates, ShouldGiveBlankForEmptyOrImpossibleDates) {
  for (const char* text :
       {"", "  -  -  ", "  -  -    ", "29-02-15", "31-04-16", "00-01-16", "01-13-16", "32-01-16",
        "01-01", "01-01-16-01", "aa-bb-cc", "01-01-123456"}) {
    EXPECT_TRUE(Ctod(text).blank()) << '"' << text << '"';
  }
}

TEST(Dates, ShouldRoundTripThroughText) {
  for (Date d = Date::FromYmd(1920, 1, 1); d <= Date::FromYmd(2019, 12, 31); d = d + 37) {
    EXPECT_EQ(Ctod(Dtoc(d)), d) << Dtoc(d, true);
    EXPECT_EQ(Ctod(Dtoc(d, true)), d);
  }
}

TEST(Logical, ShouldPrintTOrF) {
  EXPECT_EQ(LogicalText(true), "T");
  EXPECT_EQ(LogicalText(false), "F");
}

}  // namespace
}  // namespace talvera
