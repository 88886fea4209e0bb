// Screen: the 25 x 80 text screen the program draws on.
//
// Every drawing routine writes code page 850 characters with a colour
// attribute into this buffer; the terminal (or the headless display of the
// tests) shows it when the program waits for a key.  Nothing here knows about
// terminals.
#ifndef TALVERA_PLATFORM_SCREEN_H_
#define TALVERA_PLATFORM_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvera {

// A PC text attribute: low nibble foreground, high nibble background, colours
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown/yellow, 7 white,
// plus 8 for the bright variant.
using Attr = uint8_t;

constexpr Attr MakeAttr(int fg, int bg) { return static_cast<Attr>((fg & 15) | ((bg & 15) << 4)); }
constexpr int AttrFg(Attr a) { return a & 15; }
constexpr int AttrBg(Attr a) { return (a >> 4) & 15; }

struct Cell {
  uint8_t ch = ' ';  // code page 850
  Attr attr = MakeAttr(7, 0);
  bool operator==(const Cell&) const = default;
};

// Cursor shapes as the settings number them; kHidden hides the cursor.
enum class CursorShape : uint8_t { kHidden = 0, kUnderline = 1, kLowerHalf = 2, kBlock = 3, kUpperHalf = 4 };

// A saved rectangle of cells (inclusive coordinates).
struct ScreenRegion {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen() { Clear(MakeAttr(7, 0)); }

  Cell& at(int row, int col) { return cells_[row * kCols + col]; }
  const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }
  static bool InRange(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

  // Writes code page 850 text from (row, col); characters past column 79 are
  // dropped, rows outside the screen are ignored.
  void Put(int row, int col, std::string_view text, Attr attr);
  // Fills the rectangle (inclusive) with one character.
  void Fill(int top, int left, int bottom, int right, uint8_t ch, Attr attr);
  void Clear(Attr attr) { Fill(0, 0, kRows - 1, kCols - 1, ' ', attr); }

  ScreenRegion Save(int top, int left, int bottom, int right) const;
  ScreenRegion SaveAll() const { return Save(0, 0, kRows - 1, kCols - 1); }
  void Restore(const ScreenRegion& region);

  void SetCursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
  }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }
  CursorShape cursor_shape() const { return cursor_shape_; }

  // The code page 850 characters of a row, or of part of it.
  std::string RowText(int row, int col = 0, int width = kCols) const;
  // The same converted to UTF-8.
  std::string RowUtf8(int row) const;
  // All 25 rows in UTF-8 with row numbers, for failure messages.
  std::string Dump() const;

  bool operator==(const Screen& other) const { return cells_ == other.cells_; }

 private:
  std::array<Cell, kRows * kCols> cells_;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  CursorShape cursor_shape_ = CursorShape::kUnderline;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_SCREEN_H_
