// Windows, centred titles, the main frames and the message line.
#include "shell/windows.h"

#include <gtest/gtest.h>

#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

TEST(CentraTest, StartsAtTheIntegerPartOfTheMiddle) {
  struct Case {
    int left, right;
    std::string text;
    int start;
  };
  const Case cases[] = {
      {1, 78, " MENU DE TALVERA-16 ", 29},
      {1, 78, " 1.- PREPARAR DECLARACIONES ", 25},
      {1, 78, "X", 39},
      {36, 78, " LOCALIZACION DE EMPRESAS ", 44},
      {10, 20, std::string(11, 'L'), 9},  // (30 - 11) / 2 = 9.5
  };
  for (const Case& c : cases) {
    Driver d;
    EXPECT_TRUE(F_CENTRA(d.ctx(), 3, c.left, c.right, c.text));
    EXPECT_EQ(d.Text(3, c.start, static_cast<int>(c.text.size())), c.text) << c.text;
    EXPECT_EQ(d.Text(3, c.start - 1, 1), " ") << c.text;
    EXPECT_EQ(d.AttrAt(3, c.start), MakeAttr(1, 7)) << "title colour";
  }
}

TEST(CentraTest, KeepsTheCurrentScheme) {
  Driver d;
  d.ctx().con.SetColour(Scheme::kMaker);
  F_CENTRA(d.ctx(), 3, 1, 78, "x");
  EXPECT_EQ(d.ctx().con.colour(), Scheme::kMaker);
}

TEST(WindowTest, OpenDrawsBandsFrameAndTitle) {
  Driver d;
  F_ABRECUAD(d.ctx(), 8, 35, 22, 79, " LOCALIZACION DE EMPRESAS ");
  EXPECT_EQ(d.Text(8, 35, 3), "╔══");
  EXPECT_EQ(d.Text(9, 35, 3), "║░░");
  EXPECT_EQ(d.Text(9, 44, 26), " LOCALIZACION DE EMPRESAS ");
  EXPECT_EQ(d.Text(10, 35, 3), "║══") << "bottom of the shaded band, crossed by the outer frame";
  EXPECT_EQ(d.Text(11, 35, 3), "║  ");
  EXPECT_EQ(d.Text(20, 35, 3), "║══") << "top of the framed message band";
  EXPECT_EQ(d.Text(21, 35, 45), "║" + std::string(43, ' ') + "║");
  EXPECT_EQ(d.Text(22, 77, 3), "══╝");
  EXPECT_EQ(d.AttrAt(8, 35), MakeAttr(1, 7));
  EXPECT_EQ(d.AttrAt(15, 50), MakeAttr(0, 7)) << "inside cleared in the normal colour";
  EXPECT_EQ(d.ctx().con.colour(), Scheme::kNormal);
  ASSERT_EQ(d.ctx().con.A_MARCO.size(), 1u);
  EXPECT_EQ(d.ctx().con.A_MARCO[0], (WindowRect{8, 35, 22, 79}));
  EXPECT_EQ(d.ctx().con.A_VENTANA.size(), 1u);
}

TEST(WindowTest, ClosingInReverseOrderRestoresTheScreenExactly) {
  Driver d;
  RunContext& ctx = d.ctx();
  DrawMenuBackground(ctx);
  ctx.con.Say(10, 20, "contenido debajo");
  F_GET(ctx, 12, 20, ctx.g.MOPCION, "#");
  CLEAR_GETS(ctx);
  const Screen before = d.screen();

  F_ABRECUAD(ctx, 5, 10, 15, 40, " UNO ");
  const Screen after_first = d.screen();
  F_ABRECUAD(ctx, 8, 30, 20, 70, " DOS ");
  EXPECT_FALSE(d.screen() == after_first);

  F_CIERCUAD(ctx);
  EXPECT_TRUE(d.screen() == after_first) << d.Dump();
  F_CIERCUAD(ctx);
  EXPECT_TRUE(d.screen() == before) << d.Dump();
  EXPECT_TRUE(ctx.con.A_VENTANA.empty());
  EXPECT_TRUE(ctx.con.A_MARCO.empty());

  EXPECT_TRUE(F_CIERCUAD(ctx)) << "closing with no window does nothing";
  EXPECT_TRUE(d.screen() == before);
}

TEST(WindowTest, AWindowReachingTheScreenEdgeSavesAndRestoresIt) {
  Driver d;
  d.ctx().con.Say(24, 0, "abajo a la izquierda");
  const Screen before = d.screen();
  F_ABRECUAD(d.ctx(), 13, 0, 24, 18, "");
  F_CIERCUAD(d.ctx());
  EXPECT_TRUE(d.screen() == before);
}

TEST(MenuBackgroundTest, IsSavedAsTheMenuScreen) {
  Driver d;
  RunContext& ctx = d.ctx();
  DrawMenuBackground(ctx);
  EXPECT_EQ(d.Text(2, 0, 3), "╔══");
  EXPECT_EQ(d.Text(2, 77, 3), "══╗");
  EXPECT_EQ(d.Text(3, 0, 3), "║░░");
  EXPECT_EQ(d.Text(3, 78, 2), "░║");
  EXPECT_EQ(d.Text(4, 0, 2), "║═") << "the 2-24 frame's sides cross the band's bottom";
  EXPECT_EQ(d.Text(22, 0, 2), "║═");
  EXPECT_EQ(d.Text(23, 0, 2), "║ ");
  EXPECT_EQ(d.Text(24, 0, 2), "╚═");
  EXPECT_EQ(d.AttrAt(2, 0), MakeAttr(1, 7));
  EXPECT_EQ(ctx.con.colour(), Scheme::kNormal);

  const Screen menu = d.screen();
  ctx.con.ClearScreen();
  RestoreMenuBackground(ctx);
  EXPECT_TRUE(d.screen() == menu);
}

TEST(MessageLineTest, ClearsWritesAndWaits) {
  Driver d;
  RunContext& ctx = d.ctx();
  DrawMenuBackground(ctx);
  ShowMessage(ctx, "texto viejo que ocupa la linea");
  Key key = kNoKey;
  d.Type("x");
  d.Run([&](RunContext& c) { key = MessageAndWait(c, "PROCESANDO . . ."); });
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(d.Text(23, 0, 22), "║   PROCESANDO . . .  ");
  EXPECT_EQ(d.Text(23, 79, 1), "║") << "the frame is not touched";
  ShowMessage(ctx, std::string(90, 'z'));
  EXPECT_EQ(d.Text(23, 78, 2), "z║") << "long messages stop at column 78";
}

}  // namespace
}  // namespace talvera::testing
