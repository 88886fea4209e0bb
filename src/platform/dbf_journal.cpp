#include "platform/dbf_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/dbf_format.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

constexpr char kMagic[8] = {'T', 'L', 'V', 'J', 'N', 'L', '0', '1'};
constexpr char kMagicAcross[8] = {'T', 'L', 'V', 'J', 'N', 'L', '0', '2'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kHashOffset = 8;
constexpr size_t kRecordLengthOffset = 12;
constexpr size_t kCountOffset = 16;
constexpr size_t kRowsOffset = 20;
constexpr size_t kChecksumOffset = 24;
constexpr size_t kFlagsOffset = 28;
constexpr size_t kAcrossHeaderSize = 20;
constexpr char kSuffix[] = ".JNL";
constexpr char kTemporarySuffix[] = ".JNL.tmp";
// Journals larger than this are not journals of this program.
constexpr uint64_t kMaxJournalSize = uint64_t{1} << 30;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// "<pid>-<time in ns, hex>-<counter>": unique even when a later process
// gets the id of one that died leaving a journal behind.
std::string WriterName() {
  static std::atomic<unsigned> counter{0};
  char time[24];
  std::snprintf(time, sizeof time, "%llx", static_cast<unsigned long long>(WallClockNs()));
  return std::to_string(::getpid()) + "-" + time + "-" + std::to_string(counter++);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The tables a journal's name says it holds ("SOCDATOS.DBF" from
// "SOCDATOS.DBF.1-2-3.JNL", three from "A.DBF+B.DBF+C.DBF.1-2-3.JNL");
// empty for a name of another kind.
std::vector<std::string_view> TablesNamed(std::string_view name, std::string_view suffix) {
  if (!EndsWith(name, suffix)) return {};
  name.remove_suffix(suffix.size());
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string_view tables = name.substr(0, dot);
  std::vector<std::string_view> out;
  for (;;) {
    const size_t plus = tables.find('+');
    out.push_back(tables.substr(0, plus));
    if (plus == std::string_view::npos) break;
    tables.remove_prefix(plus + 1);
  }
  return out;
}

bool Names(const std::vector<std::string_view>& tables, std::string_view table) {
  return std::find(tables.begin(), tables.end(), table) != tables.end();
}

void PutRows(const DbfJournalContent& content, uint8_t* p) {
  const size_t row_size = 4 + size_t{content.record_length};
  for (const DbfRowImage& row : content.rows) {
    StoreLe32(row.recno, p);
    std::memcpy(p + 4, row.bytes.data(), content.record_length);
    p += row_size;
  }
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
  PutRows(content, bytes + kHeaderSize);
  StoreLe32(DbfJournalChecksum(file.data() + kHeaderSize, file.size() - kHeaderSize),
            bytes + kChecksumOffset);
  return file;
}

std::string EncodeAcross(const std::vector<DbfJournalContent>& parts, bool sync) {
  std::string file(kAcrossHeaderSize, '\0');
  for (const DbfJournalContent& part : parts) {
    const size_t at = file.size();
    const size_t row_size = 4 + size_t{part.record_length};
    file.resize(at + 4 + part.table.size() + 16 + part.rows.size() * row_size);
    auto* p = reinterpret_cast<uint8_t*>(file.data()) + at;
    StoreLe32(static_cast<uint32_t>(part.table.size()), p);
    std::memcpy(p + 4, part.table.data(), part.table.size());
    p += 4 + part.table.size();
    StoreLe32(part.structure_hash, p);
    StoreLe32(part.record_length, p + 4);
    StoreLe32(part.count_after, p + 8);
    StoreLe32(static_cast<uint32_t>(part.rows.size()), p + 12);
    PutRows(part, p + 16);
  }
  auto* bytes = reinterpret_cast<uint8_t*>(file.data());
  std::memcpy(bytes, kMagicAcross, sizeof kMagicAcross);
  StoreLe32(static_cast<uint32_t>(parts.size()), bytes + 8);
  StoreLe32(sync ? 1 : 0, bytes + 16);
  StoreLe32(DbfJournalChecksum(file.data() + kAcrossHeaderSize, file.size() - kAcrossHeaderSize),
            bytes + 12);
  return file;
}

// Reads `rows` rows of `content.record_length` bytes at `*p` (not past
// `end`).
bool TakeRows(const char** p, const char* end, uint32_t rows, DbfJournalContent* content) {
  const uint64_t row_size = 4 + uint64_t{content->record_length};
  if (content->record_length == 0 || rows * row_size > static_cast<uint64_t>(end - *p)) return false;
  content->rows.resize(rows);
  for (DbfRowImage& row : content->rows) {
    row.recno = LoadLe32(reinterpret_cast<const uint8_t*>(*p));
    row.bytes.assign(*p + 4, content->record_length);
    *p += row_size;
  }
  return true;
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
  const char* p = file.data() + kHeaderSize;
  return TakeRows(&p, file.data() + file.size(), rows, content);
}

bool DecodeAcross(const std::string& file, std::vector<DbfJournalContent>* parts) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() < kAcrossHeaderSize || std::memcmp(bytes, kMagicAcross, sizeof kMagicAcross) != 0) {
    return false;
  }
  if (LoadLe32(bytes + 12) !=
      DbfJournalChecksum(file.data() + kAcrossHeaderSize, file.size() - kAcrossHeaderSize)) {
    return false;
  }
  const bool sync = (LoadLe32(bytes + 16) & 1) != 0;
  const uint32_t count = LoadLe32(bytes + 8);
  const char* p = file.data() + kAcrossHeaderSize;
  const char* end = file.data() + file.size();
  parts->clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (end - p < 4) return false;
    const uint32_t length = LoadLe32(reinterpret_cast<const uint8_t*>(p));
    if (length == 0 || length > static_cast<uint64_t>(end - p) - 4) return false;
    DbfJournalContent part;
    part.table.assign(p + 4, length);
    p += 4 + length;
    if (end - p < 16) return false;
    const auto* q = reinterpret_cast<const uint8_t*>(p);
    part.structure_hash = LoadLe32(q);
    part.record_length = LoadLe32(q + 4);
    part.count_after = LoadLe32(q + 8);
    const uint32_t rows = LoadLe32(q + 12);
    part.sync = sync;
    p += 16;
    if (!TakeRows(&p, end, rows, &part)) return false;
    parts->push_back(std::move(part));
  }
  return p == end && !parts->empty();
}

// True while the file open as `fd` is still the one named `path`.
bool StillNamed(int fd, const std::string& path) {
  struct stat by_name, held;
  return ::stat(path.c_str(), &by_name) == 0 && ::fstat(fd, &held) == 0 &&
         by_name.st_ino == held.st_ino && by_name.st_dev == held.st_dev;
}

// Opens `path` and takes its lock when nobody holds it: true with `*fd`
// open and locked and the file still under that name, false (nothing open)
// when it is gone or its writer is alive.
Status TakeAbandoned(const std::string& path, const std::string& context, int* fd, bool* taken) {
  *taken = false;
  Status s = OpenRegularFile(path, O_RDWR, fd);
  if (s.IsNotFound()) return Status::Ok();  // its writer finished meanwhile
  if (!s.ok()) return Status::IOError(context, s.ToString()).WithSystemError(s.system_error());
  bool acquired = false;
  s = TryLockRange(*fd, 0, 1, LockType::kExclusive, context, &acquired);
  // The writer may have removed or renamed it between our opening and our
  // lock.
  if (s.ok() && acquired && StillNamed(*fd, path)) {
    *taken = true;
    return Status::Ok();
  }
  ::close(*fd);
  *fd = -1;
  return s;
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

Status DbfJournal::Create(const std::string& stem, const std::string& bytes, bool sync,
                          const std::string& context) {
  // A failure names the table the save was for, with the system's error.
  auto failed = [&](int error) { return PosixError(context, error); };
  context_ = context;
  for (int attempt = 0;; ++attempt) {
    path_ = stem + "." + WriterName() + kSuffix;
    const std::string temp = path_ + ".tmp";
    do {
      fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return failed(errno);
    // Locked before anyone can see it under its name: a journal nobody holds
    // is one whose writer died.
    bool acquired = false;
    Status s = TryLockRange(fd_, 0, 1, LockType::kExclusive, context, &acquired);
    if (s.ok() && !acquired) s = Status::Locked(context, "journal locked by another process");
    if (s.ok() && !StillNamed(fd_, temp)) {
      // Another workstation took it for a dead writer's between our
      // creating and our lock, and removed it: start again under a new name.
      ::close(fd_);
      fd_ = -1;
      if (attempt >= 3) return Status::IOError(context, "the journal could not be kept");
      continue;
    }
    if (s.ok()) s = PwriteFull(fd_, bytes.data(), bytes.size(), 0, context);
    if (s.ok() && sync && ::fsync(fd_) != 0) s = failed(errno);
    if (s.ok() && ::rename(temp.c_str(), path_.c_str()) != 0) s = failed(errno);
    if (s.ok() && sync) {
      s = SyncParentDirectory(path_);
      if (!s.ok()) s = failed(s.system_error());
    }
    if (!s.ok()) {
      ::unlink(temp.c_str());
      return s;
    }
    return Status::Ok();
  }
}

Status DbfJournal::Write(const std::string& table_path, const DbfJournalContent& content,
                         bool sync, std::unique_ptr<DbfJournal>* journal) {
  std::unique_ptr<DbfJournal> j(new DbfJournal());
  j->parts_ = {content};
  j->parts_.front().table.clear();
  Status s = j->Create(table_path, Encode(content), sync, table_path);
  if (!s.ok()) return s;
  *journal = std::move(j);
  return Status::Ok();
}

Status DbfJournal::WriteAcross(const std::string& folder, const std::vector<DbfJournalContent>& parts,
                               bool sync, std::unique_ptr<DbfJournal>* journal) {
  std::vector<std::string> tables;
  for (const DbfJournalContent& part : parts) tables.push_back(part.table);
  std::sort(tables.begin(), tables.end());
  std::string name;
  for (const std::string& t : tables) name += (name.empty() ? "" : "+") + t;
  std::unique_ptr<DbfJournal> j(new DbfJournal());
  j->parts_ = parts;
  for (DbfJournalContent& part : j->parts_) part.sync = sync;
  Status s = j->Create(folder + "/" + name, EncodeAcross(parts, sync), sync,
                       folder + "/" + parts.front().table);
  if (!s.ok()) return s;
  *journal = std::move(j);
  return Status::Ok();
}

Status DbfJournal::FindAbandoned(const std::string& table_path,
                                 std::vector<std::unique_ptr<DbfJournal>>* journals) {
  journals->clear();
  const std::string folder = FolderOf(table_path);
  const std::string_view table = BaseName(table_path);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return PosixError(table_path, errno);
  std::vector<std::string> names, temporaries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (Names(TablesNamed(name, kSuffix), table)) names.emplace_back(name);
    if (Names(TablesNamed(name, kTemporarySuffix), table)) temporaries.emplace_back(name);
  }
  ::closedir(dir);
  // A temporary journal is locked by its writer from its creation: one
  // that can be locked was left by a writer that died before completing
  // it, whose save never began.
  for (const std::string& name : temporaries) {
    const std::string path = folder + "/" + name;
    int fd = -1;
    bool taken = false;
    Status s = TakeAbandoned(path, table_path, &fd, &taken);
    if (!s.ok()) return s;
    if (!taken) continue;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) s = PosixError(table_path, errno);
    ::close(fd);
    if (!s.ok()) return s;
  }
  for (const std::string& name : names) {
    std::unique_ptr<DbfJournal> j(new DbfJournal());
    j->path_ = folder + "/" + name;
    j->context_ = table_path;
    bool taken = false;
    Status s = TakeAbandoned(j->path_, table_path, &j->fd_, &taken);
    if (!s.ok()) return s;
    if (!taken) continue;
    struct stat held;
    if (::fstat(j->fd_, &held) != 0) return PosixError(table_path, errno);
    if (static_cast<uint64_t>(held.st_size) > kMaxJournalSize) continue;
    std::string bytes(static_cast<size_t>(held.st_size), '\0');
    size_t got = 0;
    s = PreadFull(j->fd_, bytes.data(), bytes.size(), 0, &got, table_path);
    if (!s.ok()) return s;
    bytes.resize(got);
    DbfJournalContent single;
    bool valid = false;
    if (name.find('+') == std::string::npos) {
      valid = Decode(bytes, &single);
      if (valid) j->parts_ = {single};
    } else {
      valid = DecodeAcross(bytes, &j->parts_);
    }
    if (!valid) {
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
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) s = PosixError(context_, errno);
  if (s.ok() && sync) {
    s = SyncParentDirectory(path_);
    if (!s.ok()) s = PosixError(context_, s.system_error());
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return s;
}

}  // namespace talvera
