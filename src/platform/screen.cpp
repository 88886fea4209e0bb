#include "platform/screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/codepage.h"

namespace talvera {

void Screen::Put(int row, int col, std::string_view text, Attr attr) {
  if (row < 0 || row >= kRows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c < 0) continue;
    if (c >= kCols) break;
    at(row, c) = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

void Screen::Fill(int top, int left, int bottom, int right, uint8_t ch, Attr attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kCols - 1);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) at(r, c) = Cell{ch, attr};
  }
}

ScreenRegion Screen::Save(int top, int left, int bottom, int right) const {
  ScreenRegion region;
  region.top = std::max(top, 0);
  region.left = std::max(left, 0);
  region.bottom = std::min(bottom, kRows - 1);
  region.right = std::min(right, kCols - 1);
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) region.cells.push_back(at(r, c));
  }
  return region;
}

void Screen::Restore(const ScreenRegion& region) {
  size_t i = 0;
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) {
      if (i < region.cells.size()) at(r, c) = region.cells[i++];
    }
  }
}

std::string Screen::RowText(int row, int col, int width) const {
  std::string out;
  if (row < 0 || row >= kRows) return out;
  for (int c = std::max(col, 0); c < kCols && c < col + width; ++c) {
    out.push_back(static_cast<char>(at(row, c).ch));
  }
  return out;
}

std::string Screen::RowUtf8(int row) const { return Cp850ToUtf8(RowText(row)); }

std::string Screen::Dump() const {
  std::string out;
  char label[8];
  for (int r = 0; r < kRows; ++r) {
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label;
    out += RowUtf8(r);
    out += "|\n";
  }
  std::snprintf(label, sizeof label, "%d", cursor_row_);
  out += "cursor " + std::string(label) + "," + std::to_string(cursor_col_) + "\n";
  return out;
}

}  // namespace talvera
