// Moving through a table: record and index order, seeks, and keeping the
// in-memory index in step with the file.
//
// The index is trusted only as far as the file confirms it: every row a
// seek or skip lands on is read anyway, and its key is compared with the
// one the index holds.  A difference (a key changed by another workstation
// or another program) marks the index stale; it is then rebuilt from the
// table and the operation is done again.
#include <cstring>
#include <utility>

#include "platform/dbf_table.h"
#include "platform/file_system.h"

namespace talvera {

Status DbfTable::Load(uint32_t recno, bool* present) {
  size_t got = 0;
  *present = false;
  if (batch_ != nullptr) {
    // A row of the batch reads as the batch has it.
    const std::string* image = nullptr;
    if (recno >= kDbfProvisionalRecno) {
      const size_t i = recno - kDbfProvisionalRecno;
      if (i < batch_->appended.size()) image = &batch_->appended[i];
    } else if (const auto it = batch_->rewritten.find(recno); it != batch_->rewritten.end()) {
      image = &it->second;
    }
    if (image != nullptr) {
      record_ = *image;
      *present = true;
      recno_ = recno;
      eof_ = false;
      return Status::Ok();
    }
  }
  if (recno >= kDbfProvisionalRecno) return Status::Ok();
  Status s = PreadFull(fd_, record_.data(), record_.size(), RecordOffset(recno), &got, path_);
  if (!s.ok() || got < record_.size()) return s;
  *present = true;
  recno_ = recno;
  eof_ = false;
  if (index_ != nullptr && recno <= index_->covered()) {
    char key[128];
    index_->key().Extract(record_.data(), key);
    if (std::memcmp(key, index_->KeyOf(recno).data(), index_->key_length()) != 0) {
      index_stale_ = true;
    }
  }
  return Status::Ok();
}

void DbfTable::SetEof() {
  recno_ = count_ + 1;
  eof_ = true;
  record_.assign(layout_.record_length, ' ');
  position_ = PositionCount();
}

size_t DbfTable::PositionCount() const { return index_ != nullptr ? index_->size() : count_; }

uint32_t DbfTable::RecnoAtPosition(size_t position) const {
  return index_ != nullptr ? index_->RecnoAt(position) : static_cast<uint32_t>(position + 1);
}

void DbfTable::SyncPosition() {
  if (eof_) {
    recno_ = count_ + 1;
    position_ = PositionCount();
    return;
  }
  if (recno_ >= kDbfProvisionalRecno) {  // a row of a batch: after every row
    position_ = PositionCount();
    return;
  }
  if (index_ == nullptr) {
    position_ = recno_ - 1;
    return;
  }
  const size_t p = index_->PositionOf(recno_);
  position_ = p == DbfIndex::kNone ? PositionCount() : p;
}

Status DbfTable::RunIndexed(const std::function<Status()>& operation) {
  Status s = operation();
  if (s.ok() && index_stale_) {
    s = RecoverIfStale();
    if (s.ok()) s = operation();
    index_stale_ = false;
  }
  return s;
}

Status DbfTable::RecoverIfStale() {
  index_stale_ = false;
  Status s = BuildIndex();
  SyncPosition();
  return s;
}

// The first visible row from `position` on, moving by `direction`.
Status DbfTable::MoveTo(size_t position, int direction, bool* landed) {
  *landed = false;
  const size_t n = PositionCount();
  for (size_t p = position; p<n; p = direction> 0 ? p + 1 : p - 1) {
    bool present = false;
    Status s = Load(RecnoAtPosition(p), &present);
    if (!s.ok() || !present || index_stale_) return s;
    if (Visible()) {
      position_ = p;
      *landed = true;
      return Status::Ok();
    }
  }
  return Status::Ok();
}

Status DbfTable::GoTo(uint32_t recno) {
  Status s = Prepare();
  if (s.ok()) s = Refresh();
  if (!s.ok()) return s;
  bof_ = false;
  bool present = false;
  if ((recno >= 1 && recno <= count_) || (batch_ != nullptr && recno >= kDbfProvisionalRecno)) {
    s = Load(recno, &present);
  }
  if (!present) SetEof();
  SyncPosition();
  if (s.ok() && index_stale_) s = RecoverIfStale();
  return s;
}

// GoTop (direction 1) and GoBottom (-1): the first visible row from that
// end; with none the table is at its end and at its beginning at once.
Status DbfTable::GoToEnd(int direction) {
  Status s = Prepare();
  if (s.ok()) s = Refresh();
  if (!s.ok()) return s;
  return RunIndexed([this, direction] {
    bof_ = false;
    bool landed = false;
    const size_t count = PositionCount();
    Status r = Status::Ok();
    if (count > 0) r = MoveTo(direction > 0 ? 0 : count - 1, direction, &landed);
    if (r.ok() && !landed && !index_stale_) {
      SetEof();
      bof_ = true;
    }
    return r;
  });
}

Status DbfTable::GoTop() { return GoToEnd(1); }

Status DbfTable::GoBottom() { return GoToEnd(-1); }

Status DbfTable::StepOnce(int direction) {
  bool landed = false;
  if (direction > 0) {
    if (eof_) return Status::Ok();
    Status s = MoveTo(position_ + 1, 1, &landed);
    if (s.ok() && !landed && !index_stale_) SetEof();
    return s;
  }
  const size_t from = eof_ ? PositionCount() : position_;
  Status s = from > 0 ? MoveTo(from - 1, -1, &landed) : Status::Ok();
  if (!s.ok() || landed || index_stale_) return s;
  s = MoveTo(0, 1, &landed);  // before the first row: stay on the first
  if (s.ok() && !landed && !index_stale_) SetEof();
  bof_ = true;
  return s;
}

Status DbfTable::Skip(int n) {
  Status s = Prepare();
  if (s.ok()) s = Refresh();
  if (!s.ok()) return s;
  const uint32_t start = recno_;
  const bool start_eof = eof_;
  bool again = n == 0;  // Skip(0) and a second try read the start row anew
  return RunIndexed([&] {
    bof_ = false;
    if (start_eof) {
      SetEof();
    } else if (std::exchange(again, true)) {
      bool present = false;
      Status r = Load(start, &present);
      if (!r.ok()) return r;
      if (!present) SetEof();
      SyncPosition();
    }
    const int direction = n >= 0 ? 1 : -1;
    for (int i = 0; i != n; i += direction) {
      Status r = StepOnce(direction);
      if (!r.ok() || index_stale_ || bof_ || (eof_ && direction > 0)) return r;
    }
    return Status::Ok();
  });
}

Status DbfTable::Seek(std::string_view key, bool* found) {
  if (index_ != nullptr && index_->key().numeric()) {
    return Status::InvalidArgument(path_, "the index is numeric: seek a number");
  }
  return SeekKey(key, false, found);
}

Status DbfTable::SeekSoft(std::string_view key, bool* found) {
  if (index_ != nullptr && index_->key().numeric()) {
    return Status::InvalidArgument(path_, "the index is numeric: seek a number");
  }
  return SeekKey(key, true, found);
}

Status DbfTable::Seek(double number, bool* found) { return NumericSeek(number, false, found); }
Status DbfTable::SeekSoft(double number, bool* found) { return NumericSeek(number, true, found); }

Status DbfTable::NumericSeek(double number, bool soft, bool* found) {
  if (index_ != nullptr && !index_->key().numeric()) {
    return Status::InvalidArgument(path_, "the index is not numeric: seek a text");
  }
  char key[8];
  BoundKey::EncodeNumber(number, key);
  return SeekKey(std::string_view(key, sizeof key), soft, found);
}

Status DbfTable::SeekKey(std::string_view key, bool soft, bool* found) {
  *found = false;
  Status s = Prepare();
  if (!s.ok()) return s;
  if (index_ == nullptr) return Status::InvalidArgument(path_, "seek without an index");
  if (key.size() > index_->key_length()) {
    return Status::InvalidArgument(path_, "seek key longer than the index key");
  }
  s = Refresh();
  if (!s.ok()) return s;
  return RunIndexed([&] { return DoSeek(key, soft, found); });
}

Status DbfTable::DoSeek(std::string_view key, bool soft, bool* found) {
  bof_ = false;
  *found = false;
  const size_t n = index_->size();
  for (size_t p = index_->LowerBound(key); p < n; ++p) {
    const bool matches = std::memcmp(index_->KeyAt(p).data(), key.data(), key.size()) == 0;
    if (!soft && !matches) break;
    bool present = false;
    Status s = Load(index_->RecnoAt(p), &present);
    if (!s.ok() || index_stale_) return s;
    if (!present) break;
    if (Visible()) {
      position_ = p;
      *found = matches;
      return Status::Ok();
    }
  }
  SetEof();
  return Status::Ok();
}

uint32_t DbfTable::RecCount() {
  Status s = fd_ >= 0 ? Refresh() : Status::Ok();
  (void)s;
  return count_;
}

Status DbfTable::Refresh() {
  if (fd_ < 0) return Status::InvalidArgument(path_, "table not open");
  uint32_t usable = 0;
  Status s = ReadCount(&usable);
  if (!s.ok() || usable == count_) return s;
  s = ExtendTo(usable);  // the count never goes down (ReadCount)
  SyncPosition();
  return s;
}

Status DbfTable::ExtendTo(uint32_t count) {
  if (index_ == nullptr) {
    count_ = count;
    return Status::Ok();
  }
  const size_t length = layout_.record_length;
  Status s = ReadRecords(count_ + 1, count, [&](uint32_t, const char* records, size_t n, bool*) {
    index_->AddRecords(records, n, length);
    return Status::Ok();
  });
  count_ = index_->covered();
  return s;
}

Status DbfTable::BuildIndex() {
  index_->Clear();
  index_->Reserve(count_);
  const size_t length = layout_.record_length;
  Status s = ReadRecords(1, count_, [&](uint32_t, const char* records, size_t n, bool*) {
    index_->AddUnsorted(records, n, length);
    return Status::Ok();
  });
  index_->Sort();
  count_ = index_->covered();
  index_dirty_ = true;
  return s;
}

// Builds the index and writes its file, stamped when the table did not
// change while it was read (and not too recently for its times to tell a
// later write).
Status DbfTable::BuildAndSaveIndex() {
  FileStamp before, after;
  Status s = StampOf(fd_, path_, &before);
  if (s.ok()) s = BuildIndex();
  if (!s.ok() || mode_ == DbfOpenMode::kReadOnly) return s;
  s = StampOf(fd_, path_, &after);
  if (!s.ok()) return s;
  const bool stamp = StampIsSafe(before, after);
  s = index_->Save(index_path_, layout_.StructureHash(), stamp ? &after : nullptr);
  index_dirty_ = !s.ok();
  return s;
}

bool DbfTable::StampIsSafe(const FileStamp& before, const FileStamp& after) const {
  // File times may be coarse (whole seconds on some file systems): a write
  // in the same tick as the last one could leave them as they were.
  const int64_t settled =
      WallClockNs() - (context_ != nullptr ? context_->stamp_settle_ns : kDbfStampSettleNs);
  return before == after && count_ == index_->covered() && after.changed_ns < settled &&
         after.modified_ns < settled;
}

Status DbfTable::VerifyIndexKeys(bool* matches) {
  *matches = true;
  const size_t k = index_->key_length();
  const size_t length = layout_.record_length;
  char key[128];
  return ReadRecords(1, index_->covered(), [&](uint32_t first, const char* records, size_t n,
                                                bool* stop) {
    for (size_t i = 0; i < n; ++i) {
      index_->key().Extract(records + i * length, key);
      if (std::memcmp(key, index_->KeyOf(first + static_cast<uint32_t>(i)).data(), k) != 0) {
        *matches = false;
        *stop = true;
        break;
      }
    }
    return Status::Ok();
  });
}

Status DbfTable::UseIndex(const std::string& ndx_path, const KeyExpression& key, bool rebuild) {
  Status s = CloseIndex();
  if (s.ok()) s = Refresh();
  BoundKey bound;
  if (s.ok()) s = BoundKey::Bind(key, layout_, path_, &bound);
  if (!s.ok()) return s;
  index_ = std::make_unique<DbfIndex>(std::move(bound));
  index_path_ = ndx_path;
  bool loaded = false;
  if (!rebuild) s = LoadIndexFile(&loaded);
  if (s.ok() && loaded && index_->covered() < count_) {
    // Rows appended since the file was written: its next writing adds them.
    s = ExtendTo(count_);
    index_dirty_ = true;
  }
  if (s.ok() && !loaded) s = BuildAndSaveIndex();
  if (s.ok()) s = GoTop();
  return s;
}

// Reads the index file and compares every key it holds with the table,
// unless its stamp shows that nobody wrote the table since that was done;
// an index that does not check out is left empty (and *loaded false).
Status DbfTable::LoadIndexFile(bool* loaded) {
  *loaded = false;
  FileStamp before;
  Status s = StampOf(fd_, path_, &before);
  if (!s.ok()) return s;
  bool vouched = false;
  if (!index_->Load(index_path_, layout_.StructureHash(), count_, before, &vouched).ok()) {
    return Status::Ok();
  }
  if (!vouched) {
    bool matches = false;
    s = VerifyIndexKeys(&matches);
    if (!s.ok() || !matches) {
      index_->Clear();
      return s;
    }
    FileStamp after;
    if (mode_ != DbfOpenMode::kReadOnly && StampOf(fd_, path_, &after).ok() &&
        StampIsSafe(before, after)) {
      (void)index_->WriteStamp(index_path_, after);  // a help for the next start, no more
    }
  }
  *loaded = true;
  index_dirty_ = false;
  return Status::Ok();
}

Status DbfTable::Reindex() {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (index_ == nullptr) return Status::InvalidArgument(path_, "no index in use");
  s = Refresh();
  if (s.ok()) s = BuildAndSaveIndex();
  Status top = GoTop();
  return s.ok() ? top : s;
}

Status DbfTable::CloseIndex() {
  if (index_ == nullptr) return Status::Ok();
  Status s = Prepare();
  if (s.ok() && index_dirty_ && mode_ != DbfOpenMode::kReadOnly) {
    s = index_->Save(index_path_, layout_.StructureHash());
  }
  index_.reset();
  index_path_.clear();
  index_dirty_ = index_stale_ = false;
  SyncPosition();
  return s;
}

}  // namespace talvera
