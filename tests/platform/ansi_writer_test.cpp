#include "platform/ansi_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_count.h"

namespace talvera {
namespace {

constexpr Attr kNormal = MakeAttr(0, 7);  // black on white
constexpr Attr kTitle = MakeAttr(1, 7);   // blue on white

using testing::Count;

// The main frame of the program: box of rows 2-24 shaded inside.
Screen FramedScreen() {
  Screen s;
  s.Clear(kNormal);
  s.Fill(2, 0, 24, 79, 0xB0, kTitle);                               // ░
  s.Put(2, 0, "\xC9" + std::string(78, '\xCD') + "\xBB", kTitle);   // ╔═╗
  s.Put(24, 0, "\xC8" + std::string(78, '\xCD') + "\xBC", kTitle);  // ╚═╝
  for (int row = 3; row < 24; ++row) {
    s.Put(row, 0, "\xBA", kTitle);   // ║
    s.Put(row, 79, "\xBA", kTitle);  // ║
  }
  s.SetCursor(23, 18);
  return s;
}

TEST(AnsiWriter, ShouldSendTheWholeScreenFirstThenOnlyTheChangedCell) {
  AnsiWriter writer(AnsiDialect{});
  Screen s = FramedScreen();
  std::string first;
  writer.Render(s, &first);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u) << "a first frame starts on a clean terminal";
  // One row of the frame goes out as one run of text, without escapes.
  std::string top = "\xe2\x95\x94";
  for (int i = 0; i < 78; ++i) top += "\xe2\x95\x90";
  top += "\xe2\x95\x97";
  EXPECT_NE(first.find(top), std::string::npos);
  EXPECT_EQ(Count(first, "\xe2\x96\x91"), 21u * 78u) << "every shaded cell is sent";
  EXPECT_EQ(Count(first, "\x1b[30;47m"), 1u) << "colours are set once for rows 0-1";
  EXPECT_EQ(Count(first, "\x1b[34m"), 1u) << "then only the foreground, once, for the frame";

  // The cursor is where the screen wants it and already shown: changing one
  // cell sends hide, move, the character, move back, show.
  s.Put(10, 40, "Z", kTitle);
  std::string second;
  writer.Render(s, &second);
  EXPECT_EQ(second, "\x1b[?25l\x1b[11;41HZ\x1b[24;19H\x1b[?25h");

  std::string third;
  writer.Render(s, &third);
  EXPECT_EQ(third, "") << "nothing changed, nothing sent";

  s.SetCursor(23, 19);
  std::string fourth;
  writer.Render(s, &fourth);
  EXPECT_EQ(fourth, "\x1b[24;20H") << "a cursor move alone";
}

TEST(AnsiWriter, ShouldSkipMovesAndColoursAlreadyInEffect) {
  AnsiWriter writer(AnsiDialect{});
  Screen s = FramedScreen();
  std::string out;
  writer.Render(s, &out);
  s.Put(5, 10, "ab", kTitle);
  s.Put(5, 12, "c", MakeAttr(4, 7));  // red on white: only the foreground changes
  s.Put(5, 13, "d", MakeAttr(4, 1));  // then only the background
  out.clear();
  writer.Render(s, &out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[6;11Hab\x1b[31mc\x1b[44md\x1b[24;19H\x1b[?25h");
}

TEST(AnsiWriter, ShouldMapPcColoursToAnsiOrder) {
  struct ColourCase {
    int pc;
    const char* fg;
    const char* bg;
    const char* what;
  };
  const ColourCase kCases[] = {
      {0, "30", "40", "black"},
      {1, "34", "44", "blue"},
      {2, "32", "42", "green"},
      {3, "36", "46", "cyan"},
      {4, "31", "41", "red"},
      {5, "35", "45", "magenta"},
      {6, "33", "43", "brown"},
      {7, "37", "47", "white (light grey)"},
      {8, "90", "100", "dark grey"},
      {9, "94", "104", "bright blue"},
      {12, "91", "101", "bright red"},
      {14, "93", "103", "yellow"},
      {15, "97", "107", "bright white"},
  };
  for (const ColourCase& c : kCases) {
    SCOPED_TRACE(c.what);
    AnsiWriter writer(AnsiDialect{});
    Screen s;
    s.Clear(MakeAttr(c.pc, c.pc ^ 8));
    s.Put(0, 0, "x", MakeAttr(c.pc, c.pc));
    std::string out;
    writer.Render(s, &out);
    EXPECT_NE(out.find("\x1b[" + std::string(c.fg) + ";" + c.bg + "m"), std::string::npos)
        << out.substr(0, 40);
  }
}

TEST(AnsiWriter, ShouldShowMonochromeRenditionsWithoutColour) {
  AnsiWriter writer(AnsiDialect{.colour = false});
  Screen s;
  s.Clear(MakeAttr(7, 0));
  s.Put(0, 0, "A", MakeAttr(0, 7));   // black on white: reverse
  s.Put(0, 1, "B", MakeAttr(15, 0));  // bright white: bold
  s.Put(0, 2, "C", MakeAttr(14, 9));  // yellow on bright blue: both
  s.Put(0, 3, "D", MakeAttr(7, 0));   // normal
  std::string out;
  writer.Render(s, &out);
  EXPECT_NE(out.find("\x1b[0;7mA\x1b[0;1mB\x1b[0;1;7mC\x1b[0mD"), std::string::npos);
  for (size_t pos = out.find("\x1b["); pos != std::string::npos; pos = out.find("\x1b[", pos + 1)) {
    const size_t end = out.find_first_of("mHJlhq", pos + 2);
    if (out[end] != 'm') continue;
    const std::string sgr = out.substr(pos, end + 1 - pos);
    EXPECT_TRUE(sgr == "\x1b[0m" || sgr == "\x1b[0;1m" || sgr == "\x1b[0;7m" ||
                sgr == "\x1b[0;1;7m")
        << "no colour codes, but " << sgr.substr(1);
  }
}

TEST(AnsiWriter, ShouldSetCursorShapesAndHideTheCursor) {
  struct ShapeCase {
    CursorShape shape;
    bool linux_console;
    const char* sequence;
  };
  const ShapeCase kCases[] = {
      {CursorShape::kUnderline, false, "\x1b[4 q"}, {CursorShape::kLowerHalf, false, "\x1b[3 q"},
      {CursorShape::kBlock, false, "\x1b[2 q"},     {CursorShape::kUpperHalf, false, "\x1b[1 q"},
      {CursorShape::kUnderline, true, "\x1b[?2c"},  {CursorShape::kLowerHalf, true, "\x1b[?4c"},
      {CursorShape::kBlock, true, "\x1b[?6c"},      {CursorShape::kUpperHalf, true, "\x1b[?5c"},
  };
  for (const ShapeCase& c : kCases) {
    SCOPED_TRACE(c.sequence + 2);
    AnsiWriter writer(AnsiDialect{.colour = true, .linux_console = c.linux_console});
    Screen s;
    s.SetCursor(3, 4);
    s.set_cursor_shape(c.shape);
    std::string out;
    writer.Render(s, &out);
    const std::string tail = std::string("\x1b[4;5H") + c.sequence + "\x1b[?25h";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_TRUE(writer.changed_cursor_shape());
    const std::string leave = writer.LeaveSequence(true);
    EXPECT_NE(leave.find(c.linux_console ? "\x1b[?0c" : "\x1b[0 q"), std::string::npos);
  }

  AnsiWriter writer(AnsiDialect{});
  Screen s;
  std::string out;
  writer.Render(s, &out);
  s.set_cursor_shape(CursorShape::kHidden);
  out.clear();
  writer.Render(s, &out);
  EXPECT_EQ(out, "\x1b[?25l");
  s.set_cursor_shape(CursorShape::kUnderline);
  s.SetCursor(25, 0);  // off the screen
  out.clear();
  writer.Render(s, &out);
  EXPECT_EQ(out, "") << "a cursor off the screen stays hidden";
}

TEST(AnsiWriter, ShouldRedrawEverythingAfterInvalidate) {
  AnsiWriter writer(AnsiDialect{});
  const Screen s = FramedScreen();
  std::string first, again;
  writer.Render(s, &first);
  writer.Invalidate();
  writer.Render(s, &again);
  EXPECT_EQ(again, first);
}

TEST(AnsiWriter, ShouldCentreTheMessageAndRedrawAfterIt) {
  AnsiWriter writer(AnsiDialect{});
  const std::string message = "La ventana debe tener al menos 80 x 25 caracteres";
  std::string out;
  writer.RenderMessage(message, 20, 60, &out);
  EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[?25l\x1b[10;6H" + message);

  out.clear();
  writer.RenderMessage(message, 10, 20, &out);
  EXPECT_NE(out.find("\x1b[4;3HLa ventana debe"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[5;1Htener al menos 80 x"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[6;4H25 caracteres"), std::string::npos) << out;

  const Screen s = FramedScreen();
  out.clear();
  writer.Render(s, &out);
  EXPECT_EQ(Count(out, "\xe2\x96\x91"), 21u * 78u) << "the screen comes back whole";
}

TEST(AnsiWriter, ShouldLeaveWithoutTouchingTheCursorShapeItNeverSet) {
  AnsiWriter writer(AnsiDialect{});
  EXPECT_EQ(writer.LeaveSequence(false), "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l");
  EXPECT_EQ(AnsiWriter::EnterSequence(), "\x1b[?1049h\x1b[?7l\x1b[?25l");
  AnsiWriter linux_console(AnsiDialect{.colour = true, .linux_console = true});
  EXPECT_EQ(linux_console.LeaveSequence(false), "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l")
      << "no alternate screen there: the program's screen is cleared";
}

TEST(AnsiDialect, ShouldTellColourTerminalsFromMonochromeOnes) {
  struct TermCase {
    const char* term;
    bool colour;
    bool linux_console;
  };
  const TermCase kCases[] = {
      {nullptr, false, false},         {"", false, false},       {"dumb", false, false},
      {"xterm-mono", false, false},    {"vt100", false, false},  {"vt220", false, false},
      {"vt100-am", false, false},      {"wy50-m", false, false}, {"xterm", true, false},
      {"xterm-256color", true, false}, {"screen", true, false},  {"tmux-256color", true, false},
      {"rxvt-unicode", true, false},   {"linux", true, true},    {"vt1000", true, false},
      {"ansi", true, false},
  };
  for (const TermCase& c : kCases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    const AnsiDialect d = DialectForTerm(c.term);
    EXPECT_EQ(d.colour, c.colour);
    EXPECT_EQ(d.linux_console, c.linux_console);
  }
}

}  // namespace
}  // namespace talvera
