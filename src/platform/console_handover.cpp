/*
 * Keeps one global Record of descriptors, tty modes and fixed-size copies of the byte sequences,
 * plus three sig_atomic_t flags, so the *Now functions can switch the terminal from a signal
 * handler without allocating. ArmHandover must run first. The g_armed and g_taken flags make
 * repeated takes or give-backs do nothing. The blocking wrappers hold all signals off while they
 * run.
 */
#include "platform/console_handover.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace talvera {
namespace {

constexpr size_t kMaxSequence = 128;

struct Sequence {
  char bytes[kMaxSequence];
  size_t size;
};

// The record.  Plain data only: signal handlers read it.
struct Record {
  int tty_fd;
  int out_fd;
  TtyMode original;
  TtyMode raw;
  Sequence enter;
  Sequence leave;
  Sequence leave_reset_shape;
  int saved_stderr;  // the real standard error while captured, else -1
  int capture_fd;    // the unlinked temporary file, else -1
};

Record g_record;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_taken = 0;
volatile sig_atomic_t g_reset_shape = 0;

// Writes all of `size` bytes, retrying interrupted and short writes; gives up
// on errors (the terminal may be gone).
void WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void CopySequence(std::string_view from, Sequence* to) {
  // A longer sequence is cut to kMaxSequence bytes.
  to->size = from.size() < kMaxSequence ? from.size() : kMaxSequence;
  std::memcpy(to->bytes, from.data(), to->size);
}

// An unlinked, close-on-exec temporary file for standard error.
int OpenCaptureFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string path =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/talv16-err-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return -1;
  // Once unlinked, the file is reachable only through fd and vanishes when it is closed.
  unlink(path.c_str());
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

// Writes what standard error caught to the real one and empties the file.
void ReplayCapture() {
  char buffer[512];
  off_t offset = 0;
  for (;;) {
    // pread from offset 0 reads everything whatever position the captured writes reached;
    // truncating and rewinding afterwards lets the next capture start empty.
    const ssize_t n = pread(g_record.capture_fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    WriteFully(STDERR_FILENO, buffer, static_cast<size_t>(n));
    offset += n;
  }
  while (ftruncate(g_record.capture_fd, 0) != 0 && errno == EINTR) {
  }
  lseek(g_record.capture_fd, 0, SEEK_SET);
}

// Blocks every signal for the lifetime of the object.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

void GiveBackAtExit() { GiveConsoleBackNow(); }

}  // namespace

Status ArmHandover(const HandoverPlan& plan) {
  SignalBlock block;
  if (g_armed) return Status::InvalidArgument("terminal", "already in use");
  g_record.tty_fd = plan.tty_fd;
  g_record.out_fd = plan.out_fd;
  g_record.original = plan.original;
  g_record.raw = plan.raw;
  CopySequence(plan.enter, &g_record.enter);
  CopySequence(plan.leave, &g_record.leave);
  CopySequence(plan.leave_reset_shape, &g_record.leave_reset_shape);
  g_record.saved_stderr = -1;
  g_record.capture_fd = -1;
  // The real standard error is kept at a descriptor of 3 or more so dup2 can restore it; if that
  // dup fails the capture file is dropped and errors go straight to the terminal.
  if (plan.capture_stderr && SameTerminal(STDERR_FILENO, plan.out_fd)) {
    g_record.capture_fd = OpenCaptureFile();
    if (g_record.capture_fd >= 0) {
      g_record.saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
      if (g_record.saved_stderr < 0) {
        close(g_record.capture_fd);
        g_record.capture_fd = -1;
      }
    }
  }
  g_taken = 0;
  g_reset_shape = 0;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(GiveBackAtExit);
    at_exit_registered = true;
  }
  // Set last, once the record is complete, so the *Now functions never read a half-filled record.
  g_armed = 1;
  return Status::Ok();
}

void DisarmHandover() {
  SignalBlock block;
  if (!g_armed) return;
  GiveConsoleBackNow();
  if (g_record.capture_fd >= 0) close(g_record.capture_fd);
  if (g_record.saved_stderr >= 0) close(g_record.saved_stderr);
  g_record.capture_fd = g_record.saved_stderr = -1;
  g_armed = 0;
}

void TakeConsole() {
  SignalBlock block;
  TakeConsoleNow();
}

void GiveConsoleBack() {
  SignalBlock block;
  GiveConsoleBackNow();
}

void NoteCursorShapeChanged() { g_reset_shape = 1; }

bool ConsoleTaken() { return g_armed && g_taken; }

void TakeConsoleNow() {
  if (!g_armed || g_taken) return;
  g_taken = 1;
  ApplyTtyMode(g_record.tty_fd, g_record.raw);
  WriteFully(g_record.out_fd, g_record.enter.bytes, g_record.enter.size);
  if (g_record.capture_fd >= 0) dup2(g_record.capture_fd, STDERR_FILENO);
}

void GiveConsoleBackNow() {
  if (!g_armed || !g_taken) return;
  g_taken = 0;
  const Sequence& leave = g_reset_shape ? g_record.leave_reset_shape : g_record.leave;
  WriteFully(g_record.out_fd, leave.bytes, leave.size);
  // The leave bytes are written before the original mode returns; standard error is restored
  // before the replay so the captured text reaches the real one.
  ApplyTtyMode(g_record.tty_fd, g_record.original);
  if (g_record.capture_fd >= 0) {
    dup2(g_record.saved_stderr, STDERR_FILENO);
    ReplayCapture();
  }
}

}  // namespace talvera
