// TmuxSession: runs a program in a real terminal -- a detached tmux session
// on a private server -- types keys into it and reads the screen back.
//
// Each session starts its own tmux server on a socket named after the test
// process (tmux -L), with no configuration file, and kills that server when
// destroyed, so tests neither see nor disturb any other tmux.  Waiting is
// done by polling the pane with a deadline, never by fixed sleeps.
//
//   TmuxSession tmux;
//   ASSERT_TRUE(tmux.Start(TALVERA_PROGRAM, 80, 25, dir));
//   ASSERT_TRUE(tmux.WaitFor("OPCION"));
//   tmux.SendText("1");
#ifndef TALVERA_TESTS_SUPPORT_TMUX_SESSION_H_
#define TALVERA_TESTS_SUPPORT_TMUX_SESSION_H_

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talvera::testing {

class TmuxSession {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{5000};

  // True when the tmux program can be run.
  static bool Available();

  TmuxSession();
  // Kills the private server and everything running in it.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts `command` (a /bin/sh command line) in a new session of `cols` x
  // `rows` whose working directory is `dir`.
  bool Start(const std::string& command, int cols, int rows, const std::string& dir);

  // Types text as it is (UTF-8), without interpreting key names.
  bool SendText(std::string_view text);
  // Presses a named key: "Enter", "Escape", "Up", "F5", "C-c" ...
  bool SendKey(std::string_view name);
  // Changes the window size; the program gets SIGWINCH.
  bool Resize(int cols, int rows);

  // The pane's text, one line per row (UTF-8); with `colours` the SGR
  // sequences are kept (capture-pane -e).
  std::string Capture(bool colours = false) const;
  // The pane's rows as separate strings.
  std::vector<std::string> Rows() const;
  // A tmux format expanded for the pane: "#{cursor_x},#{cursor_y}".
  std::string Format(std::string_view format) const;
  // True while the session exists (the program started by Start runs).
  bool Running() const;

  // Polls the pane until it shows `text`; *screen gets the last capture.
  bool WaitFor(std::string_view text, std::chrono::milliseconds timeout = kDefaultWait,
               std::string* screen = nullptr) const;
  // Polls the pane until `ready` holds for its text.
  bool WaitUntil(const std::function<bool(const std::string&)>& ready,
                 std::chrono::milliseconds timeout = kDefaultWait,
                 std::string* screen = nullptr) const;

  const std::string& socket() const { return socket_; }

 private:
  // Runs tmux on the private socket; returns its exit status, *out its output.
  int Tmux(const std::vector<std::string>& args, std::string* out = nullptr) const;

  std::string socket_;
  std::string socket_path_;
  bool started_ = false;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_TMUX_SESSION_H_
