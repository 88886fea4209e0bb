#include "support/driver.h"

#include "platform/codepage.h"

namespace talvera::testing {
namespace {

// The display is set up before the run context reads its colour capability.
MemoryDisplay& Prepared(MemoryDisplay& display, bool colour) {
  display.set_colour(colour);
  return display;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, Outcome outcome) {
  return os << (outcome == Outcome::kReturned ? "returned" : "keys ran out");
}

std::ostream& operator<<(std::ostream& os, Pos pos) {
  return os << "(" << pos.row << ", " << pos.col << ")";
}

Driver::Driver(bool colour) : ctx_(keys_, Prepared(display_, colour)) {}

Outcome Driver::Run(const std::function<void(RunContext&)>& routine) {
  try {
    routine(ctx_);
  } catch (const ScriptExhausted&) {
    return Outcome::kKeysRanOut;
  }
  return Outcome::kReturned;
}

std::string Driver::Text(int row, int col, int len) const {
  return Cp850ToUtf8(screen().RowText(row, col, len));
}

}  // namespace talvera::testing
