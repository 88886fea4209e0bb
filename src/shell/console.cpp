#include "shell/console.h"

#include <string>

namespace talvera {

Console::Console(KeySource& keys, Display& display) : keys_(keys), display_(display) {
  screen_.Clear(colours().normal);
}

void Console::SayAttr(int row, int col, std::string_view text, Attr attr) {
  screen_.Put(row, col, text, attr);
  screen_.SetCursor(row, col + static_cast<int>(text.size()));
}

void Console::Clear(int top, int left, int bottom, int right) {
  screen_.Fill(top, left, bottom, right, ' ', colours().normal);
}

void Console::ClearScreen() {
  screen_.Clear(colours().normal);
  screen_.SetCursor(0, 0);
}

void Console::Box(int top, int left, int bottom, int right, std::string_view frame) {
  if (frame.size() < 8 || top > bottom || left > right) return;
  const Attr attr = colours().normal;
  auto put = [&](int row, int col, char ch) {
    if (Screen::InRange(row, col)) screen_.at(row, col) = Cell{static_cast<uint8_t>(ch), attr};
  };
  for (int c = left; c <= right; ++c) {
    put(top, c, c == left ? frame[0] : c == right ? frame[2] : frame[1]);
    if (bottom != top) put(bottom, c, c == left ? frame[6] : c == right ? frame[4] : frame[5]);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, frame[7]);
    if (right != left) put(r, right, frame[3]);
    if (frame.size() > 8) {
      for (int c = left + 1; c < right; ++c) put(r, c, frame[8]);
    }
  }
}

void Console::SetCursorShape(int shape) {
  if (shape < 0 || shape > 4) shape = 1;
  screen_.set_cursor_shape(static_cast<CursorShape>(shape));
}

Key Console::Inkey() {
  if (!typeahead_.empty()) {
    last_key_ = typeahead_.front();
    typeahead_.pop_front();
    return last_key_;
  }
  Key key = kResize;
  while (key == kResize) {
    display_.Present(screen_);
    key = keys_.WaitKey();
  }
  last_key_ = key;
  return key;
}

void Console::ClearTypeahead() {
  typeahead_.clear();
  keys_.Flush();
}

void Console::Write(std::string_view text) {
  for (char ch : text) {
    if (ch == '\a') display_.Bell();
  }
}

void Console::Bind(Key key, KeyHandler handler) {
  if (handler) {
    bindings_[key] = std::move(handler);
  } else {
    bindings_.erase(key);
  }
}

const KeyHandler* Console::Binding(Key key) const {
  auto it = bindings_.find(key);
  return it == bindings_.end() ? nullptr : &it->second;
}

}  // namespace talvera
