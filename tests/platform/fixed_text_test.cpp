#include "platform/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace talvera {
namespace {

TEST(FixedText, ShouldTellBlankTextsBySpacesOnly) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank("  x "));
  EXPECT_FALSE(IsBlank(std::string(1, '\0'))) << "NUL is not a space";
  EXPECT_FALSE(IsBlank("\t"));
}

TEST(FixedText, ShouldTrimSpacesOnly) {
  struct Case {
    std::string text, right, both;
  };
  const Case cases[] = {
      {"", "", ""},
      {"    ", "", ""},
      {"ABC", "ABC", "ABC"},
      {"  A B  ", "  A B", "A B"},
      {"\tA\t ", "\tA\t", "\tA\t"},
      {std::string("A\0 ", 3), std::string("A\0", 2), std::string("A\0", 2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimRight(c.text), c.right) << "[" << c.text << "]";
    EXPECT_EQ(Trim(c.text), c.both) << "[" << c.text << "]";
  }
}

TEST(FixedText, ShouldPadOrCutToTheWidth) {
  EXPECT_EQ(PadRight("", 3), "   ");
  EXPECT_EQ(PadRight("AB", 4), "AB  ");
  EXPECT_EQ(PadRight("ABCD", 4), "ABCD");
  EXPECT_EQ(PadRight("ABCDEF", 4), "ABCD");
  EXPECT_EQ(PadRight("ABC", 0), "");
  EXPECT_EQ(PadRight("A  ", 1), "A");
}

TEST(FixedText, ShouldCutColumnsAsFarAsTheRowGoes) {
  const std::string row = "  7B 1234";
  EXPECT_EQ(Columns(row, 1, 3), "  7");
  EXPECT_EQ(Columns(row, 4, 2), "B ");
  EXPECT_EQ(Columns(row, 6, 10), "1234") << "shorter at the end of the row";
  EXPECT_EQ(Columns(row, 9, 1), "4");
  EXPECT_EQ(Columns(row, 10, 1), "") << "just past the end";
  EXPECT_EQ(Columns(row, 50, 8), "");
  EXPECT_EQ(Columns("", 1, 2), "");
}

}  // namespace
}  // namespace talvera
