// The title screen.
#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

TEST(TitleScreenTest, DrawsTheProductNameInBlockLettersOverRows7To13) {
  Driver d;
  TITULSOC(d.ctx());
  for (int r = 7; r <= 13; ++r) {
    EXPECT_NE(d.Row(r).find("██"), std::string::npos) << "row " << r << "\n" << d.Dump();
  }
  for (int r : {6, 14}) EXPECT_EQ(d.Row(r).find("█"), std::string::npos) << r;
  const std::vector<std::string> letters = BlockLetters("TALVERA-16");
  ASSERT_EQ(letters.size(), 7u);
  for (const std::string& row : letters) EXPECT_EQ(row.size(), letters[0].size());
  EXPECT_LE(letters[0].size(), 76u) << "fits inside the frame";
}

TEST(TitleScreenTest, CentresTheProductLines) {
  Driver d;
  TITULSOC(d.ctx());
  const std::string product = "Impuesto de Sociedades y Cuentas Anuales PYMES";
  const std::string version = "Vs. 1.0w64 Entrada de Datos";
  EXPECT_EQ(d.Text(15, (79 - 46) / 2, 46), product);
  EXPECT_EQ(d.Text(16, (79 - 27) / 2, 27), version);
  EXPECT_EQ(d.Text(15, 1, 3), "░░░") << "shaded margins";
  EXPECT_EQ(d.Text(16, 77, 3), "░░║");
}

TEST(TitleScreenTest, FramesShadingAndTheEmptyLastRow) {
  Driver d;
  TITULSOC(d.ctx());
  EXPECT_EQ(d.Text(2, 0, 2), "╔═");
  EXPECT_EQ(d.Text(17, 0, 3), "║░░");
  EXPECT_EQ(d.Text(22, 0, 3), "║══");
  EXPECT_EQ(d.Text(23, 0, 80), "║" + std::string(78, ' ') + "║");
  EXPECT_EQ(d.Text(24, 79, 1), "╝");
  EXPECT_EQ(d.AttrAt(3, 3), MakeAttr(1, 7)) << "title colour";
  EXPECT_EQ(d.ctx().con.colour(), Scheme::kNormal) << "normal colour afterwards";
}

TEST(TitleScreenTest, MakerBoxInTheMakerColour) {
  Driver d;
  TITULSOC(d.ctx());
  for (int r = 18; r <= 20; ++r) {
    EXPECT_EQ(d.AttrAt(r, 21), MakeAttr(4, 7)) << r;
    EXPECT_EQ(d.AttrAt(r, 58), MakeAttr(4, 7)) << r;
    EXPECT_EQ(d.Text(r, 20, 1), "░") << r;
    EXPECT_EQ(d.Text(r, 59, 1), "░") << r;
  }
  EXPECT_NE(d.Row(18).find(kMakerLines[0]), std::string::npos);
}

TEST(TitleScreenTest, DealerLineOnlyWhenNotEmpty) {
  Driver blank;
  TITULSOC(blank.ctx());
  EXPECT_EQ(blank.Text(21, 21, 38), [] {
    std::string s;
    for (int i = 0; i < 38; ++i) s += "░";
    return s;
  }());

  Driver dealer;
  std::string line = Utf8ToCp850("Distribuciones Peña, S.L.");
  line.resize(38, ' ');
  dealer.ctx().mem.MMEMDISTRI = line;
  TITULSOC(dealer.ctx());
  EXPECT_EQ(dealer.Text(21, 21, 25), "Distribuciones Peña, S.L.");
  EXPECT_EQ(dealer.AttrAt(21, 21), MakeAttr(14, 9)) << "entry-field colour";
  EXPECT_EQ(dealer.AttrAt(21, 58), MakeAttr(14, 9));
}

TEST(TitleScreenTest, MonochromeUsesTheMonochromeScheme) {
  Driver d(/*colour=*/false);
  TITULSOC(d.ctx());
  EXPECT_EQ(d.AttrAt(3, 3), MakeAttr(7, 0));
  EXPECT_EQ(d.AttrAt(18, 21), MakeAttr(7, 0));
}

}  // namespace
}  // namespace talvera::testing
