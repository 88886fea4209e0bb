// Whole-file writes that either happen completely or not at all.
//
// The bytes go to a new file beside the target (same folder, so the rename
// stays on one file system), are synced to disk, and the new file is then
// renamed over the target.  A crash or a failed write leaves the old file as
// it was; the temporary file is removed on every failure this process sees.
#ifndef TALVERA_PLATFORM_ATOMIC_FILE_H_
#define TALVERA_PLATFORM_ATOMIC_FILE_H_

#include <string>
#include <string_view>

#include "platform/status.h"

namespace talvera {

// Replaces (or creates) the file at `path` with `bytes`.  On failure returns
// an IOError (NotFound for a missing folder) whose context is `path`.
// Several workstations may write the same file at once: each writes its own
// temporary file and the last rename wins.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads the whole file at `path` into `*bytes`.  NotFound when it does not
// exist, IOError otherwise; the context is `path`.
Status ReadWholeFile(const std::string& path, std::string* bytes);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_ATOMIC_FILE_H_
