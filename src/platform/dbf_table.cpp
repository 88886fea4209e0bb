// Opening, closing, reading and writing fields of a table; see
// dbf_table_position.cpp for moving and seeking and dbf_table_append.cpp for
// appends, locks and maintenance.
#include "platform/dbf_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

// Records read per block by scans and index builds (about 1 MiB).
constexpr size_t kBlockBytes = 1 << 20;

// The bytes a new row starts from: spaces, and 0 in every numeric field
// (other readers return nothing for a blank number).
std::string NewRecordBytes(const DbfLayout& layout) {
  std::string record(layout.record_length, ' ');
  for (const DbfField& f : layout.fields) {
    if (f.type == 'N') FormatNumber(0, f.length, f.decimals, record.data() + f.offset);
  }
  return record;
}

}  // namespace

DbfTable::~DbfTable() {
  Status s = Close();
  (void)s;
}

Status DbfTable::Create(const std::string& path, const std::vector<DbfFieldSpec>& fields) {
  Status s = ValidateStructure(fields, path);
  if (!s.ok()) return s;
  DbfLayout layout = LayoutFor(fields);
  layout.last_update = DbfToday();
  std::string file = EncodeHeader(layout);
  file += kDbfEndOfFile;
  return WriteFileAtomically(path, file);
}

Status DbfTable::Open(const std::string& path, DbfOpenMode mode, const DbfContext* context) {
  Status s = Close();
  if (!s.ok()) return s;
  path_ = path;
  mode_ = mode;
  context_ = context;
  const int flags = mode == DbfOpenMode::kReadOnly ? O_RDONLY : O_RDWR;
  s = OpenRegularFile(path, flags, &fd_);
  if (!s.ok()) {
    if (s.IsNotFound()) s = Status::NotFound(path, "no such table");
    ResetState();
    return s;
  }
  s = OpenLocked(mode);
  if (s.ok()) s = ReadHeader();
  if (s.ok() && mode != DbfOpenMode::kReadOnly) {
    // A field this program cannot write is refused before anything is
    // read, not at the first save that reaches it.
    for (const DbfField& f : layout_.fields) {
      if (f.type != 'C' && f.type != 'N' && f.type != 'D' && f.type != 'L') {
        s = Status::Corruption(path_, "field " + f.name + " of an unknown type");
        break;
      }
    }
  }
  if (s.ok() && mode != DbfOpenMode::kReadOnly) {
    // A save a crash interrupted is finished before anything is read.
    s = UnderAppendLock([this] { return RollForwardAbandoned(); });
    uint32_t usable = count_;
    if (s.ok()) s = ReadCount(&usable);
    count_ = usable;
  }
  if (s.ok()) {
    record_.assign(layout_.record_length, ' ');
    blank_record_ = NewRecordBytes(layout_);
    s = GoTop();
  }
  if (!s.ok()) {
    ::close(fd_);
    ResetState();
  }
  return s;
}

Status DbfTable::OpenLocked(DbfOpenMode mode) {
  const LockType type = mode == DbfOpenMode::kExclusive ? LockType::kExclusive : LockType::kShared;
  bool acquired = false;
  Status s = TryLockRange(fd_, kDbfOpenLockOffset, 1, type, path_, &acquired);
  if (!s.ok() || acquired) return s;
  return Status::Locked(path_, mode == DbfOpenMode::kExclusive
                                   ? "in use by another workstation"
                                   : "in exclusive use by another workstation");
}

Status DbfTable::ReadHeader() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return PosixError(path_, errno);
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  uint8_t prefix[kDbfHeaderSize];
  size_t got = 0;
  Status s = PreadFull(fd_, prefix, sizeof prefix, 0, &got, path_);
  if (s.ok()) s = DecodeFilePrefix(prefix, got, size, path_, &layout_);
  if (!s.ok()) return s;
  std::string header(layout_.header_length, '\0');
  s = PreadFull(fd_, header.data(), header.size(), 0, &got, path_);
  if (s.ok())
    s = DecodeDescriptors(reinterpret_cast<const uint8_t*>(header.data()), path_, &layout_);
  if (!s.ok()) return s;
  return ReadCountAtOpen();
}

Status DbfTable::JudgeCount(DbfCountCheck* check) {
  uint8_t bytes[4];
  size_t got = 0;
  Status s = PreadFull(fd_, bytes, sizeof bytes, kDbfCountOffset, &got, path_);
  if (!s.ok()) return s;
  if (got < sizeof bytes) return Status::Corruption(path_, "the file lost its header");
  const uint32_t count = LoadLe32(bytes);
  struct stat st;
  if (::fstat(fd_, &st) != 0) return PosixError(path_, errno);
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  const uint64_t end = layout_.header_length + uint64_t{count} * layout_.record_length;
  int after = -1;
  if (size > end) {
    char byte = 0;
    s = PreadFull(fd_, &byte, 1, static_cast<off_t>(end), &got, path_);
    if (!s.ok()) return s;
    if (got == 1) after = static_cast<uint8_t>(byte);
  }
  return CheckRecordCount(layout_, count, size, after, path_, check);
}

Status DbfTable::UnderAppendLock(const std::function<Status()>& operation) {
  if (mode_ == DbfOpenMode::kExclusive || table_locked_ || append_locked_) return operation();
  const LockType type = mode_ == DbfOpenMode::kReadOnly ? LockType::kShared : LockType::kExclusive;
  Status s = RetryWhileLocked(0, [&] {
    bool acquired = false;
    Status r = TryLockRange(fd_, kDbfAppendLockOffset, 1, type, path_, &acquired);
    if (r.ok() && !acquired)
      r = Status::Locked(path_, "another workstation is appending or has the table locked");
    return r;
  });
  if (!s.ok()) return s;
  append_locked_ = true;
  s = operation();
  append_locked_ = false;
  Status u = UnlockRange(fd_, kDbfAppendLockOffset, 1, path_);
  return s.ok() ? u : s;
}

Status DbfTable::CountTheRecordAfter(DbfCountCheck* check) {
  uint8_t bytes[4];
  StoreLe32(check->usable + 1, bytes);
  Status s = PwriteFull(fd_, bytes, sizeof bytes, kDbfCountOffset, path_);
  if (!s.ok()) return s;
  warning_ = path_ + ": record " + std::to_string(check->usable + 1) +
             " was written by an append that did not finish; it is now counted";
  ++check->usable;
  check->complete_after = false;
  return Status::Ok();
}

Status DbfTable::ReadCountAtOpen() {
  DbfCountCheck check;
  Status s = JudgeCount(&check);
  if (!s.ok() || check.complete_after) {
    // Damage, or an append's record without its count: look again once no
    // append is in flight, and count a whole record an append left behind.
    s = UnderAppendLock([&] {
      Status r = JudgeCount(&check);
      if (r.ok() && check.complete_after && mode_ != DbfOpenMode::kReadOnly) {
        r = CountTheRecordAfter(&check);
      }
      return r;
    });
    if (!s.ok()) return s;
  }
  count_ = check.usable;
  if (check.complete_after) {
    warning_ = path_ + ": record " + std::to_string(count_ + 1) +
               " is not counted in the header (an append that did not finish); left out";
  } else if (check.torn_bytes > 0) {
    warning_ = path_ + ": " + std::to_string(check.torn_bytes) + " bytes after record " +
               std::to_string(count_) +
               " are an incomplete record (an append that did not finish); left out";
  }
  return Status::Ok();
}

Status DbfTable::ReadCount(uint32_t* usable) {
  uint8_t bytes[4];
  size_t got = 0;
  Status s = PreadFull(fd_, bytes, sizeof bytes, kDbfCountOffset, &got, path_);
  if (!s.ok()) return s;
  if (got < sizeof bytes) return Status::Corruption(path_, "the file lost its header");
  const uint32_t count = LoadLe32(bytes);
  *usable = count_;
  if (count == count_) return Status::Ok();
  DbfCountCheck check;
  check.usable = count;
  if (count > count_) {
    s = JudgeCount(&check);
    if (!s.ok()) s = UnderAppendLock([&] { return JudgeCount(&check); });
    if (!s.ok()) return s;
    if (check.usable >= count_) {
      *usable = check.usable;
      return Status::Ok();
    }
  }
  return Status::Corruption(path_, "damaged header: the record count went down from " +
                                       std::to_string(count_) + " to " +
                                       std::to_string(check.usable));
}

Status DbfTable::Close() {
  if (fd_ < 0) return Status::Ok();
  Status first = UnlockAll();
  Status s = WriteHeaderDate();
  if (first.ok()) first = s;
  if (index_ != nullptr && index_dirty_ && mode_ != DbfOpenMode::kReadOnly) {
    s = index_->Save(index_path_, layout_.StructureHash());
    if (first.ok()) first = s;
  }
  if (::close(fd_) != 0 && first.ok()) first = PosixError(path_, errno);
  ResetState();
  return first;
}

void DbfTable::ResetState() {
  fd_ = -1;
  layout_ = DbfLayout();
  warning_.clear();
  count_ = 0;
  recno_ = 0;
  eof_ = bof_ = true;
  record_.assign(1, ' ');
  blank_record_.clear();
  dirty_begin_ = dirty_end_ = 0;
  modified_ = false;
  locked_.clear();
  table_locked_ = append_locked_ = false;
  index_.reset();
  index_path_.clear();
  position_ = 0;
  index_dirty_ = index_stale_ = false;
  batch_.reset();
  roll_forward_pending_ = false;
}

Status DbfTable::Prepare() {
  if (fd_ < 0) return Status::InvalidArgument(path_, "table not open");
  return FlushRecord();
}

Status DbfTable::FlushRecord() {
  if (dirty_end_ <= dirty_begin_) return Status::Ok();
  const size_t begin = dirty_begin_, end = dirty_end_;
  dirty_begin_ = dirty_end_ = 0;
  if (batch_ != nullptr) {
    if (recno_ >= kDbfProvisionalRecno) {
      batch_->appended[recno_ - kDbfProvisionalRecno] = record_;
    } else {
      batch_->rewritten[recno_] = record_;
    }
  } else {
    Status s = PwriteFull(fd_, record_.data() + begin, end - begin,
                          RecordOffset(recno_) + static_cast<int64_t>(begin), path_);
    if (!s.ok()) return s;
  }
  modified_ = true;
  if (index_ != nullptr && recno_ <= index_->covered()) {
    char key[128];
    index_->key().Extract(record_.data(), key);
    if (index_->UpdateKey(recno_, key)) {
      index_dirty_ = true;
      SyncPosition();
    }
  }
  return Status::Ok();
}

Status DbfTable::WriteHeaderDate() {
  if (!modified_ || mode_ == DbfOpenMode::kReadOnly) return Status::Ok();
  modified_ = false;
  uint8_t bytes[7];
  EncodeDateAndCount(DbfToday(), 0, bytes);
  return PwriteFull(fd_, bytes, 3, kDbfDateOffset, path_);
}

Status DbfTable::Flush() {
  Status s = Prepare();
  if (s.ok()) s = WriteHeaderDate();
  if (s.ok() && ::fsync(fd_) != 0) s = PosixError(path_, errno);
  return s;
}

Status DbfTable::ReadRecords(uint32_t first, uint32_t last, const RecordVisitor& visit) {
  const size_t length = layout_.record_length;
  if (first == 0 || first > last) return Status::Ok();
  // One block for all the records when they fit, not a whole block for one.
  const size_t per_block =
      std::min<size_t>(std::max<size_t>(1, kBlockBytes / length), size_t{last} - first + 1);
  std::unique_ptr<char[]> buffer(new char[per_block * length]);
  char* const block = buffer.get();
  for (uint32_t r = first; r <= last && r != 0;) {
    const size_t wanted = std::min<size_t>(per_block, size_t{last} - r + 1);
    size_t got = 0;
    Status s = PreadFull(fd_, block, wanted * length, RecordOffset(r), &got, path_);
    if (!s.ok()) return s;
    const size_t complete = got / length;
    if (complete == 0) break;
    bool stop = false;
    s = visit(r, block, complete, &stop);
    if (!s.ok() || stop) return s;
    r += static_cast<uint32_t>(complete);
    if (complete < wanted) break;
  }
  return Status::Ok();
}

Status DbfTable::Scan(const std::function<bool(uint32_t, const DbfRecordView&)>& visit) {
  Status s = Prepare();
  if (s.ok()) s = Refresh();
  if (!s.ok()) return s;
  const bool all = context_ != nullptr && context_->deleted_visible;
  const size_t length = layout_.record_length;
  return ReadRecords(1, count_, [&](uint32_t first, const char* records, size_t n, bool* stop) {
    for (size_t i = 0; i < n; ++i) {
      const char* bytes = records + i * length;
      if (!all && bytes[0] == kDbfDeleted) continue;
      if (!visit(first + static_cast<uint32_t>(i), DbfRecordView(&layout_, bytes))) {
        *stop = true;
        break;
      }
    }
    return Status::Ok();
  });
}

Status DbfTable::CheckWritable(std::string_view what) const {
  if (fd_ < 0) return Status::InvalidArgument(path_, "table not open");
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  if (eof_) return Status::InvalidArgument(path_, std::string(what) + ": no current row");
  if (!IsLocked()) {
    return Status::InvalidArgument(
        path_, std::string(what) + ": record " + std::to_string(recno_) + " is not locked");
  }
  return Status::Ok();
}

bool DbfTable::IsLocked() const {
  if (fd_ < 0 || eof_) return false;
  if (batch_ != nullptr && recno_ >= kDbfProvisionalRecno) return true;
  if (mode_ == DbfOpenMode::kExclusive || table_locked_) return true;
  return std::find(locked_.begin(), locked_.end(), recno_) != locked_.end();
}

Status DbfTable::SetField(int field, const DbfValue& value) { return Put(field, value); }

Status DbfTable::SetField(std::string_view name, const DbfValue& value) {
  const int number = FieldNumber(name);
  if (number == 0) return Status::InvalidArgument(path_, "no field " + std::string(name));
  return Put(number, value);
}

Status DbfTable::CheckValue(int number, const DbfValue& value) const {
  if (number < 1 || number > FieldCount()) {
    return Status::InvalidArgument(path_, "no field number " + std::to_string(number));
  }
  const DbfField& f = field(number);
  std::string out(static_cast<size_t>(f.length), ' ');
  return EncodeValue(f, value, path_, out.data());
}

Status DbfTable::CheckValue(std::string_view name, const DbfValue& value) const {
  const int number = FieldNumber(name);
  if (number == 0) return Status::InvalidArgument(path_, "no field " + std::string(name));
  return CheckValue(number, value);
}

Status DbfTable::Put(int number, const DbfValue& value) {
  Status s = CheckWritable("writing a field");
  if (!s.ok()) return s;
  if (number < 1 || number > FieldCount()) {
    return Status::InvalidArgument(path_, "no field number " + std::to_string(number));
  }
  const DbfField& f = field(number);
  char small[256];
  std::string large;
  char* out = small;
  if (f.length > static_cast<int>(sizeof small)) {
    large.resize(static_cast<size_t>(f.length));
    out = large.data();
  }
  s = EncodeValue(f, value, path_, out);
  if (!s.ok()) return s;
  std::memcpy(record_.data() + f.offset, out, static_cast<size_t>(f.length));
  const size_t begin = static_cast<size_t>(f.offset), end = begin + static_cast<size_t>(f.length);
  const bool clean = dirty_end_ <= dirty_begin_;
  dirty_begin_ = clean ? begin : std::min(dirty_begin_, begin);
  dirty_end_ = clean ? end : std::max(dirty_end_, end);
  return Status::Ok();
}

Status DbfTable::Delete() { return MarkDeleted(kDbfDeleted); }
Status DbfTable::Recall() { return MarkDeleted(kDbfLive); }

Status DbfTable::MarkDeleted(char flag) {
  Status s = CheckWritable(flag == kDbfDeleted ? "deleting" : "recalling");
  if (!s.ok()) return s;
  record_[0] = flag;
  dirty_end_ = dirty_end_ <= dirty_begin_ ? 1 : dirty_end_;
  dirty_begin_ = 0;
  return Status::Ok();
}

}  // namespace talvera
