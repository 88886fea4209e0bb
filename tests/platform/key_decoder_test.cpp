#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvera {
namespace {

struct KeyCase {
  std::string bytes;
  Key key;  // kNoKey: the bytes are dropped
  const char* what;
};

// Shows raw bytes readably in failure messages: "ESC[1;5C".
std::string Printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1B) {
      out += "ESC";
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Whole key presses, each arriving in one read.
const KeyCase kWholeKeys[] = {
    {"\r", kEnter, "Enter in raw mode"},
    {"\n", kEnter, "Enter as line feed"},
    {"\t", kTab, "Tab"},
    {"\x7f", kBackspace, "Backspace sending DEL"},
    {"\x08", kBackspace, "Backspace sending BS"},
    {"a", 'a', "a letter"},
    {"-", '-', "the leave answer"},
    {"\x03", 3, "Ctrl+C comes back as its value"},
    {"\x1a", 26, "Ctrl+Z comes back as its value"},
    {std::string("\0", 1), kNoKey, "Ctrl+Space (NUL) is dropped"},
    // xterm, CSI and SS3 forms.
    {"\x1b[A", kUp, "Up in xterm"},
    {"\x1b[B", kDown, "Down in xterm"},
    {"\x1b[C", kRight, "Right in xterm"},
    {"\x1b[D", kLeft, "Left in xterm"},
    {"\x1bOA", kUp, "Up in application cursor mode (tmux, screen)"},
    {"\x1bOD", kLeft, "Left in application cursor mode"},
    {"\x1b[H", kHome, "Home in xterm"},
    {"\x1b[F", kEnd, "End in xterm"},
    {"\x1bOH", kHome, "Home in xterm application mode"},
    {"\x1bOF", kEnd, "End in xterm application mode"},
    {"\x1b[1;5C", kCtrlRight, "Ctrl+Right in xterm"},
    {"\x1b[1;5D", kCtrlLeft, "Ctrl+Left in xterm"},
    {"\x1b[1;2C", kRight, "Shift+Right in xterm is plain Right"},
    {"\x1b[1;5A", kUp, "Ctrl+Up in xterm is plain Up"},
    {"\x1bO5C", kCtrlRight, "Ctrl+Right in old xterm (SS3 with modifier)"},
    {"\x1b[Z", kShiftTab, "Shift+Tab"},
    {"\x1bOP", kF1, "F1 in xterm"},
    {"\x1bOS", kF1 + 3, "F4 in xterm"},
    {"\x1b[1;2P", kF1, "Shift+F1 in xterm"},
    {"\x1b[15~", kF1 + 4, "F5 in xterm"},
    {"\x1b[17~", kF1 + 5, "F6"},
    {"\x1b[21~", kF1 + 9, "F10"},
    {"\x1b[23~", kF1 + 10, "F11"},
    {"\x1b[24~", kF12, "F12"},
    {"\x1b[15;5~", kF1 + 4, "Ctrl+F5 in xterm"},
    // VT220 editing keys, also sent by tmux and screen.
    {"\x1b[2~", kIns, "Ins in VT220"},
    {"\x1b[3~", kDel, "Del in VT220"},
    {"\x1b[5~", kPgUp, "PgUp in VT220"},
    {"\x1b[6~", kPgDn, "PgDn in VT220"},
    {"\x1b[1~", kHome, "Home in tmux"},
    {"\x1b[4~", kEnd, "End in tmux"},
    {"\x1b[3;5~", kDel, "Ctrl+Del in xterm"},
    // Linux console.
    {"\x1b[[A", kF1, "F1 on the Linux console"},
    {"\x1b[[E", kF1 + 4, "F5 on the Linux console"},
    {"\x1b[[Z", kNoKey, "unknown Linux console key"},
    {"\x1b[G", kNoKey, "keypad 5 on the Linux console"},
    // rxvt.
    {"\x1b[7~", kHome, "Home in rxvt"},
    {"\x1b[8~", kEnd, "End in rxvt"},
    {"\x1b[11~", kF1, "F1 in rxvt"},
    {"\x1b[5^", kPgUp, "Ctrl+PgUp in rxvt"},
    {"\x1b[2$", kIns, "Shift+Ins in rxvt"},
    {"\x1bOd", kCtrlLeft, "Ctrl+Left in rxvt"},
    {"\x1bOc", kCtrlRight, "Ctrl+Right in rxvt"},
    {"\x1b[a", kUp, "Shift+Up in rxvt"},
    // Keypad in application mode.
    {"\x1bOM", kEnter, "keypad Enter"},
    {"\x1bOp", '0', "keypad 0"},
    {"\x1bOy", '9', "keypad 9"},
    {"\x1bOn", '.', "keypad point"},
    {"\x1bOk", '+', "keypad plus"},
    {"\x1bOm", '-', "keypad minus"},
    // Sequences with no key of ours are swallowed whole.
    {"\x1b[200~", kNoKey, "bracketed paste start"},
    {"\x1b[?1;2c", kNoKey, "device attributes answer"},
    {"\x1b[I", kNoKey, "focus in"},
    {"\x1b[1;1:3A", kNoKey, "kitty key release"},
    {"\x1b[99~", kNoKey, "unknown tilde key"},
    {"\x1b[2A", kNoKey, "cursor up by two is not a key"},
    {"\x1bOz", kNoKey, "unknown SS3 key"},
    // UTF-8 text becomes code page 850.
    {"\xc3\xb1", 0xA4, "\xc3\xb1 typed as UTF-8"},
    {"\xc3\x91", 0xA5, "\xc3\x91 typed as UTF-8"},
    {"\xc3\xa1", 0xA0, "\xc3\xa1"},
    {"\xc3\xa9", 0x82, "\xc3\xa9"},
    {"\xc3\xad", 0xA1, "\xc3\xad"},
    {"\xc3\xb3", 0xA2, "\xc3\xb3"},
    {"\xc3\xba", 0xA3, "\xc3\xba"},
    {"\xc3\xbc", 0x81, "\xc3\xbc"},
    {"\xc3\xa7", 0x87, "\xc3\xa7"},
    {"\xc3\x87", 0x80, "\xc3\x87"},
    {"\xc2\xbf", 0xA8, "\xc2\xbf"},
    {"\xc2\xa1", 0xAD, "\xc2\xa1"},
    {"\xc2\xba", 0xA7, "\xc2\xba"},
    {"\xc2\xaa", 0xA6, "\xc2\xaa"},
    {"\xe2\x82\xac", kNoKey, "\xe2\x82\xac has no code page 850 form"},
    {"\xe4\xb8\xad", kNoKey, "a Chinese character"},
    {"\xf0\x9f\x98\x80", kNoKey, "an emoji"},
    {"\xe2\x98\xba", kNoKey, "a symbol shown for a control byte is not typed text"},
    {"\xc2\x85", kNoKey, "a C1 control character"},
    {"\xe0\x80\xaf", kNoKey, "overlong slash"},
    {"\xc0", kNoKey, "a lead byte only overlong forms use"},
    {"\xed\xa0\x80", kNoKey, "a surrogate"},
    {"\xff", kNoKey, "a byte that never starts UTF-8"},
    {"\xb1", kNoKey, "a stray continuation byte"},
};

TEST(KeyDecoder, ShouldDecodeWholeKeyPresses) {
  for (const KeyCase& c : kWholeKeys) {
    SCOPED_TRACE(std::string(c.what) + ": " + Printable(c.bytes));
    const DecodedKey d = DecodeKey(c.bytes, /*at_end=*/false);
    if (c.key == kNoKey) {
      EXPECT_EQ(d.result, DecodeResult::kRejected);
    } else {
      EXPECT_EQ(d.result, DecodeResult::kAccepted);
      EXPECT_EQ(KeyName(d.key), KeyName(c.key));
    }
    EXPECT_EQ(d.length, c.bytes.size()) << "the whole press must be used";
  }
}

TEST(KeyDecoder, ShouldAskForMoreOnlyWhileASequenceCanStillGrow) {
  const char* const kPrefixes[] = {
      "\x1b",      // lone ESC, maybe the start of a sequence
      "\x1b[",     // CSI introducer
      "\x1b[1;5",  // xterm modifier pending
      "\x1b[[",    // Linux console function key
      "\x1bO",     // SS3 introducer
      "\xc3",      // first byte of a two-byte UTF-8 character
      "\xe2\x82",  // two bytes of a three-byte character
  };
  for (const char* prefix : kPrefixes) {
    SCOPED_TRACE(Printable(prefix));
    EXPECT_EQ(DecodeKey(prefix, false).result, DecodeResult::kNeedMore);
    EXPECT_NE(DecodeKey(prefix, true).result, DecodeResult::kNeedMore);
  }
}

// Runs the decoder as the terminal's reader does: bytes arrive in chunks,
// and after the last chunk a silence lets pending bytes be decided.
std::vector<Key> DecodeChunks(const std::vector<std::string>& chunks) {
  std::vector<Key> keys;
  std::string buffer;
  auto drain = [&](bool at_end) {
    while (!buffer.empty()) {
      const DecodedKey d = DecodeKey(buffer, at_end);
      if (d.result == DecodeResult::kNeedMore) return;
      if (d.result == DecodeResult::kAccepted) keys.push_back(d.key);
      buffer.erase(0, d.length);
    }
  };
  for (const std::string& chunk : chunks) {
    buffer += chunk;
    drain(false);
  }
  drain(true);
  return keys;
}

struct ChunkCase {
  std::vector<std::string> chunks;
  std::vector<Key> keys;
  const char* what;
};

TEST(KeyDecoder, ShouldJoinSplitReadsAndSeparateRunsOfKeys) {
  const ChunkCase kCases[] = {
      {{"\x1b"}, {kEsc}, "lone ESC after the timeout"},
      {{"\x1b", "\x1b"}, {kEsc, kEsc}, "Esc pressed twice"},
      {{"\x1b\x1b"}, {kEsc, kEsc}, "Esc pressed twice in one read"},
      {{"\x1b-"}, {kEsc, '-'}, "Esc and the next key in one read: neither is lost"},
      {{"\x1b\r"}, {kEsc, kEnter}, "Esc and Enter in one read"},
      {{"\x1b\xc3\xb1"}, {kEsc, 0xA4}, "Esc and \xc3\xb1 in one read"},
      {{"\x1b\x1b[A"}, {kEsc, kUp}, "Alt+Up in rxvt: Esc, then Up"},
      {{"\x1b[", "A"}, {kUp}, "Up arriving in two chunks"},
      {{"\x1b", "[1;5", "C"}, {kCtrlRight}, "Ctrl+Right in three chunks"},
      {{"\x1b[[", "B"}, {kF1 + 1}, "F2 on the Linux console, split"},
      {{"\xc3", "\xb1"}, {0xA4}, "\xc3\xb1 split between its two bytes"},
      {{"\xe2\x82", "\xac", "x"}, {'x'}, "\xe2\x82\xac split, refused, then x"},
      {{"12\r"}, {'1', '2', kEnter}, "typed ahead in one read"},
      {{"\x1b[A\x1b[B\x1b[5~"}, {kUp, kDown, kPgUp}, "auto-repeat of several keys in one read"},
      {{"\x1b[", "\x1b[B"}, {kDown}, "a cut sequence dropped, the next one kept"},
      {{"\x1b[1"}, {}, "an incomplete sequence is never typed as text"},
      {{"a\xc3"}, {'a'}, "a UTF-8 character cut short at the end"},
      {{"\xc3"
        "a"},
       {'a'},
       "a bad continuation byte does not swallow the next key"},
      {{"\x1b[12345678901234567890123456789012345A", "b"}, {'b'}, "an endless sequence"},
  };
  for (const ChunkCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> got, want;
    for (Key k : DecodeChunks(c.chunks)) got.push_back(KeyName(k));
    for (Key k : c.keys) want.push_back(KeyName(k));
    EXPECT_EQ(got, want);
  }
}

}  // namespace
}  // namespace talvera
