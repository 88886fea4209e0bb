#include "platform/key_decoder.h"

#include <cstdint>
#include <optional>

#include "platform/codepage.h"

namespace talvera {
namespace {

constexpr uint8_t kEscByte = 0x1B;
// No key sequence is longer; a run of parameter bytes beyond this is noise.
constexpr size_t kMaxSequence = 32;
constexpr int kMaxParams = 4;

DecodedKey Accept(Key key, size_t length) { return {DecodeResult::kAccepted, key, length}; }
DecodedKey Reject(size_t length) { return {DecodeResult::kRejected, kNoKey, length}; }
DecodedKey NeedMore() { return {}; }

// What is left when the sequence is incomplete: wait, or drop it all.
DecodedKey Incomplete(std::string_view bytes, bool at_end) {
  return at_end ? Reject(bytes.size()) : NeedMore();
}

// A CSI ("ESC [") or SS3 ("ESC O") sequence taken apart.  For
// "ESC [ 1 ; 5 C": kind '[', params {1, 5}, count 2, final 'C'.
struct Sequence {
  char kind = '[';
  int params[kMaxParams] = {};
  int count = 0;     // parameters present (an empty one counts)
  bool odd = false;  // private markers, sub-parameters or intermediates
  char final = 0;
};

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// A sequence longer than any key: drops its parameter bytes and, when it has
// arrived, its final byte, so that none of it is typed as text.
DecodedKey RejectOverlong(std::string_view bytes, size_t from) {
  size_t end = from;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
  if (end < bytes.size() && bytes[end] >= 0x40 && bytes[end] <= 0x7E) ++end;
  return Reject(end);
}

// Reads the parameters and final byte of a sequence whose two introducing
// bytes are already known.  Accepted means `seq` is complete.
// Pre: bytes[0] is ESC and bytes[1] is '[' or 'O'.
DecodedKey ParseSequence(std::string_view bytes, bool at_end, Sequence* seq) {
  seq->kind = bytes[1];
  for (size_t i = 2;; ++i) {
    if (i >= bytes.size()) return Incomplete(bytes, at_end);
    if (i >= kMaxSequence) return RejectOverlong(bytes, i);
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (IsDigit(b)) {
      if (seq->count == 0) seq->count = 1;
      if (seq->count <= kMaxParams) {
        int& p = seq->params[seq->count - 1];
        if (p < 10000) p = p * 10 + (b - '0');
      }
    } else if (b == ';') {
      seq->count = (seq->count == 0 ? 1 : seq->count) + 1;
      if (seq->count > kMaxParams) seq->odd = true;
    } else if (b >= 0x3A && b <= 0x3F) {
      seq->odd = true;  // ':' '<' '=' '>' '?'
    } else if (b == '$' && IsDigit(static_cast<uint8_t>(bytes[i - 1]))) {
      seq->final = '$';  // rxvt ends shifted keys with '$' ("CSI 2$")
      return Accept(kNoKey, i + 1);
    } else if (b >= 0x20 && b <= 0x2F) {
      seq->odd = true;  // intermediate bytes: no key uses them
    } else if (b >= 0x40 && b <= 0x7E) {
      seq->final = static_cast<char>(b);
      return Accept(kNoKey, i + 1);
    } else {
      return Reject(i);  // a control or non-ASCII byte cut the sequence short
    }
  }
}

int Param(const Sequence& seq, int index, int absent) {
  return index < seq.count && seq.params[index] != 0 ? seq.params[index] : absent;
}

// True when the xterm modifier parameter includes Ctrl.  SS3 forms of old
// xterms carry the modifier as the only parameter ("ESC O 5 C").
bool HasCtrl(const Sequence& seq) {
  const int modifier = seq.kind == 'O' && seq.count == 1 ? Param(seq, 0, 1) : Param(seq, 1, 1);
  return modifier >= 2 && ((modifier - 1) & 4) != 0;
}

Key ArrowKey(char final, bool ctrl) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return ctrl ? kCtrlRight : kRight;
    case 'D':
      return ctrl ? kCtrlLeft : kLeft;
    default:
      return kNoKey;
  }
}

// The VT220 editing and function keys "CSI n ~" (rxvt: "CSI n ^" with Ctrl,
// "CSI n $" with Shift, "CSI n @" with both).
Key TildeKey(int n) {
  if (n >= 11 && n <= 15) return kF1 + (n - 11);       // F1-F5
  if (n >= 17 && n <= 21) return kF1 + 5 + (n - 17);   // F6-F10
  if (n == 23 || n == 24) return kF1 + 10 + (n - 23);  // F11, F12
  // 1-6 VT220 (1 and 4 also tmux, screen and the Linux console), 7-8 rxvt.
  constexpr Key kEditing[] = {kNoKey, kHome, kIns, kDel, kEnd, kPgUp, kPgDn, kHome, kEnd};
  return n >= 1 && n <= 8 ? kEditing[n] : kNoKey;
}

Key CsiKey(const Sequence& seq) {
  if (seq.odd) return kNoKey;
  const int first = Param(seq, 0, 1);
  switch (seq.final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      return first == 1 ? ArrowKey(seq.final, HasCtrl(seq)) : kNoKey;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt Shift+arrows
      return seq.count == 0 ? ArrowKey(static_cast<char>(seq.final - 'a' + 'A'), false) : kNoKey;
    case 'H':
      return first == 1 ? kHome : kNoKey;
    case 'F':
      return first == 1 ? kEnd : kNoKey;
    case 'Z':
      return kShiftTab;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':  // xterm F1-F4 with modifiers
      return first == 1 ? kF1 + (seq.final - 'P') : kNoKey;
    case '~':
    case '^':
    case '$':
    case '@':
      return TildeKey(seq.count == 0 ? 0 : seq.params[0]);
    default:
      return kNoKey;
  }
}

Key Ss3Key(const Sequence& seq) {
  if (seq.odd) return kNoKey;
  const char f = seq.final;
  if (f >= 'A' && f <= 'D') return ArrowKey(f, HasCtrl(seq));
  if (f == 'a') return kUp;  // rxvt Ctrl+Up/Down: no Ctrl variant here
  if (f == 'b') return kDown;
  if (f == 'c') return kCtrlRight;  // rxvt Ctrl+Right
  if (f == 'd') return kCtrlLeft;
  if (f == 'H') return kHome;
  if (f == 'F') return kEnd;
  if (f >= 'P' && f <= 'S') return kF1 + (f - 'P');
  if (f == 'M') return kEnter;  // keypad Enter in application mode
  if (f == 'X') return '=';
  // Keypad in application mode: "ESC O j" is '*' ... "ESC O y" is '9'.
  constexpr std::string_view kKeypad = "*+,-./0123456789";
  if (f >= 'j' && f <= 'y') return static_cast<unsigned char>(kKeypad[f - 'j']);
  return kNoKey;
}

// "ESC [ [ A" to "ESC [ [ E": F1 to F5 on the Linux console.
DecodedKey DecodeLinuxFunctionKey(std::string_view bytes, bool at_end) {
  if (bytes.size() < 4) return Incomplete(bytes, at_end);
  const char f = bytes[3];
  if (f >= 'A' && f <= 'E') return Accept(kF1 + (f - 'A'), 4);
  return Reject(f >= 0x20 && f <= 0x7E ? 4 : 3);
}

DecodedKey DecodeSequence(std::string_view bytes, bool at_end) {
  if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') {
    return DecodeLinuxFunctionKey(bytes, at_end);
  }
  Sequence seq;
  const DecodedKey parsed = ParseSequence(bytes, at_end, &seq);
  if (parsed.result != DecodeResult::kAccepted) return parsed;
  const Key key = seq.kind == '[' ? CsiKey(seq) : Ss3Key(seq);
  return key == kNoKey ? Reject(parsed.length) : Accept(key, parsed.length);
}

DecodedKey DecodeEscape(std::string_view bytes, bool at_end) {
  if (bytes.size() == 1) return at_end ? Accept(kEsc, 1) : NeedMore();
  if (bytes[1] == '[' || bytes[1] == 'O') return DecodeSequence(bytes, at_end);
  // ESC before anything else is Esc followed by that key: Esc and the next
  // key typed quickly (or over a slow link) arrive in one read, and neither
  // may be lost.  Alt+key, which terminals send the same way, acts as Esc
  // and the key.
  return Accept(kEsc, 1);
}

// The byte count of a UTF-8 character from its first byte; 0 when the byte
// cannot start one.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

DecodedKey DecodeUtf8Character(std::string_view bytes, bool at_end) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  const size_t length = Utf8Length(lead);
  if (length == 0) return Reject(1);
  char32_t code_point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return Incomplete(bytes, at_end);
    const auto b = static_cast<uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return Reject(i);
    code_point = (code_point << 6) | (b & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool malformed = code_point < kSmallest[length] || code_point > 0x10FFFF ||
                         (code_point >= 0xD800 && code_point <= 0xDFFF);
  if (malformed) return Reject(length);
  const std::optional<uint8_t> cp850 = UnicodeToCp850(code_point);
  if (!cp850 || *cp850 < 0x20 || *cp850 == 0x7F) return Reject(length);
  return Accept(*cp850, length);
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool at_end) {
  const auto b = static_cast<uint8_t>(bytes[0]);
  switch (b) {
    case '\r':
    case '\n':
      return Accept(kEnter, 1);
    case '\t':
      return Accept(kTab, 1);
    case 0x7F:
    case 0x08:
      return Accept(kBackspace, 1);
    case kEscByte:
      return DecodeEscape(bytes, at_end);
    case 0x00:
      return Reject(1);  // Ctrl+Space on most terminals
    default:
      break;
  }
  if (b < 0x80) return Accept(b, 1);
  return DecodeUtf8Character(bytes, at_end);
}

}  // namespace talvera
