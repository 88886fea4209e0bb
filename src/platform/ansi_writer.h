// ANSI writer: the bytes that make a terminal show a Screen.
//
// Remembers what the terminal shows -- the last frame sent, where the
// terminal's cursor stands, the colours in effect, the cursor's shape and
// visibility -- so that each frame sends only the cells that changed and no
// cursor move or colour change that is already in effect.  It only builds
// byte strings; the terminal writes them (src/platform/terminal.h).
#ifndef TALVERA_PLATFORM_ANSI_WRITER_H_
#define TALVERA_PLATFORM_ANSI_WRITER_H_

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace talvera {

// What kind of terminal the bytes are for.
struct AnsiDialect {
  // False: monochrome renditions (bold, reverse video) stand in for colours.
  bool colour = true;
  // The Linux console sets cursor shapes with its own sequence ("CSI ? n c").
  bool linux_console = false;
};

// The dialect for a value of TERM.  Colour is off when TERM is unset or empty,
// "dumb", names a monochrome variant ("mono" anywhere in the name, or a "-m"
// suffix), or names a DEC terminal whose terminfo entry has no colours
// (vt52, vt100, vt102, vt220, vt320, vt420 and their variants such as
// "vt100-am").  Every other terminal is taken to know the 16 ANSI colours.
AnsiDialect DialectForTerm(const char* term);

class AnsiWriter {
 public:
  explicit AnsiWriter(AnsiDialect dialect) : dialect_(dialect) {}

  // Appends the bytes that turn the last frame sent into `screen`, drawn at
  // the terminal's top-left corner, and place the cursor.  The first frame
  // after construction or Invalidate clears the terminal and sends every cell.
  void Render(const Screen& screen, std::string* out);

  // Appends the bytes that show `message` (ASCII) centred on a blank terminal
  // of `rows` x `cols`, broken at spaces into lines that fit, cursor hidden.
  // The next Render redraws everything.
  void RenderMessage(std::string_view message, int rows, int cols, std::string* out);

  // Forgets what the terminal shows: the next Render redraws everything.
  void Invalidate();

  // True once a cursor shape has been sent, so that leaving must put the
  // terminal's own shape back.
  bool changed_cursor_shape() const { return changed_shape_; }

  const AnsiDialect& dialect() const { return dialect_; }

  // Bytes that take over the terminal: alternate screen, no automatic wrap at
  // the right margin (so the bottom-right cell never scrolls), cursor hidden.
  static std::string_view EnterSequence();

  // Bytes that undo EnterSequence: default colours, cursor shown, automatic
  // wrap on, main screen back (the Linux console, which has no alternate
  // screen, is cleared instead); with `reset_cursor_shape` also the
  // terminal's default cursor shape.
  std::string LeaveSequence(bool reset_cursor_shape) const;

 private:
  void DrawCell(int row, int col, const Cell& cell, std::string* out);
  void PlaceCursor(const Screen& screen, std::string* out);
  void MoveTo(int row, int col, std::string* out);
  void SetAttr(Attr attr, std::string* out);
  void SetColours(int fg, int bg, std::string* out);
  void SetRendition(int rendition, std::string* out);
  void SetCursorVisible(bool visible, std::string* out);
  void SetCursorShape(CursorShape shape, std::string* out);

  AnsiDialect dialect_;
  Screen shown_;  // the cells the terminal shows, when valid_
  bool valid_ = false;
  int row_ = -1;  // where the terminal's cursor stands; -1 unknown
  int col_ = -1;
  int fg_ = -1;  // colours in effect; -1 unknown
  int bg_ = -1;
  int rendition_ = -1;  // monochrome rendition in effect; -1 unknown
  int visible_ = -1;    // cursor: 1 shown, 0 hidden, -1 unknown
  int shape_ = -1;      // CursorShape last sent; -1 none since Invalidate
  bool changed_shape_ = false;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_ANSI_WRITER_H_
