// Numbers and dates read from the texts of the sections.
#include <gtest/gtest.h>

#include "platform/fixed_text.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

TEST(TextValues, NumbersStopAtTheFirstCharacterThatIsNotPartOfThem) {
  const struct {
    const char* text;
    double number;
  } cases[] = {
      {"", 0},         {"      ", 0},     {"  12.5", 12.5}, {"-3.25x", -3.25},
      {"+7", 7},       {"12.5.3", 12.5},  {"1 2", 1},       {"ABC", 0},
      {"  1234.56", 1234.56},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumberInText(c.text), c.number) << c.text;
  EXPECT_EQ(DigitsInText(" 91.555 12"), 91) << "telephones stop at the point";
  EXPECT_EQ(DigitsInText("915551234 "), 915551234);
}

TEST(TextValues, DatesUseTheWindowOf1920To2019) {
  EXPECT_EQ(Ctod("05-06-16"), Date::FromYmd(2016, 6, 5));
  EXPECT_EQ(Ctod("31-12-20"), Date::FromYmd(1920, 12, 31));
  EXPECT_EQ(Ctod("01-01-19"), Date::FromYmd(2019, 1, 1));
  EXPECT_TRUE(Ctod("  -  -  ").blank());
  EXPECT_TRUE(Ctod("31-02-16").blank()) << "not a date";
  EXPECT_TRUE(Ctod("").blank());
}

}  // namespace
}  // namespace talvera
