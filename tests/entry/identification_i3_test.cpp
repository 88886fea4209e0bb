// Section "I3" as identification page 3 reads it: the defaults of a
// missing section, of last year's formulation date and of a regime that is
// not a digit (the layout itself is tested with its codec,
// tests/model/text_rows_test.cpp).
#include "entry/identification_i3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/i3_rows.h"

namespace talvera::testing {
namespace {

TEST(I3Layout, DefaultsOfAMissingSectionAndOfLastYearsDate) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    bool present;
    const char* hojas;
    Date date;
    const char* regime;
  } cases[] = {
      {"a missing section", {}, false, "8   ", Date::FromYmd(2017, 3, 30), "0"},
      {"last year's formulation date",
       {std::string(38, ' ') + "3   " + std::string(27, ' ') + "30-03-16"},
       true,
       "8   ",
       Date::FromYmd(2017, 3, 30),
       "0"},
      {"a date of this year", {CraftedI3Row1()}, true, "5A  ", Date::FromYmd(2017, 4, 15), "1"},
      {"a regime that is not a digit",
       {"X" + CraftedI3Row1().substr(1)},
       true,
       "5A  ",
       Date::FromYmd(2017, 4, 15),
       "0"},
      {"only deleted rows", {"", ""}, false, "8   ", Date::FromYmd(2017, 3, 30), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const I3Data d = DecodeI3(c.rows, c.present);
    EXPECT_EQ(d.M_HOJASREG, c.hojas);
    EXPECT_EQ(d.M_FECHAFIR, c.date);
    EXPECT_EQ(d.AREGIM(1), c.regime);
  }
}

}  // namespace
}  // namespace talvera::testing
