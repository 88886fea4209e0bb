// A dBASE III table (DBF file) shared by several workstations, with the
// current-record model of dBASE: one current row that positioning moves,
// fields read and written by name or by 1-based number, and an optional
// index that gives the order of skips and seeks.
//
// Sharing.  Every object opens the file itself, so two DbfTable objects on
// one file behave like two workstations, in one process or in two.  Nothing
// read is trusted across operations: every positioning operation reads the
// header's record count again (a 4-byte read) and the record it lands on, so
// rows appended and values written by other workstations are seen without
// reopening.  Writes go into the current record and reach the file when the
// table moves, unlocks, flushes or closes (one write per record).
//
// Locks (advisory open-file-description locks, see file_lock.h, at offsets
// no data uses, so plain readers never wait):
//   byte kDbfOpenLockOffset         shared lock while open shared, exclusive
//                                   lock while open for exclusive use
//   byte kDbfAppendLockOffset       held while appending: reading the count,
//                                   writing the record, updating the header
//   byte kDbfRecordLockBase + n     lock of record n
//   kDbfAppendLockOffset .. end     whole-table lock: conflicts with appends
//                                   and with every record lock
//   byte kDbfClaimLockBase + n      a workstation's claim on the thing
//                                   numbered n (TryClaim), outside the
//                                   whole-table lock
// A row must be locked (RecLock, or just appended by AddRec) or the table
// locked or open exclusively before it is written.
//
// Crash safety and damage.  An append writes the record and the 0x1A mark
// first and the header's count after, under the append lock, so a process
// killed inside an append leaves at most one record after the counted ones:
// a whole one (the count was not written), which the next opening or append
// counts, or a torn one, which is left out and written over by the next
// append.  Anything else the header and the file disagree on is damage and
// the table is refused (Corruption naming the file and what is wrong): a
// count above what the file holds, more than one record's worth of data
// after the counted records (unless it begins with the end mark), a count
// that went down while the table was open, and, for a version 0x03 table,
// a record or header length that does not add up to its fields.  Damage is
// confirmed under the append lock, so another workstation's append in
// flight is never taken for it, and every append checks the file again
// under the lock before it writes: nothing is ever written into a table
// whose header does not match its file.
//
// The index.  Each object keeps its table's index in memory (dbf_index.h)
// and adds the rows appended since, by anyone, when the count grows.  When
// the index file is read, every key it holds is compared with the table
// (unless the file's stamp shows that nobody has written the table since
// that was last done) and any difference has the index built again, so an
// index of other rows or a key another program changed in place is never
// used.  Keys this object changes move at once.  A key another workstation
// changes while the table is open is noticed when a seek or skip lands on
// that row (every row landed on is compared with its index key); the index
// is then rebuilt and the operation repeated.  The program never changes
// key fields after an append, so this only matters for tables edited by
// other means.  The index file is written (on closing) only when this
// object changed the index: rows it appended, keys it changed, a rebuild,
// rows the file lacked when it was read.
//
// Deleted rows are hidden from GoTop, GoBottom, Skip, Seek and Scan unless
// the DbfContext the table was opened with makes them visible.  GoTo goes
// to any row.
//
// Not thread-safe: one thread uses a table object.
#ifndef TALVERA_PLATFORM_DBF_TABLE_H_
#define TALVERA_PLATFORM_DBF_TABLE_H_

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_format.h"
#include "platform/dbf_index.h"
#include "platform/dbf_journal.h"
#include "platform/dbf_key.h"
#include "platform/dbf_value.h"
#include "platform/status.h"

namespace talvera {

// Rows appended inside a batch have record numbers from here on until the
// batch is committed.
inline constexpr uint32_t kDbfProvisionalRecno = 0xF0000000u;

// How long after a table's last change the stamp of its index may be
// written (file times may be as coarse as whole seconds; see dbf_index.h).
inline constexpr int64_t kDbfStampSettleNs = 5'000'000'000;

// Settings of one workstation's run, shared by the tables it opens.
struct DbfContext {
  // When true, rows marked deleted are seen like any other row.
  bool deleted_visible = false;
  // How long a table must have been left unchanged before the index file
  // is stamped as matching it (tests shorten it).
  int64_t stamp_settle_ns = kDbfStampSettleNs;
  // Tests: runs when the journal of a save is whole, before its rows are
  // applied (a test ends the process there to leave a journal behind).
  std::function<void()> journal_written;
};

enum class DbfOpenMode {
  kShared,     // read and write, other workstations too
  kExclusive,  // read and write, nobody else may open the table
  kReadOnly,   // read only, shared
};

class DbfTable {
 public:

  DbfTable() = default;
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  // Creates (or replaces) an empty table with these fields.  The file is
  // written under a temporary name and renamed into place.  REQUIRES: no
  // one has a table of that name open (they would keep the old file).
  static Status Create(const std::string& path, const std::vector<DbfFieldSpec>& fields);

  // Opens a table.  `context` (may be null: deleted rows hidden) must
  // outlive the table.  NotFound when the file is missing; Corruption naming
  // the file when it is not a table ("not a dBASE III table"), its header
  // is damaged (see Crash safety and damage), or, unless it is opened
  // read-only, a field is of a type other than C, N (or F), D and L ("of
  // an unknown type"); Locked when another workstation's use excludes this
  // one.  The current row is the first one.
  Status Open(const std::string& path, DbfOpenMode mode, const DbfContext* context = nullptr);

  // Writes pending changes, saves a changed index, releases the locks and
  // closes the file.  Harmless on a closed table.
  Status Close();

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // What opening found wrong but could live with (empty when nothing).
  const std::string& warning() const { return warning_; }

  // ---- Structure
  const DbfLayout& layout() const { return layout_; }
  int FieldCount() const { return static_cast<int>(layout_.fields.size()); }
  // The 1-based number of the field with that name (any case), 0 when none.
  int FieldNumber(std::string_view name) const { return layout_.FieldNumber(name); }
  // REQUIRES: 1 <= number <= FieldCount().
  const DbfField& field(int number) const {
    return layout_.fields[static_cast<size_t>(number - 1)];
  }

  // ---- Index
  // Orders the table by the index in `ndx_path` on `key`.  The file is read
  // when it matches the table and key, and completed with records appended
  // since; otherwise (missing, stale, damaged, of another key) it is built
  // from the table and written.  `rebuild` forces building.  Positions on
  // the first row in index order.
  Status UseIndex(const std::string& ndx_path, const KeyExpression& key, bool rebuild = false);
  // Rebuilds the index from the table and writes its file; positions on the
  // first row.  InvalidArgument when no index is in use.
  Status Reindex();
  // Saves the index when it changed and drops it: record order from now on.
  Status CloseIndex();
  bool has_index() const { return index_ != nullptr; }
  const DbfIndex* index() const { return index_.get(); }

  // ---- Position
  // Goes to record `recno` (deleted or not); past the last record: end of
  // table.
  Status GoTo(uint32_t recno);
  // Goes to the first visible row (in index order when there is an index).
  Status GoTop();
  // Goes to the last visible row.
  Status GoBottom();
  // Moves `n` visible rows forward (back when negative).  Past the last row
  // the table is at its end (Eof); before the first it stays on the first
  // row with Bof true.  Skip(0) reads the current row again.
  Status Skip(int n = 1);
  // Exact seek in the index: `*found` is true and the current row is the
  // first visible row (in record order among equal keys) whose key begins
  // with `key`; otherwise the table is at its end.  REQUIRES: an index;
  // InvalidArgument when `key` is longer than the index key or the index
  // is numeric.
  Status Seek(std::string_view key, bool* found);
  // Exact seek of a number in a numeric index.
  Status Seek(double number, bool* found);
  // Soft seek: the first visible row whose key is >= `key` (end of table
  // when none); `*found` tells whether its key begins with `key`.
  Status SeekSoft(std::string_view key, bool* found);
  Status SeekSoft(double number, bool* found);

  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // The current record number; RecCount() + 1 at the end of the table.
  uint32_t RecNo() const { return recno_; }
  // The number of records in the file now (rereads the header).
  uint32_t RecCount();
  // Rereads the header's count and takes in rows appended by others.
  Status Refresh();

  // ---- The current row (blank at the end of the table)
  DbfRecordView record() const { return DbfRecordView(&layout_, record_.data()); }
  bool Deleted() const { return record_[0] == kDbfDeleted; }
  std::string_view Text(int field) const { return record().Text(field); }
  std::string_view Text(std::string_view name) const { return record().Text(name); }
  double Number(int field) const { return record().Number(field); }
  double Number(std::string_view name) const { return record().Number(name); }
  NumberText ReadNumber(int field, double* value) const {
    return record().ReadNumber(field, value);
  }
  Date DateValue(int field) const { return record().DateValue(field); }
  Date DateValue(std::string_view name) const { return record().DateValue(name); }
  bool Logical(int field) const { return record().Logical(field); }
  bool Logical(std::string_view name) const { return record().Logical(name); }

  // Puts a value into a field of the current row.  InvalidArgument when the
  // row is not locked by this table, the table is at its end or read-only,
  // the field does not exist, or the value does not fit (never stored cut).
  Status SetField(int field, const DbfValue& value);
  Status SetField(std::string_view name, const DbfValue& value);
  // Whether SetField would take the value: InvalidArgument (as SetField
  // says it) when the field does not exist, the kinds differ or the value
  // does not fit.  Nothing is written; no row needs to be current.
  Status CheckValue(int field, const DbfValue& value) const;
  Status CheckValue(std::string_view name, const DbfValue& value) const;
  // Marks the current row deleted / not deleted (same conditions).
  Status Delete();
  Status Recall();

  // ---- Appending and locks
  // ADDREC: appends a row with `values` in its fields (the other numeric
  // fields 0, the rest blank) and makes it current and locked.  The key
  // fields belong in `values`, so no workstation ever sees the row without
  // its key.  While another
  // workstation appends or holds the table lock, tries again every half
  // second for `seconds` seconds (0: without limit); Locked when the time
  // ran out.  InvalidArgument for a bad value (nothing appended).
  Status AddRec(int seconds, std::initializer_list<DbfAssign> values = {});
  Status AddRec(int seconds, const std::vector<DbfAssign>& values);
  // RECLOCK: locks the current row, with the same waiting rule, and reads
  // it again (another workstation may have changed it).
  Status RecLock(int seconds);
  // RLOCK(): one try to lock the current row, without waiting.  `*acquired`
  // is false when another workstation holds it; when true the row has been
  // read again, as RecLock does.
  Status TryRecLock(bool* acquired);
  // Locks the whole table (no appends, no record locks by others), with
  // the same waiting rule.
  Status LockTable(int seconds);
  // Writes pending changes and releases every lock this table holds.
  Status UnlockAll();
  // True when the current row is locked by this table (or the table is
  // locked or open exclusively).
  bool IsLocked() const;
  // The records this table has locked one by one, and whether it holds
  // the whole-table lock.
  const std::vector<uint32_t>& LockedRecords() const { return locked_; }
  bool TableLocked() const { return table_locked_; }
  // Releases the lock of one record this table holds (pending changes of
  // the current row are written first; a batch is left as it is).
  Status Unlock(uint32_t recno);

  // ---- Claims
  // One try, without waiting, to claim the thing numbered `n` (what the
  // program holds, a company): `*acquired` is false when another
  // workstation holds the claim.  A claim is no row lock: writing needs
  // neither, UnlockAll keeps it, and the table lock neither covers nor
  // waits for it.  It lasts until ReleaseClaim or Close, and the system
  // drops it when the process ends for any reason, so a claim that can be
  // taken means that whoever took it before has gone.  Claiming again what
  // this table already holds succeeds.  InvalidArgument above kDbfMaxClaim.
  Status TryClaim(uint32_t n, bool* acquired);
  Status ReleaseClaim(uint32_t n);

  // ---- Maintenance
  // ZAP: removes every row.  REQUIRES: open exclusively (InvalidArgument
  // otherwise).  The index, when in use, is emptied and written.
  Status Zap();
  // APPEND FROM: appends every row of `source` not marked deleted (whatever
  // its context says) for which `filter` (may be empty) returns true,
  // fields matched by name; fields of the same name and type but other
  // size are converted (InvalidArgument when a value would not fit, nothing
  // appended then).  Fields of another type stay blank (numeric ones 0).  `*appended` (may be
  // null) gets the number of rows added.  Waits without limit for the
  // append lock of a shared table.
  Status AppendFrom(DbfTable& source, const std::function<bool(const DbfRecordView&)>& filter,
                    uint32_t* appended = nullptr);
  // Visits every visible row in record order (current position unchanged)
  // until `visit` returns false.  Reads the file in large blocks.
  Status Scan(const std::function<bool(uint32_t recno, const DbfRecordView& row)>& visit);
  // Writes pending changes and the header date, and syncs the file to disk.
  Status Flush();

  // ---- Saves of several rows, all or nothing against a crash
  // Between BeginBatch and CommitBatch the rows this table writes and
  // appends are kept in memory (and read back from there when landed on);
  // a row appended meanwhile is current with a provisional RecNo() (from
  // kDbfProvisionalRecno on), locked, and not found by seeks, and moving
  // forward from it reaches the end of the table.  CommitBatch writes the
  // new image of every row into a journal (dbf_journal.h), applies them
  // (appends under the append lock, each record before the count that
  // takes it in) and removes the journal.  A crash after the journal is
  // whole leaves it for the next workstation that opens the table or
  // appends to it, which rolls it forward: the save is then complete.
  // With `sync` the journal and the table reach the disk at each step.
  // UnlockAll and Close commit a batch first.  When the journal cannot be
  // written, nothing is written and the batch stays to be committed again.
  // BeginBatch first rolls forward the journals of dead writers
  // (RecoverAbandoned).
  Status BeginBatch(bool sync);
  Status CommitBatch();
  // Commits the batches of several tables of one folder as one save: one
  // journal holds the rows of all of them (dbf_journal.h), so a crash
  // leaves every table as it was or every one as saved.  Such a save only
  // rewrites rows (InvalidArgument, nothing written, when a batch appended
  // one); a single table with rows is committed on its own.
  static Status CommitTogether(const std::vector<DbfTable*>& tables);
  // Drops the batch: nothing it held is written.
  void AbandonBatch();
  bool in_batch() const { return batch_ != nullptr; }
  // Rolls forward, now, under the append lock, the journals that
  // workstations which died left for this table (and saves across tables
  // that include it), so no save of theirs can come back later over what
  // is read or written from here on; the current row is read again.
  // Nothing to do for a read-only table.
  Status RecoverAbandoned();

 private:
  // Gets blocks of consecutive records; sets `*stop` to end the reading.
  using RecordVisitor =
      std::function<Status(uint32_t first, const char* records, size_t count, bool* stop)>;

  // dbf_table.cpp
  Status OpenLocked(DbfOpenMode mode);
  Status ReadHeader();
  // Reads the header's count and judges it against the file's size.
  Status JudgeCount(DbfCountCheck* check);
  // Runs `operation` under the append lock, waiting without limit (shared
  // for a read-only table), unless the table already keeps appends out.
  Status UnderAppendLock(const std::function<Status()>& operation);
  // Counts the whole record an unfinished append left after the counted
  // ones.  REQUIRES: the append lock.
  Status CountTheRecordAfter(DbfCountCheck* check);
  Status ReadCountAtOpen();
  // The header's count at a positioning: the rows appended since are taken
  // in; a count that went down or that the file does not hold is damage.
  Status ReadCount(uint32_t* usable);
  Status Prepare();
  Status FlushRecord();
  Status WriteHeaderDate();
  Status ReadRecords(uint32_t first, uint32_t last, const RecordVisitor& visit);
  Status CheckWritable(std::string_view what) const;
  Status Put(int field, const DbfValue& value);
  Status MarkDeleted(char flag);
  void ResetState();
  int64_t RecordOffset(uint32_t recno) const {
    return int64_t{layout_.header_length} + int64_t{recno - 1} * layout_.record_length;
  }

  // dbf_table_position.cpp
  Status Load(uint32_t recno, bool* present);
  void SetEof();
  bool Visible() const { return (context_ != nullptr && context_->deleted_visible) || !Deleted(); }
  size_t PositionCount() const;
  uint32_t RecnoAtPosition(size_t position) const;
  Status MoveTo(size_t position, int direction, bool* landed);
  Status GoToEnd(int direction);
  Status StepOnce(int direction);
  Status SeekKey(std::string_view key, bool soft, bool* found);
  Status DoSeek(std::string_view key, bool soft, bool* found);
  Status NumericSeek(double number, bool soft, bool* found);
  Status ExtendTo(uint32_t count);
  Status BuildIndex();
  Status BuildAndSaveIndex();
  // True when `after` (the table's stamp once its keys were read, the same
  // as `before`) may be written into the index file as the state its keys
  // match.
  bool StampIsSafe(const FileStamp& before, const FileStamp& after) const;
  Status LoadIndexFile(bool* loaded);
  // Compares the key of every record the index covers with the table.
  Status VerifyIndexKeys(bool* matches);
  Status RecoverIfStale();
  Status RunIndexed(const std::function<Status()>& operation);
  void SyncPosition();

  // dbf_table_append.cpp
  Status TryAppend(const std::string& record);
  Status AppendToBatch(const std::string& record);
  Status CheckBeforeAppending();
  // dbf_table_batch.cpp
  // Writes the rows of a journal into the file: rows the count covers in
  // place, the rest appended in order.  REQUIRES: the append lock when it
  // appends.
  Status ApplyImages(const DbfJournalContent& content);
  // Rolls forward the journals whose writers died; `*applied` (may be
  // null) tells whether there was one.  REQUIRES: the append lock.
  Status RollForwardAbandoned(bool* applied = nullptr);
  Status AddRecord(int seconds, const DbfAssign* values, size_t count);
  Status TryRecordLock(uint32_t recno, bool* acquired);
  Status ComposeAppended(DbfTable& source, const std::function<bool(const DbfRecordView&)>& filter,
                         uint32_t* appended);

  std::string path_;
  int fd_ = -1;
  DbfOpenMode mode_ = DbfOpenMode::kShared;
  const DbfContext* context_ = nullptr;
  DbfLayout layout_;
  std::string warning_;
  uint32_t count_ = 0;  // records known to be complete in the file

  uint32_t recno_ = 0;  // current record; count_ + 1 at the end
  bool eof_ = true;
  bool bof_ = true;
  std::string record_;                      // bytes of the current record (spaces at the end)
  std::string blank_record_;                // a new row: spaces, numbers 0
  size_t dirty_begin_ = 0, dirty_end_ = 0;  // unwritten bytes of record_
  bool modified_ = false;                   // written since the header date

  std::vector<uint32_t> locked_;  // records this table has locked
  bool table_locked_ = false;
  bool append_locked_ = false;  // the append lock is held right now

  // The rows of a batch: new images of existing records, and new records.
  struct Batch {
    bool sync = false;
    std::map<uint32_t, std::string> rewritten;
    std::vector<std::string> appended;  // provisional kDbfProvisionalRecno + i
  };
  std::unique_ptr<Batch> batch_;
  bool roll_forward_pending_ = false;  // a journal of ours was left to roll forward

  std::unique_ptr<DbfIndex> index_;
  std::string index_path_;
  size_t position_ = 0;       // of the current row in the index
  bool index_dirty_ = false;  // this workstation changed the index since its file was written
  bool index_stale_ = false;  // a row's key disagreed with the index
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_TABLE_H_
