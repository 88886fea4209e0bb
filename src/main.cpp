// TALVERA-16 entry point.
//
// TEMPORARY: a small demonstration of the terminal until the start-up
// sequence (settings, title screen, tables, main menu) replaces it.  It draws
// the main frame, asks for an option on row 23, shows the key typed in the
// answer field and ends on "-", giving the terminal back.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

using talvera::Key;
using talvera::MakeAttr;
using talvera::Screen;

constexpr talvera::Attr kNormal = MakeAttr(0, 7);  // black on white
constexpr talvera::Attr kTitle = MakeAttr(1, 7);   // blue on white

// A box drawn with the frame characters "╔═╗║╝═╚║" and filled with `fill`.
void DrawBox(Screen& s, int top, int left, int bottom, int right, uint8_t fill) {
  s.Fill(top, left, bottom, right, fill, kTitle);
  const std::string side(right - left - 1, '\xCD');     // ═
  s.Put(top, left, "\xC9" + side + "\xBB", kTitle);     // ╔═╗
  s.Put(bottom, left, "\xC8" + side + "\xBC", kTitle);  // ╚═╝
  for (int row = top + 1; row < bottom; ++row) {
    s.Put(row, left, "\xBA", kTitle);   // ║
    s.Put(row, right, "\xBA", kTitle);  // ║
  }
}

void DrawDemo(Screen& s) {
  s.Clear(kNormal);
  DrawBox(s, 2, 0, 24, 79, 0xB0);  // ░
  DrawBox(s, 22, 0, 24, 79, ' ');
  const std::string title = " TALVERA-16 ";
  s.Put(3, (1 + 78 - static_cast<int>(title.size())) / 2, title, kTitle);
  s.Put(23, 4, "\xA8 OPCION ?   [ ]  [-] Salir", kNormal);  // "¿ OPCION ?   [ ]  [-] Salir"
  s.SetCursor(23, 18);
  s.set_cursor_shape(talvera::CursorShape::kUnderline);
}

}  // namespace

int main() {
  std::unique_ptr<talvera::Terminal> terminal;
  const talvera::Status status = talvera::Terminal::Open(talvera::TerminalOptions{}, &terminal);
  if (!status.ok()) {
    std::fprintf(stderr, "TALVERA-16: no hay un terminal disponible (%s)\n",
                 status.ToString().c_str());
    return 1;
  }
  Screen screen;
  DrawDemo(screen);
  for (;;) {
    terminal->Present(screen);
    const Key key = terminal->WaitKey();
    if (key == '-') break;
    if (talvera::IsCharKey(key)) {
      screen.Put(23, 18, std::string(1, static_cast<char>(key)), kNormal);
    }
  }
  return 0;
}
