// Several files replaced together: all the new ones, or all the old ones,
// also when the process dies (or the power goes) in the middle.
//
// Each new file is first written complete under a temporary name beside the
// file it replaces.  ReplaceFilesTogether then syncs them, writes a journal
// (each target, the name its original is kept under and the temporary name)
// and renames them in one after the other, the originals kept aside; once
// every file is in, the journal is erased (from then on the new set stands)
// and the originals with it.  The journal is held locked while it lasts, so
// another process can tell a replacement in progress from one whose process
// has died: UndoUnfinishedReplacement puts the originals back only when the
// journal is left and nobody holds it.
#ifndef TALVERA_PLATFORM_FILE_SET_H_
#define TALVERA_PLATFORM_FILE_SET_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace talvera {

struct FileReplacement {
  std::string temp;    // the new file, complete, in the folder of `target`
  std::string target;  // the file it replaces (which need not exist)
};

// Called before the rename of file `i`; a Status that is not OK is taken as
// that rename failing.  For tests.
using BeforeRename = std::function<Status(size_t i)>;

// Replaces every target by its temporary file, or none.  On failure every
// original is back, the temporary files are gone and the Status names the
// file that failed.  `journal` is the journal's path (in the same folder).
Status ReplaceFilesTogether(const std::string& journal, const std::vector<FileReplacement>& files,
                            const BeforeRename& before_rename = {});

// When `journal` is left by a replacement whose process has ended, puts the
// originals back, erases the new files that had no original and the
// temporary files, and erases the journal (`*undone` true).  Does nothing
// when there is no journal or its replacement is still in progress.
Status UndoUnfinishedReplacement(const std::string& journal, bool* undone = nullptr);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_FILE_SET_H_
