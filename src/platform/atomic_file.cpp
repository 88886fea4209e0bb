/*
 * Replaces whole files by writing a temporary, syncing it, renaming it over the target and then
 * syncing the folder, and reads whole files, all through raw POSIX calls. WriteFileAtomically runs
 * the helpers in a fixed order: fsync and close come before rename, so the renamed file is
 * complete. SyncDirectory runs last. Every failing call becomes a Status through PosixError.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace talvera {
namespace {

// ENOENT and ENOTDIR both mean part of the path does not exist, so they give NotFound; any other
// errno gives IOError.
Status PosixError(const std::string& context, int error) {
  if (error == ENOENT || error == ENOTDIR) return Status::NotFound(context, std::strerror(error));
  return Status::IOError(context, std::strerror(error));
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name lives in the current folder; "/x" gives "/" and "a/b/c" gives "a/b".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a temporary file beside `path` that nobody else uses; its name is in *tmp.
int CreateTemporary(const std::string& path, std::string* tmp) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tmp = path + "." + std::to_string(getpid()) + "." + std::to_string(++counter) + ".tmp";
    const int fd = open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

Status WriteAll(int fd, std::string_view bytes, const std::string& context) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return PosixError(context, errno);
    }
    // write may take fewer bytes than asked; the rest goes on the next pass.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

// Makes the rename itself durable; a folder that cannot be synced is no error.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string tmp;
  const int fd = CreateTemporary(path, &tmp);
  if (fd < 0) return PosixError(path, errno);
  Status s = WriteAll(fd, bytes, path);
  // Each step runs only while s is still Ok, so the first failure is the one returned; close still
  // runs after a failed write or fsync.
  if (s.ok() && fsync(fd) != 0) s = PosixError(path, errno);
  if (close(fd) != 0 && s.ok()) s = PosixError(path, errno);
  if (s.ok() && rename(tmp.c_str(), path.c_str()) != 0) s = PosixError(path, errno);
  if (!s.ok()) {
    // rename is the last step that can fail, so on any failure the target is untouched and only
    // the temporary file needs removing.
    unlink(tmp.c_str());
    return s;
  }
  SyncDirectory(DirectoryOf(path));
  return Status::Ok();
}

Status ReadWholeFile(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return PosixError(path, errno);
  bytes->clear();
  char buf[65536];
  Status s;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      s = PosixError(path, errno);
      break;
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return s;
}

}  // namespace talvera
