#include "platform/file_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

#include "platform/file_system.h"

namespace talvera {
namespace {

struct flock MakeLock(short type, int64_t offset, int64_t length) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

int SetLock(int fd, struct flock* lock) {
  int r;
  do {
    r = ::fcntl(fd, F_OFD_SETLK, lock);
  } while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

Status TryLockRange(int fd, int64_t offset, int64_t length, LockType type, std::string_view context,
                    bool* acquired) {
  struct flock lock = MakeLock(type == LockType::kShared ? F_RDLCK : F_WRLCK, offset, length);
  *acquired = false;
  if (SetLock(fd, &lock) == 0) {
    *acquired = true;
    return Status::Ok();
  }
  if (errno == EAGAIN || errno == EACCES) return Status::Ok();
  return PosixError(context, errno);
}

Status UnlockRange(int fd, int64_t offset, int64_t length, std::string_view context) {
  struct flock lock = MakeLock(F_UNLCK, offset, length);
  if (SetLock(fd, &lock) != 0) return PosixError(context, errno);
  return Status::Ok();
}

Status RetryWhileLocked(int seconds, const std::function<Status()>& attempt) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    Status s = attempt();
    if (!s.IsLocked()) return s;
    if (seconds > 0 && std::chrono::steady_clock::now() >= deadline) return s;
    std::this_thread::sleep_for(kLockRetryInterval);
  }
}

}  // namespace talvera
