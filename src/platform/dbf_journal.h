// The journal of a save: the new images of every row one save writes into
// a table, written whole before the first of them, so that a save that a
// crash interrupted is finished by the next workstation that opens the
// table (or appends to it): every save of several rows is then all or
// nothing against a crash of the process.
//
// A journal is a file beside the table, named "<table file>.<writer>.JNL"
// (written under a temporary name, "<journal>.tmp", and renamed into place
// once complete).  <writer> is the process id, the time in nanoseconds and
// a counter, so a later process that happens to get the same id never
// meets a name of an earlier one.  Its writer holds an exclusive lock on it
// (see file_lock.h) from before it is complete until after it is removed;
// the lock goes away when the writer dies, which is how a reader tells a
// journal whose save is still running from one that must be rolled forward
// (and a temporary one a dead writer left, which is removed).
//
// A save across several tables of one folder (a declaration deleted from
// the three tables of its rows) has one journal for all of them, named
// "<table>+<table>+....<writer>.JNL" (the file names in order), holding
// one part per table; whichever table finds it first rolls every part
// forward.  Such a save only rewrites rows that exist: a part never
// appends.
//
// File layout of the journal of one table (integers little-endian):
//
//   offset size
//      0    8   magic "TLVJNL01"
//      8    4   structure hash of the table (DbfLayout::StructureHash)
//     12    4   record length L
//     16    4   the table's record count once the save is applied (at
//               least that many records exist then)
//     20    4   number M of row images
//     24    4   checksum of every byte from offset 32 to the end
//     28    4   flags: 1 = the save syncs (its roll-forward syncs too)
//     32  M*(4+L) each row: its record number and its whole new image
//               (deletion flag first)
//
// and of a save across tables:
//
//      0    8   magic "TLVJNL02"
//      8    4   number P of parts
//     12    4   checksum of every byte from offset 20 to the end
//     16    4   flags: 1 = the save syncs
//     20        each part: the length N of the table's file name (4), the
//               name (N), then offsets 8 to 23 of the layout above (hash,
//               record length, count after, rows) and the M rows
#ifndef TALVERA_PLATFORM_DBF_JOURNAL_H_
#define TALVERA_PLATFORM_DBF_JOURNAL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"

namespace talvera {

// The new image of one row.
struct DbfRowImage {
  uint32_t recno = 0;
  std::string bytes;  // the whole record, deletion flag first
};

// What a journal holds for one table.
struct DbfJournalContent {
  std::string table;  // the table's file name in a save across tables
  uint32_t structure_hash = 0;
  uint32_t record_length = 0;
  uint32_t count_after = 0;
  bool sync = false;
  std::vector<DbfRowImage> rows;
};

// A journal being written or rolled forward; holds its lock while it lives.
class DbfJournal {
 public:
  ~DbfJournal();
  DbfJournal(const DbfJournal&) = delete;
  DbfJournal& operator=(const DbfJournal&) = delete;

  // Writes the journal of a save into the table at `table_path` and keeps
  // it locked.  With `sync`, it is on disk (with its name) before this
  // returns.
  static Status Write(const std::string& table_path, const DbfJournalContent& content, bool sync,
                      std::unique_ptr<DbfJournal>* journal);

  // Writes the journal of a save across the tables of `folder` (each part
  // names its table's file) and keeps it locked.
  static Status WriteAcross(const std::string& folder, const std::vector<DbfJournalContent>& parts,
                            bool sync, std::unique_ptr<DbfJournal>* journal);

  // The journals of the table at `table_path` whose writers have died
  // (its own, and those of saves across tables that include it), read,
  // checked and locked for their roll-forward.  A journal that does not
  // check out (cut short by a power failure before its save began), and a
  // temporary one its writer died before completing, is removed.  Failures
  // name the table.
  static Status FindAbandoned(const std::string& table_path,
                              std::vector<std::unique_ptr<DbfJournal>>* journals);

  // The only part of a journal of one table; the first of a save across
  // tables.
  const DbfJournalContent& content() const { return parts_.front(); }
  // Every part (one for a journal of one table, whose `table` is empty).
  const std::vector<DbfJournalContent>& parts() const { return parts_; }
  const std::string& path() const { return path_; }

  // Removes the journal (its save is applied); with `sync` the removal is
  // on disk before this returns.  The lock goes with it.
  Status Remove(bool sync);

 private:
  DbfJournal() = default;

  // Creates the journal file "<stem>.<writer>.JNL" with `bytes`, locked;
  // `context` names the table in failures.
  Status Create(const std::string& stem, const std::string& bytes, bool sync,
                const std::string& context);

  std::string path_;
  std::string context_;  // the table named in failures
  int fd_ = -1;
  std::vector<DbfJournalContent> parts_;
};

// The checksum of journal bytes (also used by tests that write journals).
uint32_t DbfJournalChecksum(const char* data, size_t size);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_JOURNAL_H_
