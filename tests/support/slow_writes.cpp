#include "support/slow_writes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/child_process.h"

namespace talvera::testing {
namespace {

constexpr char kStrace[] = "/usr/bin/strace";
// The calls that change a file or its name.
constexpr char kSlowCalls[] =
    "write,pwrite64,writev,pwritev,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,"
    "ftruncate";

// The pid of the process tracing `pid`, 0 when none.
pid_t TracerOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return static_cast<pid_t>(std::stol(line.substr(10)));
  }
  return 0;
}

}  // namespace

bool CanSlowWrites() { return ::access(kStrace, X_OK) == 0; }

SlowedChild::SlowedChild(const std::function<int()>& body, int delay_us) {
  // The body begins only once strace holds the child (or could not).
  child_ = StartChild([&body] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (TracerOf(::getpid()) == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return body();
  });
  const std::string pid = std::to_string(child_);
  const std::string inject =
      std::string("inject=") + kSlowCalls + ":delay_exit=" + std::to_string(delay_us);
  const std::string trace = std::string("trace=") + kSlowCalls;
  tracer_ = ::fork();
  if (tracer_ == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execl(kStrace, kStrace, "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e", inject.c_str(),
            "-p", pid.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (TracerOf(child_) == 0 && std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (::waitpid(tracer_, &status, WNOHANG) == tracer_) {
      tracer_ = -1;  // strace could not attach: the child runs unslowed
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

SlowedChild::~SlowedChild() { Kill(); }

bool SlowedChild::Kill() {
  bool was_running = false;
  if (child_ > 0) {
    int status = 0;
    was_running = ::waitpid(child_, &status, WNOHANG) == 0;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, &status, 0);
    child_ = -1;
  }
  if (tracer_ > 0) {
    // strace ends when the process it traces has died.
    (void)WaitForChild(tracer_, 20);
    tracer_ = -1;
  }
  return was_running;
}

}  // namespace talvera::testing
