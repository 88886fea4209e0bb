// Key: one key press as the program sees it.
//
// Values 1 to 255 are code page 850 characters (printable ones from 32 up);
// the named keys below lie above 255.  The terminal decoder and the scripted
// keyboard of the tests both produce these values.
#ifndef TALVERA_PLATFORM_KEYS_H_
#define TALVERA_PLATFORM_KEYS_H_

#include <string>

namespace talvera {

using Key = int;

constexpr Key kNoKey = 0;
constexpr Key kEnter = 0x100;
constexpr Key kEsc = 0x101;
constexpr Key kBackspace = 0x102;
constexpr Key kTab = 0x103;
constexpr Key kShiftTab = 0x104;
constexpr Key kIns = 0x105;
constexpr Key kDel = 0x106;
constexpr Key kHome = 0x107;
constexpr Key kEnd = 0x108;
constexpr Key kPgUp = 0x109;
constexpr Key kPgDn = 0x10A;
constexpr Key kUp = 0x10B;
constexpr Key kDown = 0x10C;
constexpr Key kLeft = 0x10D;
constexpr Key kRight = 0x10E;
constexpr Key kF1 = 0x111;  // kF1 + n - 1 is Fn, up to F12
constexpr Key kF12 = kF1 + 11;
constexpr Key kCtrlLeft = 0x120;
constexpr Key kCtrlRight = 0x121;
// Not a key: the terminal changed size and the screen must be drawn again.
constexpr Key kResize = 0x1FF;

// True for keys that stand for one character of text.
constexpr bool IsCharKey(Key k) { return k >= 32 && k <= 255; }

// "Enter", "PgDn", "ñ" (UTF-8) ... for test messages and key scripts.
std::string KeyName(Key k);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_KEYS_H_
