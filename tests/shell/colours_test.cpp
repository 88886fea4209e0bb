// Colour schemes: how the scheme strings become PC attributes.
#include "shell/colours.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

TEST(ColoursTest, ReadsEveryColourName) {
  struct Case {
    const char* text;
    int colour;
  };
  const Case cases[] = {
      {"N", 0},    {"B", 1},  {"G", 2},  {"BG", 3}, {"R", 4},    {"RB", 5},
      {"GR", 6},   {"W", 7},  {"N+", 8}, {"B+", 9}, {"GR+", 14}, {"W+", 15},
      {"gr+", 14}, {"GB", 3}, {"BR", 5}, {"RG", 6}, {"W*", 15},
  };
  for (const Case& c : cases) {
    int colour = -1;
    EXPECT_TRUE(ParseColour(c.text, &colour)) << c.text;
    EXPECT_EQ(colour, c.colour) << c.text;
  }
  int colour = -1;
  EXPECT_FALSE(ParseColour("Q", &colour));
  EXPECT_FALSE(ParseColour("", &colour));
}

TEST(ColoursTest, SchemesOfTheScreensMapToTheseAttributes) {
  struct Case {
    Scheme scheme;
    Attr normal, enhanced, unselected;
  };
  const Case cases[] = {
      // "N/W,GR+/B+,,,W/B": black on white; edited field bright yellow on
      // bright blue; other fields white on blue.
      {Scheme::kNormal, MakeAttr(0, 7), MakeAttr(14, 9), MakeAttr(7, 1)},
      // "B/W,GR+/B+,,,W/B": blue on white.
      {Scheme::kTitle, MakeAttr(1, 7), MakeAttr(14, 9), MakeAttr(7, 1)},
      // "R/W,GR+/B+,,,W/R": red on white, other fields white on red.
      {Scheme::kMaker, MakeAttr(4, 7), MakeAttr(14, 9), MakeAttr(7, 4)},
  };
  for (const Case& c : cases) {
    const ColourSpec& spec = SchemeColours(c.scheme, /*monochrome=*/false);
    EXPECT_EQ(spec.normal, c.normal);
    EXPECT_EQ(spec.enhanced, c.enhanced);
    EXPECT_EQ(spec.unselected, c.unselected);
  }
}

TEST(ColoursTest, MonochromeIsOneSchemeWhiteOnBlackWithInverseFields) {
  for (Scheme scheme : {Scheme::kNormal, Scheme::kTitle, Scheme::kMaker}) {
    const ColourSpec& spec = SchemeColours(scheme, /*monochrome=*/true);
    EXPECT_EQ(spec.normal, MakeAttr(7, 0));
    EXPECT_EQ(spec.enhanced, MakeAttr(0, 7));
    EXPECT_EQ(spec.unselected, MakeAttr(0, 7));
  }
}

TEST(ColoursTest, EmptyPairsKeepTheBase) {
  ColourSpec base;
  base.border = MakeAttr(3, 3);
  const ColourSpec spec = ParseColourSpec("N/W,,,,W/B", base);
  EXPECT_EQ(spec.normal, MakeAttr(0, 7));
  EXPECT_EQ(spec.enhanced, base.enhanced);
  EXPECT_EQ(spec.border, MakeAttr(3, 3));
  EXPECT_EQ(spec.unselected, MakeAttr(7, 1));
  // A pair with only a foreground keeps the base background.
  EXPECT_EQ(ParseColourSpec("R", base).normal, MakeAttr(4, AttrBg(base.normal)));
}

}  // namespace
}  // namespace talvera
