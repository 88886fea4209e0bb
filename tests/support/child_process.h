// Running a piece of a test in a child process: to prove that something
// ends (a file that must not be waited on), or to kill it at a chosen
// moment (a workstation that dies inside a save).
//
//   EXPECT_EQ(RunInChild([] { return DoSomething() ? 0 : 1; }, 10), 0);
#ifndef TALVERA_TESTS_SUPPORT_CHILD_PROCESS_H_
#define TALVERA_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>

#include <functional>

namespace talvera::testing {

// The exit code RunInChild gives when the child did not end in time (it is
// killed) or died of a signal.
inline constexpr int kChildDidNotEnd = -1;

// Runs `body` in a forked child, whose exit code is what `body` returns
// (an exception gives 99), and waits for it at most `seconds`.
int RunInChild(const std::function<int()>& body, double seconds);

// Forks a child that runs `body` and ends with its result; returns its pid.
pid_t StartChild(const std::function<int()>& body);

// Waits for a child at most `seconds`: its exit code, or kChildDidNotEnd
// (then it is killed and reaped).
int WaitForChild(pid_t pid, double seconds);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_CHILD_PROCESS_H_
