#include "platform/dbf_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/dbf_format.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

constexpr char kMagic[8] = {'T', 'L', 'V', 'J', 'N', 'L', '0', '1'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kHashOffset = 8;
constexpr size_t kRecordLengthOffset = 12;
constexpr size_t kCountOffset = 16;
constexpr size_t kRowsOffset = 20;
constexpr size_t kChecksumOffset = 24;
constexpr size_t kFlagsOffset = 28;
constexpr char kSuffix[] = ".JNL";
// Journals larger than this are not journals of this program.
constexpr uint64_t kMaxJournalSize = uint64_t{1} << 30;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string JournalName(const std::string& table_path) {
  static std::atomic<unsigned> counter{0};
  return table_path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kSuffix;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Encode(const DbfJournalContent& content) {
  const size_t row_size = 4 + size_t{content.record_length};
  std::string file(kHeaderSize + content.rows.size() * row_size, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(file.data());
  std::memcpy(bytes, kMagic, sizeof kMagic);
  StoreLe32(content.structure_hash, bytes + kHashOffset);
  StoreLe32(content.record_length, bytes + kRecordLengthOffset);
  StoreLe32(content.count_after, bytes + kCountOffset);
  StoreLe32(static_cast<uint32_t>(content.rows.size()), bytes + kRowsOffset);
  StoreLe32(content.sync ? 1 : 0, bytes + kFlagsOffset);
  uint8_t* p = bytes + kHeaderSize;
  for (const DbfRowImage& row : content.rows) {
    StoreLe32(row.recno, p);
    std::memcpy(p + 4, row.bytes.data(), content.record_length);
    p += row_size;
  }
  StoreLe32(DbfJournalChecksum(file.data() + kHeaderSize, file.size() - kHeaderSize),
            bytes + kChecksumOffset);
  return file;
}

bool Decode(const std::string& file, DbfJournalContent* content) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() < kHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
  content->structure_hash = LoadLe32(bytes + kHashOffset);
  content->record_length = LoadLe32(bytes + kRecordLengthOffset);
  content->count_after = LoadLe32(bytes + kCountOffset);
  const uint32_t rows = LoadLe32(bytes + kRowsOffset);
  content->sync = (LoadLe32(bytes + kFlagsOffset) & 1) != 0;
  const uint64_t row_size = 4 + uint64_t{content->record_length};
  if (content->record_length == 0 || file.size() != kHeaderSize + rows * row_size) return false;
  if (LoadLe32(bytes + kChecksumOffset) !=
      DbfJournalChecksum(file.data() + kHeaderSize, file.size() - kHeaderSize)) {
    return false;
  }
  content->rows.resize(rows);
  const char* p = file.data() + kHeaderSize;
  for (DbfRowImage& row : content->rows) {
    row.recno = LoadLe32(reinterpret_cast<const uint8_t*>(p));
    row.bytes.assign(p + 4, content->record_length);
    p += row_size;
  }
  return true;
}

}  // namespace

uint32_t DbfJournalChecksum(const char* data, size_t size) {
  uint64_t h = 1469598103934665603ull ^ size;
  for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<uint8_t>(data[i])) * 1099511628211ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

DbfJournal::~DbfJournal() {
  if (fd_ >= 0) ::close(fd_);
}

Status DbfJournal::Write(const std::string& table_path, const DbfJournalContent& content,
                         bool sync, std::unique_ptr<DbfJournal>* journal) {
  std::unique_ptr<DbfJournal> j(new DbfJournal());
  j->path_ = JournalName(table_path);
  j->content_ = content;
  const std::string temp = j->path_ + ".tmp";
  do {
    j->fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  } while (j->fd_ < 0 && errno == EINTR);
  if (j->fd_ < 0) return PosixError(j->path_, errno);
  // Locked before anyone can see it under its name: a journal nobody holds
  // is one whose writer died.
  bool acquired = false;
  Status s = TryLockRange(j->fd_, 0, 1, LockType::kExclusive, j->path_, &acquired);
  if (s.ok() && !acquired) s = Status::Locked(j->path_, "journal locked by another process");
  const std::string bytes = Encode(content);
  if (s.ok()) s = PwriteFull(j->fd_, bytes.data(), bytes.size(), 0, j->path_);
  if (s.ok() && sync && ::fsync(j->fd_) != 0) s = PosixError(j->path_, errno);
  if (s.ok() && ::rename(temp.c_str(), j->path_.c_str()) != 0) s = PosixError(j->path_, errno);
  if (s.ok() && sync) s = SyncParentDirectory(j->path_);
  if (!s.ok()) {
    ::unlink(temp.c_str());
    return s;
  }
  *journal = std::move(j);
  return Status::Ok();
}

Status DbfJournal::FindAbandoned(const std::string& table_path,
                                 std::vector<std::unique_ptr<DbfJournal>>* journals) {
  journals->clear();
  const std::string folder = FolderOf(table_path);
  const std::string prefix = std::string(BaseName(table_path)) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return PosixError(folder, errno);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
        EndsWith(name, kSuffix)) {
      names.emplace_back(name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : names) {
    std::unique_ptr<DbfJournal> j(new DbfJournal());
    j->path_ = folder + "/" + name;
    Status s = OpenRegularFile(j->path_, O_RDWR, &j->fd_);
    if (s.IsNotFound()) continue;  // its writer finished meanwhile
    if (!s.ok()) return s;
    bool acquired = false;
    s = TryLockRange(j->fd_, 0, 1, LockType::kExclusive, j->path_, &acquired);
    if (!s.ok()) return s;
    if (!acquired) continue;  // its writer is alive and finishing it
    // The writer may have removed it between our opening and our lock.
    struct stat by_name, held;
    if (::stat(j->path_.c_str(), &by_name) != 0 || ::fstat(j->fd_, &held) != 0 ||
        by_name.st_ino != held.st_ino || by_name.st_dev != held.st_dev) {
      continue;
    }
    if (static_cast<uint64_t>(held.st_size) > kMaxJournalSize) continue;
    std::string bytes(static_cast<size_t>(held.st_size), '\0');
    size_t got = 0;
    s = PreadFull(j->fd_, bytes.data(), bytes.size(), 0, &got, j->path_);
    if (!s.ok()) return s;
    bytes.resize(got);
    if (!Decode(bytes, &j->content_)) {
      s = j->Remove(false);
      if (!s.ok()) return s;
      continue;
    }
    journals->push_back(std::move(j));
  }
  return Status::Ok();
}

Status DbfJournal::Remove(bool sync) {
  Status s;
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) s = PosixError(path_, errno);
  if (s.ok() && sync) s = SyncParentDirectory(path_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return s;
}

}  // namespace talvera
