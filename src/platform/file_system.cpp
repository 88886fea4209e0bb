#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace talvera {
namespace {

// Closes a descriptor when it goes out of scope.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports a failure of close itself (lost write-back).
  Status Close(std::string_view context) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return PosixError(context, errno);
    return Status::Ok();
  }

 private:
  int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Copies the bytes of `from` into the open descriptor `out`.
Status CopyContents(const std::string& from, int out, const std::string& to) {
  int fd = -1;
  Status opened = OpenRegularFile(from, O_RDONLY, &fd);
  if (!opened.ok()) return opened;
  FdCloser in(fd);
  char buffer[1 << 16];
  off_t offset = 0;
  for (;;) {
    size_t got = 0;
    Status s = PreadFull(in.get(), buffer, sizeof buffer, offset, &got, from);
    if (!s.ok()) return s;
    if (got == 0) return Status::Ok();
    s = PwriteFull(out, buffer, got, offset, to);
    if (!s.ok()) return s;
    offset += static_cast<off_t>(got);
  }
}

}  // namespace

Status PosixError(std::string_view context, int error_number) {
  if (error_number == ENOENT || error_number == ENOTDIR) {
    return Status::NotFound(context, std::strerror(error_number)).WithSystemError(error_number);
  }
  return Status::IOError(context, std::strerror(error_number)).WithSystemError(error_number);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return SyncParentDirectory(to);
  if (errno != EXDEV) return PosixError(from, errno);
  Status s = CopyFile(from, to);
  if (!s.ok()) return s;
  return RemoveFile(from);
}

Status RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return PosixError(path, errno);
  return Status::Ok();
}

Status CopyFile(const std::string& from, const std::string& to) {
  if (!FileExists(from)) return Status::NotFound(from, "no such file");
  const std::string temp = TemporaryNameFor(to);
  FdCloser out(OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
  // The error names the file the caller asked for, not the temporary one.
  if (out.get() < 0) return PosixError(to, errno);
  Status s = CopyContents(from, out.get(), to);
  if (s.ok() && ::fsync(out.get()) != 0) s = PosixError(to, errno);
  if (s.ok()) s = out.Close(to);
  if (s.ok() && ::rename(temp.c_str(), to.c_str()) != 0) s = PosixError(to, errno);
  if (!s.ok()) {
    ::unlink(temp.c_str());
    return s;
  }
  return SyncParentDirectory(to);
}

Status MakeDirectory(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return Status::Ok();
  const std::string parent = ParentOf(path);
  if (parent != path && !IsDirectory(parent)) {
    Status s = MakeDirectory(parent);
    if (!s.ok()) return s;
  }
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return PosixError(path, errno);
  return Status::Ok();
}

Status OpenRegularFile(const std::string& path, int flags, int* fd) {
  *fd = -1;
  // Without O_NONBLOCK, opening a FIFO for reading waits for a writer.
  FdCloser file(OpenRetrying(path.c_str(), flags | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return PosixError(path, errno);
  struct stat st;
  if (::fstat(file.get(), &st) != 0) return PosixError(path, errno);
  if (!S_ISREG(st.st_mode)) return Status::IOError(path, "not a regular file");
  if (::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0) {
    return PosixError(path, errno);
  }
  *fd = file.Release();
  return Status::Ok();
}

Status ReadFileToString(const std::string& path, std::string* contents, size_t max_size) {
  int fd = -1;
  Status s = OpenRegularFile(path, O_RDONLY, &fd);
  if (!s.ok()) return s;
  FdCloser in(fd);
  struct stat st;
  if (::fstat(in.get(), &st) != 0) return PosixError(path, errno);
  if (static_cast<uint64_t>(st.st_size) > max_size) {
    return Status::Corruption(path, "too large (" + std::to_string(st.st_size) +
                                        " bytes; at most " + std::to_string(max_size) + ")");
  }
  contents->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  s = PreadFull(in.get(), contents->data(), contents->size(), 0, &got, path);
  contents->resize(got);
  return s;
}

Status WriteFileAtomically(const std::string& path, std::string_view contents, bool sync) {
  return WriteFileAtomically(path, std::vector<std::string_view>{contents}, sync);
}

Status WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces,
                           bool sync) {
  const std::string temp = TemporaryNameFor(path);
  FdCloser out(OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
  if (out.get() < 0) return PosixError(path, errno);
  Status s;
  off_t offset = 0;
  for (std::string_view piece : pieces) {
    if (s.ok()) s = PwriteFull(out.get(), piece.data(), piece.size(), offset, path);
    offset += static_cast<off_t>(piece.size());
  }
  if (s.ok() && sync && ::fsync(out.get()) != 0) s = PosixError(path, errno);
  if (s.ok()) s = out.Close(path);
  if (s.ok() && ::rename(temp.c_str(), path.c_str()) != 0) s = PosixError(path, errno);
  if (!s.ok()) {
    ::unlink(temp.c_str());
    return s;
  }
  return sync ? SyncParentDirectory(path) : Status::Ok();
}

Status StampOf(int fd, std::string_view context, FileStamp* stamp) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return PosixError(context, errno);
  stamp->device = static_cast<uint64_t>(st.st_dev);
  stamp->inode = static_cast<uint64_t>(st.st_ino);
  stamp->size = static_cast<uint64_t>(st.st_size);
  stamp->modified_ns = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp->changed_ns = int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
  return Status::Ok();
}

int64_t WallClockNs() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  // The time as well as the process id: a later process that gets the id
  // of one that died leaving its temporary file never meets that name.
  char time[24];
  std::snprintf(time, sizeof time, "%llx", static_cast<unsigned long long>(WallClockNs()));
  return path + ".tmp" + std::to_string(::getpid()) + "_" + time + "_" + std::to_string(counter++);
}

Status SyncParentDirectory(const std::string& path) {
  const std::string parent = ParentOf(path);
  FdCloser dir(OpenRetrying(parent.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.get() < 0) return PosixError(parent, errno);
  // Some file systems refuse to sync a folder; the rename itself stands.
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) {
    return PosixError(parent, errno);
  }
  return Status::Ok();
}

Status PreadFull(int fd, void* data, size_t size, off_t offset, size_t* done,
                 std::string_view context) {
  char* p = static_cast<char*>(data);
  size_t total = 0;
  while (total < size) {
    const ssize_t n = ::pread(fd, p + total, size - total, offset + static_cast<off_t>(total));
    if (n < 0) {
      if (errno == EINTR) continue;
      *done = total;
      return PosixError(context, errno);
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  *done = total;
  return Status::Ok();
}

Status PwriteFull(int fd, const void* data, size_t size, off_t offset, std::string_view context) {
  const char* p = static_cast<const char*>(data);
  size_t total = 0;
  while (total < size) {
    const ssize_t n = ::pwrite(fd, p + total, size - total, offset + static_cast<off_t>(total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return PosixError(context, errno);
    }
    total += static_cast<size_t>(n);
  }
  return Status::Ok();
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace talvera
