/*
 * Thin wrappers over the POSIX termios and ioctl calls that the terminal code needs: reading and
 * setting line settings, deriving raw mode, dropping type-ahead, asking for the window size,
 * finding the controlling terminal and comparing two descriptors' devices. Each reports failure
 * through a Status or a bool.
 */
#include "platform/tty_mode.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace talvera {

Status ReadTtyMode(int fd, TtyMode* mode) {
  if (tcgetattr(fd, &mode->attrs) != 0) {
    return Status::IOError("terminal", std::strerror(errno));
  }
  return Status::Ok();
}

TtyMode RawTtyMode(const TtyMode& original) {
  TtyMode raw = original;
  termios& t = raw.attrs;
  // Clearing ICRNL lets Enter arrive as a carriage return, and clearing IXON and IXOFF lets Ctrl+S
  // and Ctrl+Q arrive as bytes.
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  // With VMIN 1 and VTIME 0 a read waits for at least one byte and has no timer between bytes, so
  // any timing is left to the caller.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return raw;
}

bool ApplyTtyMode(int fd, const TtyMode& mode) {
  int rc;
  do {
    rc = tcsetattr(fd, TCSANOW, &mode.attrs);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void DiscardTypeAhead(int fd) { tcflush(fd, TCIFLUSH); }

bool ReadWindowSize(int fd, int* rows, int* cols) {
  winsize size{};
  // A zero row or column count is treated as no answer, and the outputs are left untouched so the
  // caller's defaults stand.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  *rows = size.ws_row;
  *cols = size.ws_col;
  return true;
}

Status OpenControllingTerminal(int* in_fd, int* out_fd, bool* owned) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    *in_fd = *out_fd = fd;
    *owned = true;
    return Status::Ok();
  }
  // errno is saved before isatty can overwrite it, so the error reported is the one from the open.
  const int open_error = errno;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    *in_fd = STDIN_FILENO;
    *out_fd = STDOUT_FILENO;
    *owned = false;
    return Status::Ok();
  }
  return Status::IOError("/dev/tty", std::strerror(open_error));
}

bool SameTerminal(int fd_a, int fd_b) {
  struct stat a {
  }, b{};
  if (!isatty(fd_a) || !isatty(fd_b)) return false;
  if (fstat(fd_a, &a) != 0 || fstat(fd_b, &b) != 0) return false;
  // Comparing st_rdev matches the device itself, so two different descriptors opened on one
  // terminal count as the same.
  return a.st_rdev == b.st_rdev;
}

}  // namespace talvera
