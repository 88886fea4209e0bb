// File-system helpers over POSIX: existence, rename, erase, copy, folders,
// crash-safe whole-file writes and EINTR-safe positioned reads and writes.
//
// Every function names the file it failed on in the returned Status.  A
// missing file is NotFound; any other system failure is IOError.
#ifndef TALVERA_PLATFORM_FILE_SYSTEM_H_
#define TALVERA_PLATFORM_FILE_SYSTEM_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace talvera {

// The Status for a failed system call with errno `error_number`: NotFound
// for ENOENT and ENOTDIR, IOError with the system's message otherwise.
Status PosixError(std::string_view context, int error_number);

// True when `path` names an existing file or folder.
bool FileExists(const std::string& path);

// True when `path` names an existing folder.
bool IsDirectory(const std::string& path);

// Moves `from` to `to`, replacing `to` when it exists.  Falls back to copy
// and erase when the two are on different file systems.
Status RenameFile(const std::string& from, const std::string& to);

// Erases a file; NotFound when it does not exist.
Status RemoveFile(const std::string& path);

// Copies a file.  The copy is written under a temporary name beside `to`,
// synced and renamed, so `to` is either the old file or the whole copy.
Status CopyFile(const std::string& from, const std::string& to);

// Creates a folder and any missing parents; OK when it already exists.
Status MakeDirectory(const std::string& path);

// Opens an existing regular file (a FIFO, device or folder in its place is
// refused at once, never waited on): `flags` as for open(2), close on exec
// added.  IOError "not a regular file" for anything else.
Status OpenRegularFile(const std::string& path, int flags, int* fd);

// Reads a whole regular file into `*contents`.  A file larger than
// `max_size` bytes is refused before anything is read (Corruption "too
// large").
Status ReadFileToString(const std::string& path, std::string* contents,
                        size_t max_size = static_cast<size_t>(-1));

// Writes `contents` as the new whole content of `path` crash-safely:
// temporary file in the same folder, fsync, rename, fsync of the folder.
// The temporary file is removed on failure.  Without `sync` nothing is
// synced: readers still see the old or the new file whole, but after a
// power failure the file may be lost (for files the program can make
// again).
Status WriteFileAtomically(const std::string& path, std::string_view contents, bool sync = true);
// The same with the content given in pieces, written one after another.
Status WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces,
                           bool sync = true);

// What tells one state of a file's content from another: its identity,
// size, and modification and change times.  Any write changes the change
// time, which no program can set back.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of an open file.
Status StampOf(int fd, std::string_view context, FileStamp* stamp);

// Nanoseconds since 1970 now, on the clock file times are given in.
int64_t WallClockNs();

// A temporary name in the folder of `path` ("<path>.tmp<pid>_<time>_<n>"),
// unique to this process and call, and never one a process that died with
// the same id left behind.
std::string TemporaryNameFor(const std::string& path);

// Syncs the folder that holds `path`, so a rename into it survives a crash.
Status SyncParentDirectory(const std::string& path);

// Reads up to `size` bytes at `offset`, retrying short reads and EINTR;
// `*done` gets the bytes read (less than `size` only at end of file).
Status PreadFull(int fd, void* data, size_t size, off_t offset, size_t* done,
                 std::string_view context);

// Writes all `size` bytes at `offset`, retrying short writes and EINTR.
Status PwriteFull(int fd, const void* data, size_t size, off_t offset, std::string_view context);

// The file name part of a path ("DIR/SOCDATOS.DBF" -> "SOCDATOS.DBF").
std::string_view BaseName(std::string_view path);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_FILE_SYSTEM_H_
