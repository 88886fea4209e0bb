/*
 * Tests the value conversions behind DBF fields, each as a plain function. FormatNumber writes a
 * number right-aligned into a fixed-width buffer, or refuses it and leaves the buffer untouched.
 * ParseNumber reads field text in the forms other writers produce and reports whether it was a
 * number, blank or invalid. Further tests cover dates, logicals and Str, and EncodeValue, which
 * checks a value against a field's type and width before it writes any byte.
 */
#include "platform/dbf_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace talvera {
namespace {

// One row of the formatting table: the value, width and decimals to format, and the exact text
// expected.
struct FormatCase {
  double value;
  int width;
  int decimals;
  const char* expected;  // nullptr: refused
};

TEST(DbfValue, ShouldFormatNumbersRightAlignedWithTheirDecimals) {
  const FormatCase cases[] = {
      {1234.5, 13, 2, "      1234.50"},
      {-1234.5, 13, 2, "     -1234.50"},
      {0, 13, 2, "         0.00"},
      {7, 3, 0, "  7"},
      {998, 3, 0, "998"},
      {2.675, 13, 2, "         2.68"},   // the typed value, rounded half up
      {-2.675, 13, 2, "        -2.68"},  // half away from zero
      {0.125, 6, 2, "  0.13"},
      {1.005, 6, 2, "  1.01"},
      {0.994999, 5, 2, " 0.99"},
      {9.995, 5, 2, "10.00"},    // carry into a new digit
      {-0.001, 6, 2, "  0.00"},  // no "-0.00"
      {999999999.99, 13, 2, " 999999999.99"},
      {-999999999.99, 13, 2, "-999999999.99"},
      {9999999999.99, 13, 2, "9999999999.99"},
      {0.5, 1, 0, "1"},
      {-0.4, 2, 0, " 0"},
      {12.3456, 8, 4, " 12.3456"},
      {1e-7, 5, 2, " 0.00"},
      // Refused: do not fit or not finite.
      {1000, 3, 0, nullptr},
      {-100, 3, 0, nullptr},
      {99999999999.99, 13, 2, nullptr},
      {99.995, 5, 2, nullptr},  // rounds to 100.00
      {std::numeric_limits<double>::infinity(), 13, 2, nullptr},
      {std::nan(""), 13, 2, nullptr},
      {1e300, 20, 0, nullptr},
  };
  for (const FormatCase& c : cases) {
    // The buffer is filled with '#', so a refusal can be checked to have written nothing.
    std::string out(static_cast<size_t>(c.width), '#');
    const bool fits = FormatNumber(c.value, c.width, c.decimals, out.data());
    if (c.expected == nullptr) {
      EXPECT_FALSE(fits) << c.value;
      EXPECT_EQ(out, std::string(static_cast<size_t>(c.width), '#')) << "untouched " << c.value;
    } else {
      EXPECT_TRUE(fits) << c.value;
      EXPECT_EQ(out, c.expected) << c.value;
    }
  }
}

TEST(DbfValue, AmountsInCentsShouldBeWrittenExactlyAsTyped) {
  // A fixed seed makes each run check the same 200000 amounts, all with exactly two decimals.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const int64_t cents = static_cast<int64_t>(rng() % 200000000000ull) - 100000000000;
    // Whole and fractional parts come from the absolute value so the expected text carries one
    // sign. For example, -12345 cents gives "-123.45".
    const int64_t whole = (cents < 0 ? -cents : cents) / 100,
                  part = (cents < 0 ? -cents : cents) % 100;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(whole), static_cast<long long>(part));
    std::string out(13, '#');
    ASSERT_TRUE(FormatNumber(static_cast<double>(cents) / 100, 13, 2, out.data())) << expected;
    // The field is right-aligned, so leading blanks are stripped before comparing with the
    // unpadded text.
    std::string trimmed = out.substr(out.find_first_not_of(' '));
    ASSERT_EQ(trimmed, expected);
    double back = 0;
    ASSERT_EQ(ParseNumber(out, &back), NumberText::kNumber);
    // Reading the formatted text back must return the very double that was formatted.
    ASSERT_EQ(back, static_cast<double>(cents) / 100) << expected;
  }
}

// Str pads on the left to the width and fills every position with '*' when the number does not
// fit. With decimals it rounds, so 3.14159 becomes "  3.14".
TEST(DbfValue, StrShouldFillWithAsterisksWhenTheNumberDoesNotFit) {
  EXPECT_EQ(Str(7, 3), "  7");
  EXPECT_EQ(Str(17, 3), " 17");
  EXPECT_EQ(Str(107, 3), "107");
  EXPECT_EQ(Str(1000, 3), "***");
  EXPECT_EQ(Str(3.14159, 6, 2), "  3.14");
}

struct ParseCase {
  const char* text;
  NumberText kind;
  double value;
};

TEST(DbfValue, ShouldReadNumbersAsOtherProgramsWriteThem) {
  const ParseCase cases[] = {
      {"      1234.50", NumberText::kNumber, 1234.5},
      {"1234.50      ", NumberText::kNumber, 1234.5},  // left-aligned
      {"   -12.5", NumberText::kNumber, -12.5},
      {"+12", NumberText::kNumber, 12},
      {"  .5", NumberText::kNumber, 0.5},
      {"  5.", NumberText::kNumber, 5},
      {"-.25", NumberText::kNumber, -0.25},
      {"007", NumberText::kNumber, 7},
      {"1.5E+03", NumberText::kNumber, 1500},  // F fields of some writers
      {"0.1234567890123456789", NumberText::kNumber, 0.1234567890123456789},
      {"        ", NumberText::kBlank, 0},
      {"", NumberText::kBlank, 0},
      {"*****", NumberText::kInvalid, 0},  // overflow mark of dBASE
      {"12,50", NumberText::kInvalid, 0},
      {"1 2", NumberText::kInvalid, 0},
      {"-", NumberText::kInvalid, 0},
      {"abc", NumberText::kInvalid, 0},
      {"inf", NumberText::kInvalid, 0},
  };
  for (const ParseCase& c : cases) {
    // Starting at -99 shows that blank and invalid text also overwrite the value, setting it to 0.
    double value = -99;
    EXPECT_EQ(ParseNumber(c.text, &value), c.kind) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(DbfValue, ShouldReadNulPaddedNumbersAsBlankOrValue) {
  double value = -1;
  // NUL bytes count as padding, like blanks.
  EXPECT_EQ(ParseNumber(std::string_view("\0\0\0", 3), &value), NumberText::kBlank);
  EXPECT_EQ(ParseNumber(std::string_view("12\0\0", 4), &value), NumberText::kNumber);
  EXPECT_EQ(value, 12);
}

TEST(DbfValue, ParsedDecimalsShouldEqualTheNearestDouble) {
  // The fast path must give exactly what a correct conversion gives.
  for (const char* text : {"0.1", "1234567.89", "-999999999.99", "0.07", "123456789012.34"}) {
    double value;
    ASSERT_EQ(ParseNumber(text, &value), NumberText::kNumber);
    // std::stod is the reference for a correctly rounded conversion.
    EXPECT_EQ(value, std::stod(text)) << text;
  }
}

TEST(DbfValue, ShouldWriteAndReadDates) {
  char out[8];
  FormatDate(Date::FromYmd(2016, 12, 31), out);
  EXPECT_EQ(std::string(out, 8), "20161231");
  // A default Date is blank and is written as 8 blanks.
  FormatDate(Date{}, out);
  EXPECT_EQ(std::string(out, 8), "        ");

  bool valid = false;
  EXPECT_EQ(ParseDate("20160229", &valid), Date::FromYmd(2016, 2, 29));
  EXPECT_TRUE(valid);
  EXPECT_TRUE(ParseDate("        ", &valid).blank());
  EXPECT_TRUE(valid);
  // Eight zeros also read as blank, but valid. A day that does not exist, or text in another
  // layout, reads as blank and sets `valid` to false.
  EXPECT_TRUE(ParseDate("00000000", &valid).blank());
  EXPECT_TRUE(valid);
  EXPECT_TRUE(ParseDate("20150229", &valid).blank());
  EXPECT_FALSE(valid);
  EXPECT_TRUE(ParseDate("31-12-16", &valid).blank());
  EXPECT_FALSE(valid);
}

TEST(DbfValue, ShouldReadLogicals) {
  // Only T, t, Y and y read as true, and every other byte as false.
  for (char c : {'T', 't', 'Y', 'y'}) EXPECT_TRUE(ParseLogical(c)) << c;
  for (char c : {'F', 'f', 'N', 'n', '?', ' ', '\0'}) EXPECT_FALSE(ParseLogical(c)) << c;
}

// The C field has width 5. Extra characters beyond the width are accepted when they are blanks and
// refused otherwise, with the field name in the message. The N(6,2) field fits 999.99 exactly,
// while 1000 needs "1000.00", 7 characters. Text sent to a number field, or a number to a text
// field, is refused.
TEST(DbfValue, EncodeValueShouldRefuseWhatWouldBeLost) {
  const DbfField name{"NOMBRE", 'C', 5, 0, 1};
  const DbfField amount{"V01", 'N', 6, 2, 1};
  char out[8] = {};
  EXPECT_TRUE(EncodeValue(name, DbfValue("AB"), "T.DBF", out).ok());
  EXPECT_EQ(std::string(out, 5), "AB   ");
  EXPECT_TRUE(EncodeValue(name, DbfValue("ABCDE   "), "T.DBF", out).ok());  // blanks may go
  const Status cut = EncodeValue(name, DbfValue("ABCDEF"), "T.DBF", out);
  EXPECT_TRUE(cut.IsInvalidArgument());
  EXPECT_NE(cut.ToString().find("NOMBRE"), std::string::npos);
  EXPECT_EQ(std::string(out, 5), "ABCDE");  // untouched by the refusal
  EXPECT_TRUE(EncodeValue(amount, DbfValue(999.99), "T.DBF", out).ok());
  EXPECT_EQ(std::string(out, 6), "999.99");
  EXPECT_TRUE(EncodeValue(amount, DbfValue(1000), "T.DBF", out).IsInvalidArgument());
  EXPECT_TRUE(EncodeValue(amount, DbfValue("12"), "T.DBF", out).IsInvalidArgument());
  EXPECT_TRUE(EncodeValue(name, DbfValue(12), "T.DBF", out).IsInvalidArgument());
}

}  // namespace
}  // namespace talvera
