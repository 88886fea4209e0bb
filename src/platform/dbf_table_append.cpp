// Appending rows, record and table locks, emptying a table and appending
// the rows of another table.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dbf_table.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

// Rows appended by AppendFrom are written in blocks of about this size.
constexpr size_t kAppendBlockBytes = 1 << 20;

// How a field of the target gets its value from the source.
struct FieldMap {
  const DbfField* target;
  const DbfField* source;
  bool same_size;
};

}  // namespace

Status DbfTable::AddRec(int seconds, std::initializer_list<DbfAssign> values) {
  return AddRecord(seconds, values.begin(), values.size());
}

Status DbfTable::AddRec(int seconds, const std::vector<DbfAssign>& values) {
  return AddRecord(seconds, values.data(), values.size());
}

Status DbfTable::AddRecord(int seconds, const DbfAssign* values, size_t count) {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  std::string record = blank_record_;
  for (size_t i = 0; i < count; ++i) {
    const int number = FieldNumber(values[i].field);
    if (number == 0) {
      return Status::InvalidArgument(path_, "no field " + std::string(values[i].field));
    }
    const DbfField& f = field(number);
    s = EncodeValue(f, values[i].value, path_, record.data() + f.offset);
    if (!s.ok()) return s;
  }
  if (batch_ != nullptr) return AppendToBatch(record);
  return RetryWhileLocked(seconds, [&] { return TryAppend(record); });
}

// An append inside a batch: the row waits in memory with a provisional
// number until the batch is committed.
Status DbfTable::AppendToBatch(const std::string& record) {
  batch_->appended.push_back(record);
  record_ = record;
  recno_ = kDbfProvisionalRecno + static_cast<uint32_t>(batch_->appended.size() - 1);
  eof_ = bof_ = false;
  position_ = PositionCount();
  return Status::Ok();
}

// One try of an append: under the append lock (unless the whole table is
// ours), make sure the file holds exactly what the header counts (counting
// a whole record an unfinished append left), then write the record and the
// end mark, and the header's count after them.
Status DbfTable::TryAppend(const std::string& record) {
  const bool shared = mode_ != DbfOpenMode::kExclusive && !table_locked_;
  bool acquired = true;
  Status s;
  if (shared) {
    s = TryLockRange(fd_, kDbfAppendLockOffset, 1, LockType::kExclusive, path_, &acquired);
    if (!s.ok()) return s;
    if (!acquired)
      return Status::Locked(path_, "another workstation is appending or has the table locked");
    append_locked_ = true;
  }
  s = CheckBeforeAppending();
  const uint32_t recno = count_ + 1;
  if (s.ok() && shared) {
    s = TryRecordLock(recno, &acquired);
    if (s.ok() && !acquired)
      s = Status::Locked(path_, "record " + std::to_string(recno) + " is locked");
  }
  if (s.ok()) {
    std::string bytes = record;
    bytes += kDbfEndOfFile;
    uint8_t header[7];
    EncodeDateAndCount(DbfToday(), recno, header);
    s = PwriteFull(fd_, bytes.data(), bytes.size(), RecordOffset(recno), path_);
    if (s.ok()) s = PwriteFull(fd_, header, sizeof header, kDbfDateOffset, path_);
    if (!s.ok() && shared) (void)UnlockRange(fd_, kDbfRecordLockBase + recno, 1, path_);
  }
  if (shared) {
    append_locked_ = false;
    Status u = UnlockRange(fd_, kDbfAppendLockOffset, 1, path_);
    if (s.ok()) s = u;
  }
  if (!s.ok()) return s;
  count_ = recno;
  if (index_ != nullptr) {
    index_->AddRecords(record.data(), 1, record.size());
    index_dirty_ = true;
  }
  record_ = record;
  recno_ = recno;
  eof_ = bof_ = false;
  modified_ = false;
  if (shared) locked_.push_back(recno);
  SyncPosition();
  return Status::Ok();
}

// Under the append lock: the file must hold exactly the counted records
// (and at most a torn one, which the append writes over); a whole record an
// unfinished append left is counted; anything else is damage and nothing is
// written.
Status DbfTable::CheckBeforeAppending() {
  Status s = RollForwardAbandoned();
  if (!s.ok()) return s;
  DbfCountCheck check;
  s = JudgeCount(&check);
  if (s.ok() && check.complete_after) s = CountTheRecordAfter(&check);
  if (s.ok()) s = Refresh();
  return s;
}

Status DbfTable::TryRecordLock(uint32_t recno, bool* acquired) {
  return TryLockRange(fd_, kDbfRecordLockBase + recno, 1, LockType::kExclusive, path_, acquired);
}

Status DbfTable::RecLock(int seconds) {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  if (eof_) return Status::InvalidArgument(path_, "locking: no current row");
  if (IsLocked()) return Status::Ok();
  const uint32_t recno = recno_;
  s = RetryWhileLocked(seconds, [&] {
    bool acquired = false;
    Status r = TryRecordLock(recno, &acquired);
    if (r.ok() && !acquired) {
      r = Status::Locked(path_,
                         "record " + std::to_string(recno) + " is locked by another workstation");
    }
    return r;
  });
  if (!s.ok()) return s;
  locked_.push_back(recno);
  bool present = false;
  s = Load(recno, &present);  // it may have changed while we waited
  if (s.ok() && index_stale_) s = RecoverIfStale();
  return s;
}

Status DbfTable::TryRecLock(bool* acquired) {
  *acquired = false;
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  if (eof_) return Status::InvalidArgument(path_, "locking: no current row");
  if (IsLocked()) {
    *acquired = true;
    return Status::Ok();
  }
  const uint32_t recno = recno_;
  s = TryRecordLock(recno, acquired);
  if (!s.ok() || !*acquired) return s;
  locked_.push_back(recno);
  bool present = false;
  s = Load(recno, &present);
  if (s.ok() && index_stale_) s = RecoverIfStale();
  return s;
}

Status DbfTable::TryClaim(uint32_t n, bool* acquired) {
  *acquired = false;
  if (fd_ < 0) return Status::InvalidArgument(path_, "table not open");
  if (n > kDbfMaxClaim) return Status::InvalidArgument(path_, "claim out of range");
  return TryLockRange(fd_, kDbfClaimLockBase + n, 1, LockType::kExclusive, path_, acquired);
}

Status DbfTable::ReleaseClaim(uint32_t n) {
  if (fd_ < 0) return Status::InvalidArgument(path_, "table not open");
  if (n > kDbfMaxClaim) return Status::InvalidArgument(path_, "claim out of range");
  return UnlockRange(fd_, kDbfClaimLockBase + n, 1, path_);
}

Status DbfTable::LockTable(int seconds) {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  if (mode_ != DbfOpenMode::kExclusive && !table_locked_) {
    s = RetryWhileLocked(seconds, [&] {
      bool acquired = false;
      Status r = TryLockRange(fd_, kDbfAppendLockOffset, 0, LockType::kExclusive, path_, &acquired);
      if (r.ok() && !acquired) r = Status::Locked(path_, "rows are locked by another workstation");
      return r;
    });
    if (!s.ok()) return s;
  }
  table_locked_ = true;
  locked_.clear();  // the table lock covers them
  return Status::Ok();
}

Status DbfTable::UnlockAll() {
  if (fd_ < 0) return Status::Ok();
  Status s = FlushRecord();
  if (s.ok() && batch_ != nullptr) s = CommitBatch();
  if (s.ok() && roll_forward_pending_) {
    s = UnderAppendLock([this] { return RollForwardAbandoned(); });
    if (s.ok()) s = Refresh();
  }
  // The locks go even when the batch could not be written: nobody waits
  // for a key with locks held.  The batch stays to be committed again.
  if (mode_ != DbfOpenMode::kExclusive) {
    if (table_locked_) {
      Status u = UnlockRange(fd_, kDbfAppendLockOffset, 0, path_);
      if (s.ok()) s = u;
    }
    for (uint32_t r : locked_) {
      Status u = UnlockRange(fd_, kDbfRecordLockBase + r, 1, path_);
      if (s.ok()) s = u;
    }
  }
  locked_.clear();
  table_locked_ = false;
  return s;
}

Status DbfTable::Unlock(uint32_t recno) {
  if (fd_ < 0) return Status::Ok();
  Status s = FlushRecord();
  const auto at = std::find(locked_.begin(), locked_.end(), recno);
  if (at == locked_.end()) return s;
  locked_.erase(at);
  if (mode_ == DbfOpenMode::kExclusive) return s;
  const Status u = UnlockRange(fd_, kDbfRecordLockBase + recno, 1, path_);
  return s.ok() ? u : s;
}

Status DbfTable::Zap() {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ != DbfOpenMode::kExclusive) {
    return Status::InvalidArgument(path_, "emptying a table needs exclusive use");
  }
  uint8_t header[7];
  EncodeDateAndCount(DbfToday(), 0, header);
  s = PwriteFull(fd_, header, sizeof header, kDbfDateOffset, path_);
  if (s.ok() && ::ftruncate(fd_, static_cast<off_t>(layout_.header_length)) != 0) {
    s = PosixError(path_, errno);
  }
  const char end = kDbfEndOfFile;
  if (s.ok()) s = PwriteFull(fd_, &end, 1, layout_.header_length, path_);
  if (!s.ok()) return s;
  count_ = 0;
  modified_ = false;
  if (index_ != nullptr) {
    index_->Clear();
    s = index_->Save(index_path_, layout_.StructureHash());
    index_dirty_ = !s.ok();
  }
  SetEof();
  bof_ = true;
  return s;
}

Status DbfTable::AppendFrom(DbfTable& source,
                            const std::function<bool(const DbfRecordView&)>& filter,
                            uint32_t* appended) {
  if (appended != nullptr) *appended = 0;
  if (&source == this) return Status::InvalidArgument(path_, "appending a table to itself");
  Status s = Prepare();
  if (s.ok()) s = source.Prepare();
  if (s.ok()) s = source.Refresh();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  const bool shared = mode_ != DbfOpenMode::kExclusive && !table_locked_;
  if (shared) {
    s = RetryWhileLocked(0, [&] {
      bool acquired = false;
      Status r = TryLockRange(fd_, kDbfAppendLockOffset, 1, LockType::kExclusive, path_, &acquired);
      if (r.ok() && !acquired) r = Status::Locked(path_, "append lock");
      return r;
    });
    if (!s.ok()) return s;
    append_locked_ = true;
  }
  s = ComposeAppended(source, filter, appended);
  if (shared) {
    append_locked_ = false;
    Status u = UnlockRange(fd_, kDbfAppendLockOffset, 1, path_);
    if (s.ok()) s = u;
  }
  return s;
}

// The body of AppendFrom, under the append lock.  A first pass converts
// every row without writing anything, so a value that does not fit appends
// nothing; the second writes the rows one at a time, each record before
// the count that takes it in, so a process killed in the middle leaves a
// table whose header counts every whole row (at most the last one uncounted,
// as any append).
Status DbfTable::ComposeAppended(DbfTable& source,
                                 const std::function<bool(const DbfRecordView&)>& filter,
                                 uint32_t* appended) {
  Status s = CheckBeforeAppending();
  if (!s.ok()) return s;
  std::vector<FieldMap> map;
  for (const DbfField& f : layout_.fields) {
    const int j = source.FieldNumber(f.name);
    if (j == 0 || source.field(j).type != f.type) continue;
    const DbfField& from = source.field(j);
    map.push_back({&f, &from, from.length == f.length && from.decimals == f.decimals});
  }
  const size_t length = layout_.record_length;
  // Composes the target record of a source row into `to`.
  auto compose = [&](const char* from, uint32_t source_recno, char* to) -> Status {
    std::memcpy(to, blank_record_.data(), length);
    for (const FieldMap& m : map) {
      const char* in = from + m.source->offset;
      char* out = to + m.target->offset;
      if (m.same_size) {
        std::memcpy(out, in, static_cast<size_t>(m.target->length));
        continue;
      }
      const std::string_view text(in, static_cast<size_t>(m.source->length));
      double number = 0;
      Status e;
      if (m.target->type == 'N') {
        if (ParseNumber(text, &number) == NumberText::kNumber) {
          e = EncodeValue(*m.target, DbfValue(number), path_, out);
        }
      } else {
        e = EncodeValue(DbfField{m.target->name, 'C', m.target->length, 0, 0}, DbfValue(text),
                        path_, out);
      }
      if (!e.ok()) {
        return Status::InvalidArgument(path_, e.ToString() + " (record " +
                                                  std::to_string(source_recno) + " of " +
                                                  source.path_ + ")");
      }
    }
    return Status::Ok();
  };
  // Visits the source rows that are taken.
  const uint32_t source_count = source.count_;
  auto each_row = [&](const std::function<Status(const char*, uint32_t)>& take) {
    return source.ReadRecords(
        1, source_count, [&](uint32_t first, const char* records, size_t n, bool*) {
          for (size_t i = 0; i < n; ++i) {
            const char* from = records + i * source.layout_.record_length;
            if (from[0] == kDbfDeleted) continue;
            if (filter && !filter(DbfRecordView(&source.layout_, from))) continue;
            Status t = take(from, first + static_cast<uint32_t>(i));
            if (!t.ok()) return t;
          }
          return Status::Ok();
        });
  };
  std::string record(length + 1, kDbfEndOfFile);
  s = each_row([&](const char* from, uint32_t recno) { return compose(from, recno, record.data()); });
  if (!s.ok()) return s;

  const uint32_t before = count_;
  std::string written_block;  // records written since the index last took them in
  s = each_row([&](const char* from, uint32_t recno) {
    Status w = compose(from, recno, record.data());
    const uint32_t next = count_ + 1;
    if (w.ok()) w = PwriteFull(fd_, record.data(), record.size(), RecordOffset(next), path_);
    uint8_t header[7];
    EncodeDateAndCount(DbfToday(), next, header);
    if (w.ok()) w = PwriteFull(fd_, header, sizeof header, kDbfDateOffset, path_);
    if (!w.ok()) return w;
    count_ = next;
    written_block.append(record.data(), length);
    if (index_ != nullptr && written_block.size() >= kAppendBlockBytes) {
      index_->AddRecords(written_block.data(), written_block.size() / length, length);
      written_block.clear();
    }
    return Status::Ok();
  });
  if (index_ != nullptr && !written_block.empty()) {
    index_->AddRecords(written_block.data(), written_block.size() / length, length);
  }
  if (count_ > before) index_dirty_ = index_ != nullptr;
  if (appended != nullptr) *appended = count_ - before;
  SyncPosition();
  return s;
}

}  // namespace talvera
