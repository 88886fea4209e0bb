#include "platform/signal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console_handover.h"

namespace talvera {
namespace {

// Every catchable signal whose default action ends the process: those sent
// from outside (the real-time signals too, see IsEndingSignal) and the
// faults.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
                                  SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
constexpr int kOtherSignals[] = {SIGTSTP, SIGWINCH, SIGCONT};
constexpr int kSignalLimit = 65;

constexpr char kWakeResized = 'W';
constexpr char kWakeContinued = 'C';

volatile sig_atomic_t g_wake_write = -1;
bool g_installed = false;
struct sigaction g_previous[kSignalLimit];
bool g_saved[kSignalLimit];

void Wake(char why) {
  const int fd = g_wake_write;
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t n = write(fd, &why, 1);  // a full pipe already wakes
  }
}

void SetDefault(int signo) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
}

// The terminal back to the shell, then the signal's own action.
void OnEndingSignal(int signo) {
  GiveConsoleBackNow();
  SetDefault(signo);
  raise(signo);  // delivered with the default action once this handler returns
}

void OnStop(int signo);

void InstallHandler(int signo, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // No handler of ours runs inside another: they share the handover record.
  for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&action.sa_mask, s);
  for (int s : kOtherSignals) sigaddset(&action.sa_mask, s);
  sigaction(signo, &action, g_saved[signo] ? nullptr : &g_previous[signo]);
  g_saved[signo] = true;
}

void OnStop(int signo) {
  const int saved_errno = errno;
  const bool was_taken = ConsoleTaken();
  GiveConsoleBackNow();
  SetDefault(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // the process stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  InstallHandler(SIGTSTP, OnStop);
  if (was_taken) TakeConsoleNow();
  Wake(kWakeContinued);
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  Wake(kWakeResized);
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  Wake(kWakeContinued);
  errno = saved_errno;
}

bool IsIgnored(int signo) {
  struct sigaction current {};
  return sigaction(signo, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

Status SignalGuard::Install(std::unique_ptr<SignalGuard>* result) {
  if (g_installed) return Status::InvalidArgument("signals", "already guarded");
  int fds[2];
  if (pipe(fds) != 0) return Status::IOError("signals", std::strerror(errno));
  for (int fd : fds) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  std::unique_ptr<SignalGuard> guard(new SignalGuard());
  guard->wake_read_ = fds[0];
  g_wake_write = fds[1];
  g_installed = true;
  for (int s : kEndingSignals) {
    if (!IsIgnored(s)) InstallHandler(s, OnEndingSignal);
  }
  for (int s = SIGRTMIN; s <= SIGRTMAX && s < kSignalLimit; ++s) {
    if (!IsIgnored(s)) InstallHandler(s, OnEndingSignal);
  }
  for (int s : kFaultSignals) InstallHandler(s, OnEndingSignal);
  InstallHandler(SIGTSTP, OnStop);
  InstallHandler(SIGWINCH, OnResize);
  InstallHandler(SIGCONT, OnContinue);
  *result = std::move(guard);
  return Status::Ok();
}

SignalGuard::~SignalGuard() {
  for (int s = 1; s < kSignalLimit; ++s) {
    if (g_saved[s]) sigaction(s, &g_previous[s], nullptr);
    g_saved[s] = false;
  }
  const int write_fd = g_wake_write;
  g_wake_write = -1;
  close(write_fd);
  close(wake_read_);
  g_installed = false;
}

int SignalGuard::DrainWakeups() {
  int wakes = 0;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(wake_read_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == kWakeResized) wakes |= kResized;
      if (buffer[i] == kWakeContinued) wakes |= kContinued;
    }
  }
  return wakes;
}

}  // namespace talvera
