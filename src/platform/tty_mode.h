// TTY mode: the line settings (termios) of a terminal device, its size, and
// finding the terminal the program was started on.
//
// Thin wrappers over the POSIX terminal interface, used only by the terminal
// backend (src/platform/terminal.*) and its signal-safe handover.
#ifndef TALVERA_PLATFORM_TTY_MODE_H_
#define TALVERA_PLATFORM_TTY_MODE_H_

#include <termios.h>

#include "platform/status.h"

namespace talvera {

// The termios settings of a terminal, as read or to be set.
struct TtyMode {
  termios attrs{};
};

// Reads the settings of the terminal `fd`; fails when `fd` is no terminal.
Status ReadTtyMode(int fd, TtyMode* mode);

// The raw mode made from `original`: bytes pass unchanged both ways, no echo,
// no line editing, Ctrl+C, Ctrl+Z and Ctrl+\ arrive as keys instead of
// signals (a keystroke must not kill the program halfway through writing its
// tables), Ctrl+S and Ctrl+Q do not stop the output, and a read returns as
// soon as one byte is there.
TtyMode RawTtyMode(const TtyMode& original);

// Sets the settings at once.  Async-signal-safe.
bool ApplyTtyMode(int fd, const TtyMode& mode);

// Drops the bytes typed but not yet read.
void DiscardTypeAhead(int fd);

// The terminal's size in rows and columns; false when it does not say.
bool ReadWindowSize(int fd, int* rows, int* cols);

// Opens the controlling terminal (/dev/tty) for reading and writing,
// close-on-exec, into *in_fd == *out_fd with *owned true.  When it cannot be
// opened, falls back to standard input and output if both are terminals
// (*owned false: the caller must not close them).
Status OpenControllingTerminal(int* in_fd, int* out_fd, bool* owned);

// True when both descriptors are open on the same terminal device.
bool SameTerminal(int fd_a, int fd_b);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_TTY_MODE_H_
