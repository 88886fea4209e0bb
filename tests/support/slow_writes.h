// A workstation whose writes are slow, as on a busy shared drive, so that a
// kill lands inside a save rather than between two: the child process runs
// a body (usually a save repeated through the real screens) under strace,
// which adds a delay to every call that changes a file (write, pwrite,
// fsync, rename, unlink, truncate).
//
//   SlowedChild child([&] { return SaveForever(inst); }, 20000);
//   std::this_thread::sleep_for(std::chrono::milliseconds(30));
//   child.Kill();                       // SIGKILL, then the child is reaped
//
// strace is Debian's package of that name (.ci/run installs it).
#ifndef TALVERA_TESTS_SUPPORT_SLOW_WRITES_H_
#define TALVERA_TESTS_SUPPORT_SLOW_WRITES_H_

#include <sys/types.h>

#include <functional>

namespace talvera::testing {

// True when strace can be run here.
bool CanSlowWrites();

class SlowedChild {
 public:
  // Forks a child, attaches strace to it with a delay of `delay_us`
  // microseconds after each call that changes a file, and returns once
  // strace holds it; the child runs `body` from then on (unslowed only if
  // strace could not attach within 20 seconds).
  SlowedChild(const std::function<int()>& body, int delay_us);
  // Kills and reaps what is still running.
  ~SlowedChild();
  SlowedChild(const SlowedChild&) = delete;
  SlowedChild& operator=(const SlowedChild&) = delete;

  pid_t pid() const { return child_; }
  // Kills the child with SIGKILL and waits for it and for strace.  False
  // when the child had already ended by itself (then the round proves
  // nothing).
  bool Kill();

 private:
  pid_t child_ = -1;
  pid_t tracer_ = -1;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_SLOW_WRITES_H_
