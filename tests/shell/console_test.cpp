// Console: drawing helpers, the warning, the keyboard and key bindings.
#include "shell/console.h"

#include <gtest/gtest.h>

#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// Box takes these eight frame characters; a ninth character appended to the string fills the
// inside.
const std::string kFrame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";  // ╔═╗║╝═╚║

TEST(ConsoleTest, BoxDrawsFrameInTheCurrentColour) {
  Driver d;
  Console& con = d.ctx().con;
  con.SetColour(Scheme::kTitle);
  con.Box(2, 10, 5, 20, kFrame);
  EXPECT_EQ(d.Text(2, 10, 11), "╔═════════╗");
  EXPECT_EQ(d.Text(3, 10, 11), "║         ║");
  EXPECT_EQ(d.Text(5, 10, 11), "╚═════════╝");
  // The frame takes the colour selected by SetColour, here blue on white from the title scheme,
  // while the unfilled inside keeps the default black on white.
  EXPECT_EQ(d.AttrAt(2, 10), MakeAttr(1, 7));
  // The inside is left alone without a fill character.
  EXPECT_EQ(d.AttrAt(3, 11), MakeAttr(0, 7));
}

TEST(ConsoleTest, BoxWithFillShadesTheInsideAndNineSpacesBlankEverything) {
  Driver d;
  Console& con = d.ctx().con;
  con.Box(2, 0, 4, 79, kFrame + "\xB0");
  EXPECT_EQ(d.Text(3, 0, 3), "║░░");
  EXPECT_EQ(d.Text(3, 77, 3), "░░║");
  // When all nine characters are spaces, both the frame and the inside become blank, which clears
  // the whole area.
  con.Box(2, 0, 4, 79, std::string(9, ' '));
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(d.Row(r), std::string(80, ' ')) << r;
}

TEST(ConsoleTest, SayWritesInTheNormalColourOfTheSchemeAndMovesTheCursor) {
  Driver d;
  Console& con = d.ctx().con;
  con.SetColour(Scheme::kMaker);
  con.Say(10, 5, "Hola");
  EXPECT_EQ(d.Text(10, 5, 4), "Hola");
  EXPECT_EQ(d.AttrAt(10, 5), MakeAttr(4, 7));
  // The cursor ends just past the text: column 5 plus 4 characters gives column 9.
  EXPECT_EQ(d.Cursor(), (Pos{10, 9}));
}

TEST(ConsoleTest, WarningSoundsOnlyForTheBellCharacter) {
  struct Case {
    std::string aviso;
    int bells;
  };
  // Each "\a" in MMEMAVISO rings once; any other character neither rings nor draws anything.
  const Case cases[] = {{"\a", 1}, {"", 0}, {"\a\a", 2}, {"x", 0}};
  for (const Case& c : cases) {
    Driver d;
    d.ctx().mem.MMEMAVISO = c.aviso;
    const Screen before = d.screen();
    SoundWarning(d.ctx());
    EXPECT_EQ(d.Bells(), c.bells);
    EXPECT_TRUE(d.screen() == before) << "the warning never draws";
  }
}

TEST(ConsoleTest, InkeyShowsTheScreenAndSkipsResizes) {
  Driver d;
  d.keys().Push(kResize);
  d.Type("a");
  Key key = kNoKey;
  d.Run([&](RunContext& c) { key = c.con.Inkey(); });
  EXPECT_EQ(key, 'a');
  EXPECT_EQ(d.ctx().con.last_key(), 'a');
  // The resize is read and skipped, not returned, yet the screen is still presented twice before
  // 'a' comes back.
  EXPECT_EQ(d.display().presents(), 2);
}

TEST(ConsoleTest, TypeAheadComesFirstAndCanBeCleared) {
  Driver d;
  Console& con = d.ctx().con;
  d.Type("k");
  // Keys given to Keyboard are read before the driver's queued keys; ClearTypeahead then drops the
  // pending Enter, so the next read gets the queued 'k'.
  con.Keyboard('x');
  con.Keyboard(kEnter);
  Key first = kNoKey;
  d.Run([&](RunContext& c) { first = c.con.Inkey(); });
  EXPECT_EQ(first, 'x');
  con.ClearTypeahead();
  Key next = kNoKey;
  d.Run([&](RunContext& c) { next = c.con.Inkey(); });
  EXPECT_EQ(next, 'k');
}

TEST(ConsoleTest, BindingsCanBeReplacedAndRemoved) {
  Driver d;
  Console& con = d.ctx().con;
  int calls = 0;
  con.Bind(kF1 + 1, [&](RunContext&) { ++calls; });
  ASSERT_NE(con.Binding(kF1 + 1), nullptr);
  (*con.Binding(kF1 + 1))(d.ctx());
  EXPECT_EQ(calls, 1);
  // Binding nullptr removes the binding just as Unbind does.
  con.Bind(kF1 + 1, nullptr);
  EXPECT_EQ(con.Binding(kF1 + 1), nullptr);
  con.Bind('+', [](RunContext&) {});
  con.Unbind('+');
  EXPECT_EQ(con.Binding('+'), nullptr);
}

TEST(ConsoleTest, CursorShapeFollowsTheSettingNumber) {
  Driver d;
  Console& con = d.ctx().con;
  const std::pair<int, CursorShape> cases[] = {
      {1, CursorShape::kUnderline}, {2, CursorShape::kLowerHalf}, {3, CursorShape::kBlock},
      {4, CursorShape::kUpperHalf}, {0, CursorShape::kHidden},    {9, CursorShape::kUnderline}};
  for (const auto& [number, shape] : cases) {
    con.SetCursorShape(number);
    EXPECT_EQ(d.screen().cursor_shape(), shape) << number;
  }
}

TEST(RunContextTest, ConsoleFollowsTheSettings) {
  Driver colour;
  EXPECT_FALSE(colour.ctx().con.monochrome());
  EXPECT_FALSE(colour.ctx().con.confirm()) << "the safe default of MMEMCONFIR is \"-\"";

  Driver mono(/*colour=*/false);
  EXPECT_TRUE(mono.ctx().con.monochrome());

  RunContext& ctx = colour.ctx();
  // ApplyConsoleSettings reads both settings: "+" turns confirm mode on and a MMEMCOLOR of "-"
  // makes the console monochrome.
  ctx.mem.MMEMCONFIR = "+";
  ctx.mem.MMEMCOLOR = "-";
  ApplyConsoleSettings(ctx);
  EXPECT_TRUE(ctx.con.confirm());
  EXPECT_TRUE(ctx.con.monochrome());
  ctx.con.set_confirm(false);
  // RestoreConfirm reads MMEMCONFIR again, which undoes the direct set_confirm(false).
  RestoreConfirm(ctx);
  EXPECT_TRUE(ctx.con.confirm());
}

TEST(RunContextTest, TwoWorkstationsShareNothing) {
  Driver a;
  Driver b;
  // Bindings, confirm mode, screen, globals and the warning setting all belong to each Driver's
  // own context, so nothing done on a shows up on b.
  a.ctx().con.Bind('+', [](RunContext& c) { c.g.MNUMERO = 7; });
  a.ctx().con.set_confirm(true);
  a.ctx().con.Say(1, 1, "A");
  a.ctx().g.MOPCION = "1";
  EXPECT_EQ(b.ctx().con.Binding('+'), nullptr);
  EXPECT_FALSE(b.ctx().con.confirm());
  EXPECT_EQ(b.Text(1, 1, 1), " ");
  EXPECT_EQ(b.ctx().g.MOPCION, " ");
  a.ctx().mem.MMEMAVISO = "\a";
  b.ctx().mem.MMEMAVISO = "";
  SoundWarning(a.ctx());
  SoundWarning(b.ctx());
  EXPECT_EQ(a.Bells(), 1);
  EXPECT_EQ(b.Bells(), 0);
}

}  // namespace
}  // namespace talvera::testing
