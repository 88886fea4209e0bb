// Driver: one headless workstation for screen tests.
//
// A driver owns a scripted keyboard, an in-memory display and a run context
// built on them.  A test types keys, runs a screen or routine until it
// returns or the keys run out, and then looks at the screen:
//
//   Driver d;
//   d.Type("5");
//   EXPECT_EQ(d.Run([](RunContext& c) { F_OPCION(c, "123-", ""); }), Outcome::kKeysRanOut);
//   EXPECT_EQ(d.Bells(), 2);
//   EXPECT_EQ(d.Cursor(), (Pos{23, 18}));
//
// Two drivers in one test are two workstations.
#ifndef TALVERA_TESTS_SUPPORT_DRIVER_H_
#define TALVERA_TESTS_SUPPORT_DRIVER_H_

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/run_context.h"
#include "support/headless.h"

namespace talvera::testing {

// How a run ended.
enum class Outcome {
  kReturned,    // the routine returned
  kKeysRanOut,  // the routine wanted a key after the script ended
};
std::ostream& operator<<(std::ostream& os, Outcome outcome);

// A screen position.
struct Pos {
  int row = 0, col = 0;
  bool operator==(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& os, Pos pos);

class Driver {
 public:
  // `colour` false gives a display without colour.
  explicit Driver(bool colour = true);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  RunContext& ctx() { return ctx_; }
  ScriptedKeys& keys() { return keys_; }
  MemoryDisplay& display() { return display_; }

  // Queues keys (see ParseKeys: "123{Enter}{PgDn}ñ").
  void Type(std::string_view script) { keys_.Type(script); }
  // Keys typed but not yet read.
  size_t KeysLeft() const { return keys_.remaining(); }

  // Runs `routine` until it returns or wants a key the script does not have.
  Outcome Run(const std::function<void(RunContext&)>& routine);
  // Types `script` and runs `routine`.
  Outcome Run(std::string_view script, const std::function<void(RunContext&)>& routine) {
    Type(script);
    return Run(routine);
  }

  // The screen as it is now (the routine's drawing, presented or not).
  const Screen& screen() const { return ctx_.con.screen(); }
  // A whole row in UTF-8.
  std::string Row(int row) const { return screen().RowUtf8(row); }
  // `len` characters from (row, col) in UTF-8.
  std::string Text(int row, int col, int len) const;
  Attr AttrAt(int row, int col) const { return screen().at(row, col).attr; }
  Pos Cursor() const { return {screen().cursor_row(), screen().cursor_col()}; }
  // Bells sounded since the driver was made (or since ResetBells).
  int Bells() const { return display_.bells(); }
  void ResetBells() { display_.reset_bells(); }
  // The screen with row numbers and the cursor, for failure messages.
  std::string Dump() const { return screen().Dump(); }

 private:
  ScriptedKeys keys_;
  MemoryDisplay display_;
  RunContext ctx_;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_DRIVER_H_
