// Key decoder: the bytes a terminal sends for one key press, turned into a
// Key.
//
// A pure function over a byte buffer, with no state of its own.  It knows the
// escape sequences of xterm (CSI and SS3 forms, with modifiers such as
// "CSI 1;5C"), VT220 ("CSI 2~" to "CSI 6~"), the Linux console ("CSI [A" for
// F1), rxvt ("CSI 7~", "CSI 2^") and tmux/screen, and UTF-8 text, which it
// converts to code page 850.  The reader that owns the buffer decides when a
// lone ESC is the Esc key: after a short silence it calls DecodeKey with
// `at_end` set.
#ifndef TALVERA_PLATFORM_KEY_DECODER_H_
#define TALVERA_PLATFORM_KEY_DECODER_H_

#include <cstddef>
#include <string_view>

#include "platform/keys.h"

namespace talvera {

enum class DecodeResult {
  kAccepted,  // `key` is a key press made of the first `length` bytes
  kRejected,  // the first `length` bytes mean nothing to the program: drop them
  kNeedMore,  // the bytes are the start of a longer sequence: read more
};

struct DecodedKey {
  DecodeResult result = DecodeResult::kNeedMore;
  Key key = kNoKey;   // meaningful only when accepted
  size_t length = 0;  // bytes used; 0 when more are needed
};

// Decodes the key press at the start of `bytes`.  With `at_end` false, an
// incomplete escape sequence or UTF-8 character asks for more bytes; with
// `at_end` true (nothing more arrived in time) a lone ESC is the Esc key and
// any other incomplete sequence is rejected, so the result is never kNeedMore.
// Unknown escape sequences, characters with no code page 850 form, malformed
// UTF-8 and Alt+key combinations are rejected whole: they never become text.
// Control characters without a key of their own come back as their value
// (1 to 31).
// REQUIRES: !bytes.empty().
DecodedKey DecodeKey(std::string_view bytes, bool at_end);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_KEY_DECODER_H_
