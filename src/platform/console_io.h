// The two halves of a console as the program needs them: a source of keys
// and a display that shows the Screen.
//
// The real terminal implements both (src/platform/terminal.*); the tests use
// a scripted keyboard and an in-memory display (tests/support/).
#ifndef TALVERA_PLATFORM_CONSOLE_IO_H_
#define TALVERA_PLATFORM_CONSOLE_IO_H_

#include "platform/keys.h"
#include "platform/screen.h"

namespace talvera {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until a key is pressed and returns it.  May return kResize when
  // the display changed size.
  virtual Key WaitKey() = 0;
  // True when a key is waiting (never blocks).
  virtual bool KeyPending() = 0;
  // Discards keys typed ahead.
  virtual void Flush() = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen's cells and cursor.  Called before every wait for a key.
  virtual void Present(const Screen& screen) = 0;
  // Sounds the bell.
  virtual void Bell() = 0;
  // False on a console that cannot show colour.
  virtual bool HasColour() const = 0;
  // Gives the terminal back (before an external program runs) and takes it
  // again afterwards; Resume redraws everything on the next Present.
  virtual void Suspend() {}
  virtual void Resume() {}
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_CONSOLE_IO_H_
