// The terminal backend driven through a pseudo-terminal: the test holds the
// master side and sees every byte the Terminal writes to the slave side.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "support/text_count.h"

namespace talvera {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const std::string kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l";
const std::string kLeaveTail = "\x1b[?25h\x1b[?7h\x1b[?1049l";
const std::string kShade = "\xe2\x96\x91";    // ░
constexpr size_t kShadedCells = 23 * 80 - 3;  // rows 2-24 but for "╔═╗"

using testing::Count;

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

Screen ShadedScreen() {
  Screen s;
  s.Clear(MakeAttr(0, 7));
  s.Fill(2, 0, 24, 79, 0xB0, MakeAttr(1, 7));   // ░ blue on white
  s.Put(2, 0, "\xC9\xCD\xBB", MakeAttr(1, 7));  // ╔═╗
  s.SetCursor(23, 18);
  return s;
}

class PtyTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    SetSize(25, 80);
    ASSERT_EQ(tcgetattr(slave_, &original_), 0);
  }

  void TearDown() override {
    close(slave_);
    close(master_);
  }

  void SetSize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }

  std::unique_ptr<Terminal> Open(bool handle_signals = false, const char* term = "xterm") {
    TerminalOptions options;
    options.in_fd = options.out_fd = slave_;
    options.term = term;
    options.handle_signals = handle_signals;
    std::unique_ptr<Terminal> terminal;
    const Status s = Terminal::Open(options, &terminal);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return terminal;
  }

  // What the Terminal wrote, read until `until` shows up (or, with no
  // `until`, until the line has been quiet for a moment).
  std::string Drain(std::string_view until = {}) {
    std::string out;
    const auto deadline = steady_clock::now() + milliseconds(3000);
    while (steady_clock::now() < deadline) {
      if (!until.empty() && out.find(until) != std::string::npos) break;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, until.empty() ? 50 : 100) <= 0) {
        if (until.empty()) break;
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  termios SlaveMode() {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }

  // Waits until the Terminal sees a key (the pty hands bytes over in the
  // background).
  bool WaitPending(Terminal& terminal) {
    const auto deadline = steady_clock::now() + milliseconds(3000);
    while (steady_clock::now() < deadline) {
      if (terminal.KeyPending()) return true;
      usleep(5000);
    }
    return false;
  }

  // Waits until the slave's mode is (or is no longer) the original one.
  bool WaitForMode(bool original) {
    const auto deadline = steady_clock::now() + milliseconds(3000);
    while (steady_clock::now() < deadline) {
      if (SameMode(SlaveMode(), original_) == original) return true;
      usleep(5000);
    }
    return false;
  }

  int master_ = -1;
  int slave_ = -1;
  termios original_{};
};

TEST_F(PtyTerminalTest, ShouldTakeTheTerminalAndGiveItBackUnchanged) {
  auto terminal = Open();
  ASSERT_TRUE(terminal);
  const termios raw = SlaveMode();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u) << "no line editing, echo or signal keys";
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u) << "Enter arrives as CR, Ctrl+S is a key";
  EXPECT_EQ(Drain(kEnter), kEnter);

  terminal->Bell();
  EXPECT_EQ(Drain("\a"), "\a");

  Screen s = ShadedScreen();
  s.set_cursor_shape(CursorShape::kBlock);
  terminal->Present(s);
  Drain("\x1b[?25h");
  terminal.reset();
  const std::string leave = Drain(kLeaveTail);
  EXPECT_EQ(leave, "\x1b[0m\x1b[0 q" + kLeaveTail) << "colours, cursor shape, screen put back";
  EXPECT_TRUE(SameMode(SlaveMode(), original_));
}

TEST_F(PtyTerminalTest, ShouldSendTheWholeScreenThenOnlyTheChangedCell) {
  auto terminal = Open();
  Drain(kEnter);
  Screen s = ShadedScreen();
  terminal->Present(s);
  const std::string first = Drain("\x1b[24;19H\x1b[4 q\x1b[?25h");
  EXPECT_EQ(Count(first, kShade), kShadedCells);
  EXPECT_NE(first.find("\x1b[34m\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"), std::string::npos)
      << "box characters in UTF-8, blue on white";

  s.Put(12, 40, "\xA4", MakeAttr(1, 7));  // ñ
  terminal->Present(s);
  EXPECT_EQ(Drain("\x1b[?25h"), "\x1b[?25l\x1b[13;41H\xc3\xb1\x1b[24;19H\x1b[?25h");

  terminal->Present(s);
  EXPECT_EQ(Drain(), "") << "an unchanged screen sends nothing";
}

TEST_F(PtyTerminalTest, ShouldReadKeysTypedOnTheTerminal) {
  auto terminal = Open();
  Type(
      "\x1b[A"
      "\xc3\xb1"
      "\r"
      "\x1b[6~");
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Up");
  EXPECT_EQ(terminal->WaitKey(), 0xA4) << "ñ in code page 850";
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Enter");
  EXPECT_EQ(KeyName(terminal->WaitKey()), "PgDn");
  EXPECT_FALSE(terminal->KeyPending());

  Type("\x1b");
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Esc") << "a lone ESC once the silence has passed";

  Type("\x1b[");
  Type("B");
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Down") << "a sequence arriving in two writes";

  Type("abc");
  ASSERT_TRUE(WaitPending(*terminal));
  terminal->Flush();
  EXPECT_FALSE(terminal->KeyPending()) << "type-ahead discarded";
}

TEST_F(PtyTerminalTest, ShouldAskForABiggerWindowAndRedrawAfterTheResize) {
  auto terminal = Open(/*handle_signals=*/true);
  Drain(kEnter);
  SetSize(20, 60);
  const Screen s = ShadedScreen();
  terminal->Present(s);
  const std::string message = Drain(Terminal::kSizeMessage);
  EXPECT_NE(message.find(std::string("\x1b[10;6H") + Terminal::kSizeMessage), std::string::npos)
      << "centred on the 60 x 20 window";
  EXPECT_EQ(Count(message, kShade), 0u) << "no broken screen";

  Type("x");  // typed at a screen nobody can see
  Drain();
  SetSize(25, 80);
  raise(SIGWINCH);
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Resize");
  terminal->Present(s);
  const std::string redraw = Drain("\x1b[?25h");
  EXPECT_EQ(Count(redraw, kShade), kShadedCells) << "the whole screen comes back";
  Type("y");
  EXPECT_EQ(terminal->WaitKey(), 'y') << "the x typed while hidden was dropped";

  SetSize(30, 100);
  raise(SIGWINCH);
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Resize");
  terminal->Present(s);
  EXPECT_EQ(Count(Drain("\x1b[?25h"), kShade), kShadedCells)
      << "a bigger window gets the whole screen again, at the top-left";
}

TEST_F(PtyTerminalTest, ShouldGiveTheTerminalBackWhileSuspended) {
  auto terminal = Open();
  Drain(kEnter);
  const Screen s = ShadedScreen();
  terminal->Present(s);
  Drain("\x1b[?25h");

  terminal->Suspend();
  EXPECT_NE(Drain(kLeaveTail).find(kLeaveTail), std::string::npos);
  EXPECT_TRUE(SameMode(SlaveMode(), original_)) << "cooked mode for the external program";
  terminal->Present(s);
  EXPECT_EQ(Drain(), "") << "nothing drawn over the external program";

  terminal->Resume();
  EXPECT_FALSE(SameMode(SlaveMode(), original_));
  EXPECT_EQ(Drain(kEnter), kEnter);
  terminal->Present(s);
  EXPECT_EQ(Count(Drain("\x1b[?25h"), kShade), kShadedCells) << "redrawn whole after Resume";
}

TEST_F(PtyTerminalTest, ShouldKeepStandardErrorOffTheScreenUntilTheEnd) {
  const int real_stderr = dup(STDERR_FILENO);
  ASSERT_GE(real_stderr, 0);
  ASSERT_GE(dup2(slave_, STDERR_FILENO), 0);
  auto terminal = Open();
  const char kMessage[] = "aviso de una biblioteca\n";
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  terminal->Present(ShadedScreen());
  const std::string during = Drain("\x1b[?25h");
  terminal.reset();
  const std::string after = Drain("biblioteca");
  dup2(real_stderr, STDERR_FILENO);
  close(real_stderr);

  EXPECT_EQ(during.find("biblioteca"), std::string::npos);
  const size_t leave = after.find(kLeaveTail);
  ASSERT_NE(leave, std::string::npos);
  EXPECT_NE(after.find("aviso de una biblioteca", leave), std::string::npos)
      << "replayed on the restored screen";
}

TEST_F(PtyTerminalTest, ShouldRedrawAfterContinuing) {
  auto terminal = Open(/*handle_signals=*/true);
  Drain(kEnter);
  const Screen s = ShadedScreen();
  terminal->Present(s);
  Drain("\x1b[?25h");
  raise(SIGCONT);
  EXPECT_EQ(KeyName(terminal->WaitKey()), "Resize");
  terminal->Present(s);
  EXPECT_EQ(Count(Drain("\x1b[?25h"), kShade), kShadedCells);
}

TEST_F(PtyTerminalTest, ShouldTellColourFromTerm) {
  EXPECT_TRUE(Open(false, "xterm-256color")->HasColour());
  EXPECT_FALSE(Open(false, "vt100")->HasColour());
  EXPECT_FALSE(Open(false, "dumb")->HasColour());
}

// Runs `body` in a child process on the pseudo-terminal; the child never
// returns into the test framework.
template <typename Body>
pid_t Spawn(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a process group of its own, so that stop signals stop it
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    body();
    _exit(0);
  }
  return pid;
}

TEST_F(PtyTerminalTest, ShouldGiveTheTerminalBackWhenKilled) {
  struct DeathCase {
    int signo;
    const char* what;
  };
  for (const DeathCase& c :
       {DeathCase{SIGTERM, "terminated"}, DeathCase{SIGHUP, "hung up"},
        DeathCase{SIGSEGV, "crashed"}, DeathCase{SIGABRT, "aborted"},
        DeathCase{SIGUSR1, "user signal 1"}, DeathCase{SIGUSR2, "user signal 2"},
        DeathCase{SIGALRM, "alarm"}, DeathCase{SIGPIPE, "broken pipe"},
        DeathCase{SIGXCPU, "CPU limit"}, DeathCase{SIGRTMIN + 3, "real-time signal"}}) {
    SCOPED_TRACE(c.what);
    const pid_t pid = Spawn([&] {
      auto terminal = Open(/*handle_signals=*/true);
      terminal->Present(ShadedScreen());
      raise(c.signo);
      _exit(99);  // not reached: the signal's default action ends the process
    });
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signo)
        << "the process ends by the signal itself, status " << status;
    const std::string out = Drain(kLeaveTail);
    EXPECT_NE(out.find(kLeaveTail), std::string::npos);
    EXPECT_TRUE(SameMode(SlaveMode(), original_));
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &original_), 0);
  }
}

TEST_F(PtyTerminalTest, ShouldEndOnCtrlCOnlyWhileTheWindowIsTooSmall) {
  const pid_t pid = Spawn([&] {
    alarm(10);  // a Ctrl+C that does not end the process must not hang the test
    auto terminal = Open(/*handle_signals=*/true);
    Screen s = ShadedScreen();
    for (;;) {
      terminal->Present(s);  // each key is answered with a Present, as the screens do
      if (terminal->WaitKey() == 3) s.Put(12, 40, "C", MakeAttr(1, 7));
    }
  });
  ASSERT_GT(pid, 0);
  Drain("\x1b[?25h");
  Type("\x03");
  EXPECT_NE(Drain("\x1b[13;41HC").find("\x1b[13;41HC"), std::string::npos)
      << "at full size Ctrl+C is an ordinary key";
  SetSize(24, 80);  // the usual fixed size of many terminals: one row short
  Type("x");
  Drain(Terminal::kSizeMessage);
  Type("\x03");
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
      << "ended as an interrupt would, status " << status;
  EXPECT_NE(Drain(kLeaveTail).find(kLeaveTail), std::string::npos);
  EXPECT_TRUE(SameMode(SlaveMode(), original_));
}

TEST_F(PtyTerminalTest, ShouldGiveTheTerminalBackWhileStoppedAndTakeItAgain) {
  const pid_t pid = Spawn([&] {
    auto terminal = Open(/*handle_signals=*/true);
    terminal->Present(ShadedScreen());
    const Key key = terminal->WaitKey();
    _exit(key == kResize ? 0 : 1);
  });
  ASSERT_GT(pid, 0);
  Drain("\x1b[?25h");
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_NE(Drain(kLeaveTail).find(kLeaveTail), std::string::npos);
  EXPECT_TRUE(SameMode(SlaveMode(), original_)) << "the shell gets a cooked terminal";

  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_NE(Drain(kEnter).find(kEnter), std::string::npos) << "full screen again";
  EXPECT_TRUE(WaitForMode(false)) << "raw mode again";
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "WaitKey asked for a redraw";
}

}  // namespace
}  // namespace talvera
