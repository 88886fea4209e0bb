// The snapshot of a company: values of the sections and of the arrays in
// memory, texts, and the company row.
#include "model/snapshot.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

TEST(Snapshot, ReadsTheArraysInMemoryAndTheStoredSections) {
  CompanySnapshot s;
  s.declaration.A_PASI1[10] = 600;  // taken by balance page 4, not stored yet
  s.declaration.A_RESU2[50] = -7;
  s.declaration.A_DIST1[13] = 13;
  SectionValues b;
  b[10] = 111;
  s.numeric["B "] = {b, b, b, b};
  SectionValues a6;
  a6[40] = 1234.56;
  SectionValues second;
  second[1] = 2;
  s.numeric["A6"] = {a6, second};
  EXPECT_EQ(s.Value({"B ", 2, 10}), 600) << "the declaration's array";
  EXPECT_EQ(s.Value({"PE", 2, 50}), -7);
  EXPECT_EQ(s.Value({"PE", 1, 63}), 13);
  EXPECT_EQ(s.Value({"A6", 1, 40}), 1234.56);
  EXPECT_EQ(s.Value({"A6", 2, 1}), 2);
  EXPECT_EQ(s.Value({"A6", 3, 1}), 0) << "a row the section lacks";
  EXPECT_EQ(s.Value({"D5", 1, 29}), 0) << "an absent section";
  EXPECT_EQ(s.Rows("A6"), 2);
  EXPECT_TRUE(s.Present("A6"));
  EXPECT_FALSE(s.Present("D5"));
}

TEST(Snapshot, TextsAndTheCompanyRow) {
  CompanySnapshot s;
  s.text["I4"] = {"12345678Z JUAN", "ROW TWO"};
  s.fields["NOMBRE"] = "SIETE S.L.";
  s.dates["PERFIN"] = Date::FromYmd(2016, 12, 31);
  EXPECT_EQ(s.Chars("I4", 1, 11, 4), "JUAN");
  EXPECT_EQ(s.Chars("I4", 1, 13, 4), "AN  ") << "blanks past the text";
  EXPECT_EQ(s.Chars("I4", 2, 1, 3), "ROW");
  EXPECT_EQ(s.Chars("I4", 3, 1, 3), "   ") << "past the section";
  EXPECT_EQ(s.Chars("P1", 1, 1, 2), "  ");
  EXPECT_TRUE(s.Present("I4"));
  EXPECT_EQ(s.Text("NOMBRE"), "SIETE S.L.");
  EXPECT_EQ(s.Text("NIF"), "");
  EXPECT_EQ(s.DateField("PERFIN"), Date::FromYmd(2016, 12, 31));
  EXPECT_TRUE(s.DateField("PERINI").blank());
}

}  // namespace
}  // namespace talvera
