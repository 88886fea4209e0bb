// Advisory byte-range locks on open files, and the waiting rule of the
// record-locking operations.
//
// The locks are Linux open-file-description locks (F_OFD_SETLK): they belong
// to the descriptor returned by one open(), not to the process.  Two table
// objects that opened the same file separately therefore conflict even
// inside one process, exactly as two workstations do, and a process never
// loses its locks because some other descriptor on the file was closed
// (the pitfall of classic POSIX record locks).  All locks of a descriptor
// go away when it is closed, also when the process dies.
#ifndef TALVERA_PLATFORM_FILE_LOCK_H_
#define TALVERA_PLATFORM_FILE_LOCK_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/status.h"

namespace talvera {

enum class LockType { kShared, kExclusive };

// Tries to lock `length` bytes at `offset` (length 0 = up to the largest
// offset) without waiting.  `*acquired` is false when another descriptor
// holds a conflicting lock; other failures return IOError naming `context`.
Status TryLockRange(int fd, int64_t offset, int64_t length, LockType type, std::string_view context,
                    bool* acquired);

// Releases this descriptor's locks on the range (length 0 = to the end).
Status UnlockRange(int fd, int64_t offset, int64_t length, std::string_view context);

// The pause between two tries of a lock.
inline constexpr std::chrono::milliseconds kLockRetryInterval{500};

// The waiting rule of ADDREC and RECLOCK: calls `attempt`; while it returns
// Locked, waits kLockRetryInterval and calls it again, until `seconds`
// seconds have passed since the first try (0 = without limit).  Returns the
// last result: Locked when the time ran out.
Status RetryWhileLocked(int seconds, const std::function<Status()>& attempt);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_FILE_LOCK_H_
