// Headless console for tests: a scripted keyboard and an in-memory display.
//
// A test types a script of keys ("123{Enter}{PgDn}ñ") into the real screens;
// when the script runs out the keyboard throws ScriptExhausted, which unwinds
// the program back to the test, leaving the screen as the user would see it.
#ifndef TALVERA_TESTS_SUPPORT_HEADLESS_H_
#define TALVERA_TESTS_SUPPORT_HEADLESS_H_

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_io.h"

namespace talvera::testing {

// Thrown by ScriptedKeys when a key is wanted and none is left.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// Parses a key script: UTF-8 characters stand for themselves (converted to
// code page 850); names in braces are special keys: {Enter} {Esc} {Ins}
// {Del} {Home} {End} {PgUp} {PgDn} {Up} {Down} {Left} {Right} {Bksp} {Tab}
// {F1}..{F12}; {{ is a literal brace.  A repeat count may follow a name:
// {Enter*3}.  Throws std::invalid_argument on an unknown name.
std::vector<Key> ParseKeys(std::string_view script);

class ScriptedKeys : public KeySource {
 public:
  void Type(std::string_view script);
  void Push(Key key) { keys_.push_back({key, {}}); }
  // Queues an action that runs when the program wants the next key after
  // the keys queued before it (to change files while a window waits).
  void Call(std::function<void()> action) { keys_.push_back({kNoKey, std::move(action)}); }
  // Keys (and actions) queued but not yet read.
  size_t remaining() const { return keys_.size(); }

  Key WaitKey() override;
  bool KeyPending() override { return !keys_.empty(); }
  // Type-ahead is never discarded: the script is what the user will type.
  void Flush() override {}

 private:
  struct Entry {
    Key key;
    std::function<void()> action;  // runs instead of giving a key when set
  };
  std::deque<Entry> keys_;
};

class MemoryDisplay : public Display {
 public:
  void Present(const Screen& screen) override {
    last_ = screen;
    ++presents_;
  }
  void Bell() override { ++bells_; }
  bool HasColour() const override { return colour_; }
  void Suspend() override { ++suspends_; }
  void Resume() override { ++resumes_; }

  void set_colour(bool colour) { colour_ = colour; }
  int bells() const { return bells_; }
  void reset_bells() { bells_ = 0; }
  int presents() const { return presents_; }
  // Times the terminal was handed over to an outside program and taken back.
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  const Screen& last() const { return last_; }

 private:
  Screen last_;
  int bells_ = 0;
  int presents_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  bool colour_ = true;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_HEADLESS_H_
