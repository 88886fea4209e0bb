// Saves of several rows made all or nothing against a crash of the process:
// batches, their journals, and the roll-forward of a journal whose writer
// died.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/dbf_journal.h"
#include "platform/dbf_table.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Writes the rows of another table's part of a journal across tables into
// that table's file (found beside this one): rows that exist, rewritten in
// place.
Status ApplyToOtherTable(const std::string& path, const DbfJournalContent& part) {
  int fd = -1;
  Status s = OpenRegularFile(path, O_RDWR, &fd);
  if (!s.ok()) return s;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return PosixError(path, errno);
  uint8_t prefix[kDbfHeaderSize];
  size_t got = 0;
  DbfLayout layout;
  s = PreadFull(fd, prefix, sizeof prefix, 0, &got, path);
  if (s.ok()) s = DecodeFilePrefix(prefix, got, static_cast<uint64_t>(st.st_size), path, &layout);
  std::string header;
  if (s.ok()) {
    header.resize(layout.header_length);
    s = PreadFull(fd, header.data(), header.size(), 0, &got, path);
  }
  if (s.ok()) s = DecodeDescriptors(reinterpret_cast<const uint8_t*>(header.data()), path, &layout);
  if (!s.ok()) return s;
  if (part.structure_hash != layout.StructureHash() || part.record_length != layout.record_length) {
    return Status::Corruption(path, "a journal of another table structure");
  }
  const uint32_t count = LoadLe32(prefix + kDbfCountOffset);
  for (const DbfRowImage& row : part.rows) {
    if (row.recno < 1 || row.recno > count) {
      return Status::Corruption(path, "a journal whose rows do not follow the table (record " +
                                          std::to_string(row.recno) + " of " +
                                          std::to_string(count) + ")");
    }
    const int64_t offset =
        int64_t{layout.header_length} + int64_t{row.recno - 1} * layout.record_length;
    s = PwriteFull(fd, row.bytes.data(), row.bytes.size(), offset, path);
    if (!s.ok()) return s;
  }
  if (part.sync && ::fsync(fd) != 0) return PosixError(path, errno);
  return Status::Ok();
}

}  // namespace

Status DbfTable::BeginBatch(bool sync) {
  Status s = Prepare();
  if (!s.ok()) return s;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::InvalidArgument(path_, "opened read-only");
  if (batch_ != nullptr) return Status::InvalidArgument(path_, "a batch is already open");
  // A save of a workstation that died is finished before any row is
  // written: it can never come back over this one.
  s = RecoverAbandoned();
  if (!s.ok()) return s;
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
    if (context_ != nullptr && context_->journal_written) context_->journal_written();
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

Status DbfTable::RollForwardAbandoned(bool* applied) {
  if (applied != nullptr) *applied = false;
  if (mode_ == DbfOpenMode::kReadOnly) return Status::Ok();
  std::vector<std::unique_ptr<DbfJournal>> journals;
  Status s = DbfJournal::FindAbandoned(path_, &journals);
  const std::string_view own = BaseName(path_);
  for (size_t i = 0; s.ok() && i < journals.size(); ++i) {
    // A journal across tables is rolled forward whole by whichever of its
    // tables finds it: the others' rows are rewritten in their files.
    for (const DbfJournalContent& part : journals[i]->parts()) {
      if (!s.ok()) break;
      s = part.table.empty() || part.table == own
              ? ApplyImages(part)
              : ApplyToOtherTable(FolderOf(path_) + "/" + part.table, part);
    }
    if (s.ok()) s = journals[i]->Remove(journals[i]->content().sync);
    if (s.ok()) {
      modified_ = true;
      if (applied != nullptr) *applied = true;
    }
  }
  if (s.ok()) roll_forward_pending_ = false;
  return s;
}

Status DbfTable::RecoverAbandoned() {
  Status s = Prepare();
  if (!s.ok() || mode_ == DbfOpenMode::kReadOnly) return s;
  bool applied = false;
  s = UnderAppendLock([&] { return RollForwardAbandoned(&applied); });
  if (!s.ok() || !applied) return s;
  // Rows appended by the journal join the index; the current row is read
  // again as the journal left it.
  s = Refresh();
  if (s.ok() && !eof_ && recno_ < kDbfProvisionalRecno &&
      (batch_ == nullptr || batch_->rewritten.count(recno_) == 0)) {
    bool present = false;
    s = Load(recno_, &present);
  }
  return s;
}

Status DbfTable::CommitTogether(const std::vector<DbfTable*>& tables) {
  std::vector<DbfTable*> saving;
  for (DbfTable* t : tables) {
    if (t->batch_ == nullptr) continue;
    Status s = t->FlushRecord();
    if (!s.ok()) return s;
    if (!t->batch_->rewritten.empty() || !t->batch_->appended.empty()) {
      saving.push_back(t);
    } else {
      t->batch_.reset();
    }
  }
  if (saving.size() <= 1) {
    Status s;
    for (DbfTable* t : tables) {
      const Status c = t->CommitBatch();
      if (s.ok()) s = c;
    }
    return s;
  }
  const std::string folder = FolderOf(saving.front()->path_);
  bool sync = false;
  std::vector<DbfJournalContent> parts;
  for (DbfTable* t : saving) {
    if (!t->batch_->appended.empty()) {
      return Status::InvalidArgument(t->path_, "a save across tables cannot append rows");
    }
    if (FolderOf(t->path_) != folder) {
      return Status::InvalidArgument(t->path_, "a save across tables of different folders");
    }
    DbfJournalContent part;
    part.table = std::string(BaseName(t->path_));
    part.structure_hash = t->layout_.StructureHash();
    part.record_length = t->layout_.record_length;
    for (const auto& [recno, bytes] : t->batch_->rewritten) part.rows.push_back({recno, bytes});
    sync = sync || t->batch_->sync;
    parts.push_back(std::move(part));
  }
  std::unique_ptr<DbfJournal> journal;
  Status s = DbfJournal::WriteAcross(folder, parts, sync, &journal);
  if (!s.ok()) return s;  // nothing written: the batches stay
  for (DbfTable* t : saving) {
    if (t->context_ != nullptr && t->context_->journal_written) {
      t->context_->journal_written();
      break;
    }
  }
  for (size_t i = 0; s.ok() && i < saving.size(); ++i) {
    DbfJournalContent part = journal->parts()[i];
    part.table.clear();
    s = saving[i]->ApplyImages(part);
  }
  if (s.ok()) {
    s = journal->Remove(sync);
  } else {
    // The journal stays, unlocked, for the roll-forward.
    for (DbfTable* t : saving) t->roll_forward_pending_ = true;
  }
  for (DbfTable* t : saving) {
    t->batch_.reset();
    t->modified_ = true;
  }
  return s;
}

}  // namespace talvera
