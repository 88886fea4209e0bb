#include "platform/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

constexpr std::string_view kMagic = "TALVERA FILE SET 1\n";

// One file of a replacement, by full path; `backup` is empty when the
// target had no original.
struct Entry {
  std::string target, backup, temp;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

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

Status SyncFile(const std::string& path) {
  Fd fd(OpenRetrying(path.c_str(), O_RDONLY));
  if (fd.get() < 0) return PosixError(path, errno);
  if (::fsync(fd.get()) != 0) return PosixError(path, errno);
  return Status::Ok();
}

// Journal lines: target, backup and temporary names separated by tabs
// (names only: every file is in the journal's folder).
std::string Encode(const std::vector<Entry>& entries) {
  std::string text(kMagic);
  for (const Entry& e : entries) {
    text += std::string(BaseName(e.target)) + '\t' +
            (e.backup.empty() ? std::string() : std::string(BaseName(e.backup))) + '\t' +
            std::string(BaseName(e.temp)) + '\n';
  }
  return text;
}

bool Decode(std::string_view text, const std::string& folder, std::vector<Entry>* entries) {
  if (text.substr(0, kMagic.size()) != kMagic) return false;
  text.remove_prefix(kMagic.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t t1 = line.find('\t');
    const size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) return false;
    const std::string_view target = line.substr(0, t1), backup = line.substr(t1 + 1, t2 - t1 - 1),
                           temp = line.substr(t2 + 1);
    if (target.empty() || temp.empty()) return false;
    for (std::string_view name : {target, backup, temp}) {
      if (name.find('/') != std::string_view::npos || name == "." || name == "..") return false;
    }
    entries->push_back({folder + "/" + std::string(target),
                        backup.empty() ? std::string() : folder + "/" + std::string(backup),
                        folder + "/" + std::string(temp)});
  }
  return true;
}

// Puts every original back, last file first; safe to run again after it
// was cut short.
Status Undo(const std::vector<Entry>& entries) {
  Status first;
  auto keep = [&](Status s) {
    if (first.ok() && !s.ok()) first = s;
  };
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Entry& e = *it;
    if (!e.backup.empty()) {
      if (FileExists(e.backup)) keep(RenameFile(e.backup, e.target));
    } else if (!FileExists(e.temp) && FileExists(e.target)) {
      keep(RemoveFile(e.target));  // a new file that had no original
    }
    if (FileExists(e.temp)) keep(RemoveFile(e.temp));
  }
  return first;
}

void RemoveTemporaries(const std::vector<FileReplacement>& files) {
  for (const FileReplacement& f : files) (void)RemoveFile(f.temp);
}

}  // namespace

Status ReplaceFilesTogether(const std::string& journal, const std::vector<FileReplacement>& files,
                            const BeforeRename& before_rename) {
  const std::string folder = FolderOf(journal);
  std::vector<Entry> entries;
  for (const FileReplacement& f : files) {
    if (FolderOf(f.temp) != folder || FolderOf(f.target) != folder) {
      RemoveTemporaries(files);
      return Status::InvalidArgument(f.target, "not in the folder of the journal");
    }
    entries.push_back({f.target, FileExists(f.target) ? TemporaryNameFor(f.target) : "", f.temp});
  }
  // The new files on disk before the journal says they are.
  for (const FileReplacement& f : files) {
    Status s = SyncFile(f.temp);
    if (!s.ok()) {
      RemoveTemporaries(files);
      return s;
    }
  }
  // The journal, locked before it takes its name so that nobody takes the
  // replacement for one whose process has died.
  const std::string journal_temp = TemporaryNameFor(journal);
  Fd fd(OpenRetrying(journal_temp.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644));
  Status s = fd.get() < 0 ? PosixError(journal, errno) : Status::Ok();
  if (s.ok()) {
    bool acquired = false;
    s = TryLockRange(fd.get(), 0, 0, LockType::kExclusive, journal, &acquired);
    if (s.ok() && !acquired) s = Status::Locked(journal, "journal in use");
  }
  const std::string text = Encode(entries);
  if (s.ok()) s = PwriteFull(fd.get(), text.data(), text.size(), 0, journal);
  if (s.ok() && ::fsync(fd.get()) != 0) s = PosixError(journal, errno);
  if (s.ok()) s = RenameFile(journal_temp, journal);
  if (s.ok()) s = SyncParentDirectory(journal);
  if (!s.ok()) {
    (void)RemoveFile(journal_temp);
    (void)RemoveFile(journal);
    RemoveTemporaries(files);
    return s;
  }
  for (size_t i = 0; i < entries.size() && s.ok(); ++i) {
    const Entry& e = entries[i];
    if (before_rename) s = before_rename(i);
    if (s.ok() && !e.backup.empty()) s = RenameFile(e.target, e.backup);
    if (s.ok()) s = RenameFile(e.temp, e.target);
  }
  if (!s.ok()) {
    // The journal stays when the originals could not all be put back: the
    // next opening of the folder tries again.
    if (Undo(entries).ok() && SyncParentDirectory(journal).ok()) (void)RemoveFile(journal);
    return s;
  }
  // Every file is in.  Erasing the journal makes the new set stand.
  Status done = SyncParentDirectory(journal);
  if (done.ok()) done = RemoveFile(journal);
  if (!done.ok()) {
    (void)Undo(entries);
    (void)RemoveFile(journal);
    return done;
  }
  (void)SyncParentDirectory(journal);
  for (const Entry& e : entries) {
    if (!e.backup.empty()) (void)RemoveFile(e.backup);
  }
  return Status::Ok();
}

Status UndoUnfinishedReplacement(const std::string& journal, bool* undone) {
  if (undone != nullptr) *undone = false;
  Fd fd(OpenRetrying(journal.c_str(), O_RDWR));
  if (fd.get() < 0) return errno == ENOENT ? Status::Ok() : PosixError(journal, errno);
  bool acquired = false;
  Status s = TryLockRange(fd.get(), 0, 0, LockType::kExclusive, journal, &acquired);
  if (!s.ok() || !acquired) return s;  // still in progress
  // The journal may have been finished with while this waited to open it.
  struct stat by_fd, by_name;
  if (::fstat(fd.get(), &by_fd) != 0) return PosixError(journal, errno);
  if (::stat(journal.c_str(), &by_name) != 0 || by_fd.st_ino != by_name.st_ino ||
      by_fd.st_dev != by_name.st_dev) {
    return Status::Ok();
  }
  std::string text(static_cast<size_t>(by_fd.st_size), '\0');
  size_t got = 0;
  s = PreadFull(fd.get(), text.data(), text.size(), 0, &got, journal);
  if (!s.ok()) return s;
  text.resize(got);
  std::vector<Entry> entries;
  if (!Decode(text, FolderOf(journal), &entries)) {
    return Status::Corruption(journal, "not a journal of replaced files");
  }
  s = Undo(entries);
  if (s.ok()) s = SyncParentDirectory(journal);
  if (s.ok()) s = RemoveFile(journal);
  if (s.ok()) s = SyncParentDirectory(journal);
  if (s.ok() && undone != nullptr) *undone = true;
  return s;
}

}  // namespace talvera
