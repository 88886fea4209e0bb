#include "platform/keys.h"

#include "platform/codepage.h"

namespace talvera {

std::string KeyName(Key k) {
  switch (k) {
    case kNoKey: return "NoKey";
    case kEnter: return "Enter";
    case kEsc: return "Esc";
    case kBackspace: return "Backspace";
    case kTab: return "Tab";
    case kShiftTab: return "ShiftTab";
    case kIns: return "Ins";
    case kDel: return "Del";
    case kHome: return "Home";
    case kEnd: return "End";
    case kPgUp: return "PgUp";
    case kPgDn: return "PgDn";
    case kUp: return "Up";
    case kDown: return "Down";
    case kLeft: return "Left";
    case kRight: return "Right";
    case kCtrlLeft: return "CtrlLeft";
    case kCtrlRight: return "CtrlRight";
    case kResize: return "Resize";
    default: break;
  }
  if (k >= kF1 && k <= kF12) return "F" + std::to_string(k - kF1 + 1);
  if (k > 0 && k < 32) return "Ctrl" + std::string(1, static_cast<char>('A' + k - 1));
  if (IsCharKey(k)) return std::string(Cp850ToUtf8(static_cast<uint8_t>(k)));
  return "Key" + std::to_string(k);
}

}  // namespace talvera
