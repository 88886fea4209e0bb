/*
 * Runs test bodies in forked children and waits for them with a deadline. WaitForChild polls
 * waitpid without blocking every 5 ms and kills and reaps a child that outlives the deadline.
 * RunInChild is StartChild followed by WaitForChild.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace talvera::testing {

pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Stays 99 when body throws.
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  return pid;
}

int WaitForChild(pid_t pid, double seconds) {
  if (pid <= 0) return kChildDidNotEnd;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return kChildDidNotEnd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child killed by a signal also reports kChildDidNotEnd.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDidNotEnd;
}

int RunInChild(const std::function<int()>& body, double seconds) {
  return WaitForChild(StartChild(body), seconds);
}

}  // namespace talvera::testing
