#include "platform/ansi_writer.h"

#include <vector>

#include "platform/codepage.h"

namespace talvera {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, white) to
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBold = 1;
constexpr int kReverse = 2;

int ForegroundCode(int pc) { return (pc & 8 ? 90 : 30) + kPcToAnsi[pc & 7]; }
int BackgroundCode(int pc) { return (pc & 8 ? 100 : 40) + kPcToAnsi[pc & 7]; }

// A monochrome adapter shows a coloured background as reverse video and a
// bright foreground as bold.
int MonochromeRendition(Attr attr) {
  int rendition = 0;
  if (AttrFg(attr) & 8) rendition |= kBold;
  if (AttrBg(attr) & 7) rendition |= kReverse;
  return rendition;
}

// DECSCUSR values.  Terminals draw an underline or a block, steady or
// blinking; the two underline-like shapes differ by blinking, and so do the
// two block-like ones.  The usual underline is steady, and the upper half
// block, which no terminal draws, becomes a blinking block.
int DecscusrValue(CursorShape shape) {
  switch (shape) {
    case CursorShape::kUnderline:
      return 4;  // steady underline
    case CursorShape::kLowerHalf:
      return 3;  // blinking underline
    case CursorShape::kBlock:
      return 2;  // steady block
    case CursorShape::kUpperHalf:
      return 1;  // blinking block
    case CursorShape::kHidden:
      break;
  }
  return 0;
}

// The Linux console's "CSI ? n c" sizes: 2 underline, 4 lower half, 5 lower
// two thirds (the nearest to an upper half it has), 6 full block.
int LinuxCursorValue(CursorShape shape) {
  switch (shape) {
    case CursorShape::kUnderline:
      return 2;
    case CursorShape::kLowerHalf:
      return 4;
    case CursorShape::kBlock:
      return 6;
    case CursorShape::kUpperHalf:
      return 5;
    case CursorShape::kHidden:
      break;
  }
  return 0;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool IsMonochromeDecTerminal(std::string_view term) {
  for (std::string_view name : {"vt52", "vt100", "vt102", "vt220", "vt320", "vt420"}) {
    if (term == name || (StartsWith(term, name) && term[name.size()] == '-')) return true;
  }
  return false;
}

// Breaks ASCII text at spaces into lines of at most `width` characters; a
// word longer than the width is cut.
std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (static_cast<int>(line.size()) > width && width > 0) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void AppendCursorPosition(int row, int col, std::string* out) {
  if (row == 0 && col == 0) {
    out->append("\x1b[H");
    return;
  }
  out->append("\x1b[");
  out->append(std::to_string(row + 1));
  out->push_back(';');
  out->append(std::to_string(col + 1));
  out->push_back('H');
}

}  // namespace

AnsiDialect DialectForTerm(const char* term) {
  AnsiDialect dialect;
  const std::string_view name = term == nullptr ? "" : term;
  const bool mono_suffix = name.size() > 2 && name.substr(name.size() - 2) == "-m";
  dialect.colour =
      !(name.empty() || name == "dumb" || name.find("mono") != std::string_view::npos ||
        mono_suffix || IsMonochromeDecTerminal(name));
  dialect.linux_console = name == "linux" || StartsWith(name, "linux-");
  return dialect;
}

void AnsiWriter::Invalidate() {
  valid_ = false;
  row_ = col_ = -1;
  fg_ = bg_ = rendition_ = -1;
  visible_ = -1;
  shape_ = -1;
}

std::string_view AnsiWriter::EnterSequence() { return "\x1b[?1049h\x1b[?7l\x1b[?25l"; }

std::string AnsiWriter::LeaveSequence(bool reset_cursor_shape) const {
  std::string out = "\x1b[0m";
  if (reset_cursor_shape) out += dialect_.linux_console ? "\x1b[?0c" : "\x1b[0 q";
  // The Linux console has no alternate screen: clear the program's screen
  // so that the shell does not write over it.
  if (dialect_.linux_console) out += "\x1b[H\x1b[2J";
  out += "\x1b[?25h\x1b[?7h\x1b[?1049l";
  return out;
}

void AnsiWriter::Render(const Screen& screen, std::string* out) {
  if (!valid_) {
    out->append("\x1b[0m\x1b[2J");
    fg_ = bg_ = -1;  // the terminal's default colours are none of ours
    rendition_ = 0;
  }
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.at(row, col);
      if (valid_ && shown_.at(row, col) == cell) continue;
      DrawCell(row, col, cell, out);
    }
  }
  shown_ = screen;
  valid_ = true;
  PlaceCursor(screen, out);
}

void AnsiWriter::DrawCell(int row, int col, const Cell& cell, std::string* out) {
  if (visible_ != 0) SetCursorVisible(false, out);  // no cursor flicker while drawing
  MoveTo(row, col, out);
  SetAttr(cell.attr, out);
  out->append(Cp850ToUtf8(cell.ch));
  if (col + 1 < Screen::kCols) {
    col_ = col + 1;
  } else {
    row_ = col_ = -1;  // at the margin terminals disagree on where the cursor is
  }
}

void AnsiWriter::PlaceCursor(const Screen& screen, std::string* out) {
  const int row = screen.cursor_row();
  const int col = screen.cursor_col();
  const CursorShape shape = screen.cursor_shape();
  if (shape == CursorShape::kHidden || !Screen::InRange(row, col)) {
    if (visible_ != 0) SetCursorVisible(false, out);
    return;
  }
  MoveTo(row, col, out);
  if (shape_ != static_cast<int>(shape)) SetCursorShape(shape, out);
  if (visible_ != 1) SetCursorVisible(true, out);
}

void AnsiWriter::MoveTo(int row, int col, std::string* out) {
  if (row == row_ && col == col_) return;
  AppendCursorPosition(row, col, out);
  row_ = row;
  col_ = col;
}

void AnsiWriter::SetAttr(Attr attr, std::string* out) {
  if (dialect_.colour) {
    SetColours(AttrFg(attr), AttrBg(attr), out);
  } else {
    SetRendition(MonochromeRendition(attr), out);
  }
}

void AnsiWriter::SetColours(int fg, int bg, std::string* out) {
  if (fg == fg_ && bg == bg_) return;
  out->append("\x1b[");
  if (fg != fg_) out->append(std::to_string(ForegroundCode(fg)));
  if (bg != bg_) {
    if (fg != fg_) out->push_back(';');
    out->append(std::to_string(BackgroundCode(bg)));
  }
  out->push_back('m');
  fg_ = fg;
  bg_ = bg;
}

void AnsiWriter::SetRendition(int rendition, std::string* out) {
  if (rendition == rendition_) return;
  out->append("\x1b[0");
  if (rendition & kBold) out->append(";1");
  if (rendition & kReverse) out->append(";7");
  out->push_back('m');
  rendition_ = rendition;
}

void AnsiWriter::SetCursorVisible(bool visible, std::string* out) {
  out->append(visible ? "\x1b[?25h" : "\x1b[?25l");
  visible_ = visible ? 1 : 0;
}

void AnsiWriter::SetCursorShape(CursorShape shape, std::string* out) {
  if (dialect_.linux_console) {
    out->append("\x1b[?" + std::to_string(LinuxCursorValue(shape)) + "c");
  } else {
    out->append("\x1b[" + std::to_string(DecscusrValue(shape)) + " q");
  }
  shape_ = static_cast<int>(shape);
  changed_shape_ = true;
}

void AnsiWriter::RenderMessage(std::string_view message, int rows, int cols, std::string* out) {
  Invalidate();
  out->append("\x1b[0m\x1b[2J");
  SetCursorVisible(false, out);
  const std::vector<std::string> lines = WrapText(message, cols);
  const int top = rows > static_cast<int>(lines.size()) ? (rows - lines.size()) / 2 : 0;
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    const int col = cols > static_cast<int>(lines[i].size()) ? (cols - lines[i].size()) / 2 : 0;
    AppendCursorPosition(top + static_cast<int>(i), col, out);
    out->append(lines[i]);
  }
  row_ = col_ = -1;
  fg_ = bg_ = rendition_ = -1;
}

}  // namespace talvera
