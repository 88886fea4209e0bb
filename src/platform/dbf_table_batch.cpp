// Saves of several rows made all or nothing against a crash of the process:
// batches, their journals, and the roll-forward of a journal whose writer
// died.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dbf_journal.h"
#include "platform/dbf_table.h"
#include "platform/file_system.h"

namespace talvera {

Status DbfTable::BeginBatch(bool sync) {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  if (batch_ != nullptr) return Status::InvalidArgument(path_, "a batch is already open");
  batch_ = std::make_unique<Batch>();
  batch_->sync = sync;
  return Status::Ok();
}

void DbfTable::AbandonBatch() {
  if (batch_ == nullptr) return;
  dirty_begin_ = dirty_end_ = 0;
  const bool rewrote = !batch_->rewritten.empty();
  batch_.reset();
  if (recno_ >= kDbfProvisionalRecno) SetEof();
  // Keys the batch changed in the index are read again from the file.
  if (rewrote && index_ != nullptr) index_stale_ = true;
}

Status DbfTable::CommitBatch() {
  if (batch_ == nullptr) return Status::Ok();
  Status s = FlushRecord();
  if (!s.ok()) return s;
  if (batch_->rewritten.empty() && batch_->appended.empty()) {
    batch_.reset();
    return Status::Ok();
  }
  const Batch& batch = *batch_;
  const bool appends = !batch.appended.empty();
  bool written = false;  // the journal is whole: the save will happen
  uint32_t first_new = 0;
  auto commit = [&]() -> Status {
    if (appends) {
      Status c = CheckBeforeAppending();
      if (!c.ok()) return c;
    }
    first_new = count_ + 1;
    DbfJournalContent content;
    content.structure_hash = layout_.StructureHash();
    content.record_length = layout_.record_length;
    content.count_after = appends ? count_ + static_cast<uint32_t>(batch.appended.size()) : 0;
    content.sync = batch.sync;
    for (const auto& [recno, bytes] : batch.rewritten) content.rows.push_back({recno, bytes});
    for (size_t i = 0; i < batch.appended.size(); ++i) {
      content.rows.push_back({first_new + static_cast<uint32_t>(i), batch.appended[i]});
    }
    std::unique_ptr<DbfJournal> journal;
    Status w = DbfJournal::Write(path_, content, batch.sync, &journal);
    if (!w.ok()) return w;
    written = true;
    w = ApplyImages(content);
    if (!w.ok()) {
      // The journal stays, unlocked, for the roll-forward.
      roll_forward_pending_ = true;
      return w;
    }
    return journal->Remove(batch.sync);
  };
  s = appends ? UnderAppendLock(commit) : commit();
  if (!written) return s;
  // The save is the file's now (or its journal's): the rows appended take
  // their numbers and join the index.
  const uint32_t current = recno_;
  const size_t appended = batch.appended.size();
  batch_.reset();
  modified_ = true;
  if (appends) {
    Status r = Refresh();
    if (s.ok()) s = r;
    if (index_ != nullptr) index_dirty_ = true;
  }
  if (current >= kDbfProvisionalRecno) {
    const uint32_t final_recno = first_new + (current - kDbfProvisionalRecno);
    if (current - kDbfProvisionalRecno < appended && final_recno <= count_) {
      recno_ = final_recno;
      eof_ = false;
      SyncPosition();
    } else {
      SetEof();
    }
  }
  return s;
}

Status DbfTable::ApplyImages(const DbfJournalContent& content) {
  if (content.structure_hash != layout_.StructureHash() ||
      content.record_length != layout_.record_length) {
    return Status::Corruption(path_, "a journal of another table structure");
  }
  uint8_t count_bytes[4];
  size_t got = 0;
  Status s = PreadFull(fd_, count_bytes, sizeof count_bytes, kDbfCountOffset, &got, path_);
  if (!s.ok()) return s;
  uint32_t count = LoadLe32(count_bytes);
  std::vector<const DbfRowImage*> rows;
  for (const DbfRowImage& row : content.rows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(),
            [](const DbfRowImage* a, const DbfRowImage* b) { return a->recno < b->recno; });
  for (const DbfRowImage* row : rows) {
    if (row->recno >= 1 && row->recno <= count) {
      s = PwriteFull(fd_, row->bytes.data(), row->bytes.size(), RecordOffset(row->recno), path_);
    } else if (row->recno == count + 1) {
      std::string bytes = row->bytes;
      bytes += kDbfEndOfFile;
      uint8_t header[7];
      EncodeDateAndCount(DbfToday(), row->recno, header);
      s = PwriteFull(fd_, bytes.data(), bytes.size(), RecordOffset(row->recno), path_);
      if (s.ok()) s = PwriteFull(fd_, header, sizeof header, kDbfDateOffset, path_);
      if (s.ok()) count = row->recno;
    } else {
      s = Status::Corruption(path_, "a journal whose rows do not follow the table (record " +
                                        std::to_string(row->recno) + " of " +
                                        std::to_string(count) + ")");
    }
    if (!s.ok()) return s;
  }
  if (content.sync && ::fsync(fd_) != 0) return PosixError(path_, errno);
  return Status::Ok();
}

Status DbfTable::RollForwardAbandoned() {
  if (mode_ == DbfOpenMode::kReadOnly) return Status::Ok();
  std::vector<std::unique_ptr<DbfJournal>> journals;
  Status s = DbfJournal::FindAbandoned(path_, &journals);
  for (size_t i = 0; s.ok() && i < journals.size(); ++i) {
    s = ApplyImages(journals[i]->content());
    if (s.ok()) s = journals[i]->Remove(journals[i]->content().sync);
    if (s.ok()) modified_ = true;
  }
  if (s.ok()) roll_forward_pending_ = false;
  return s;
}

}  // namespace talvera
