// The index of one table: the key of every record, kept in memory in key
// order, and its file (our own ".NDX" format, not dBASE's).
//
// In memory the index holds the key of each record in record order and the
// record numbers sorted by (key, record number), so rows with equal keys
// follow each other in the order they were appended.  The sorted record
// numbers are kept in blocks of at most kBlockCapacity entries with the
// position each block starts at: a record appended later is inserted into
// one block (a bounded move, whatever the size of the table), seeks are
// binary searches over the blocks and then inside one.
//
// NDX file format (integers little-endian):
//
//   offset  size   content
//      0      8    magic "TLVNDX02"
//      8      4    key length K in bytes
//     12      4    records covered N: the index holds records 1..N
//     16      4    structure hash of the table (DbfLayout::StructureHash)
//     20      4    checksum of every byte from offset 72 to the end
//     24     48    the stamp (not covered by the checksum, see below)
//     72      2    length L of the key expression text
//     74      L    key expression text, canonical ("STR(EMPRESA,3)+APARTADO")
//   74+L    N*K    the keys of records 1..N, in record order
//   ...     N*4    the record numbers 1..N sorted by (key, record number)
//
// The stamp says that the keys of the file were compared with the table
// and found right while the table file had this identity, size and these
// modification and change times:
//
//     24  8 device   32  8 inode   40  8 size   48  8 mtime (ns)
//     56  8 ctime (ns)
//     64  4 the checksum of the content it vouches for (offset 20)
//     68  4 checksum of bytes 24..67 (0 everywhere: no stamp)
//
// Any write to the table changes its change time, which no program can set
// back, so while the table still has the stamp's times nobody has written
// it since the keys were compared.
//
// The file is written whole under a temporary name and renamed, so a reader
// sees either the old or the new index; it is not synced, since a file that
// does not check out is simply built again.  A file whose magic, key,
// structure, size, checksum or order does not check out is refused (the
// table then rebuilds it); so is one that covers more records than the
// table has.
#ifndef TALVERA_PLATFORM_DBF_INDEX_H_
#define TALVERA_PLATFORM_DBF_INDEX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_key.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace talvera {

class DbfIndex {
 public:
  // Position value meaning "no such entry".
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Entries of one block of the order; blocks are built half full.
  static constexpr size_t kBlockCapacity = 2048;

  DbfIndex() { ShapeBlocks(0); }
  explicit DbfIndex(BoundKey key) : key_(std::move(key)) { ShapeBlocks(0); }

  const BoundKey& key() const { return key_; }
  size_t key_length() const { return key_.length(); }
  // The index holds records 1..covered().
  uint32_t covered() const { return static_cast<uint32_t>(size_); }

  // Forgets every record.
  void Clear();
  // Adds the next `count` records (numbers covered()+1 ...) from their
  // bytes, laid `record_length` apart starting at `records`.
  void AddRecords(const char* records, size_t count, size_t record_length);
  // Adds the next `count` record keys, given one after another.
  void AddKeys(const char* keys, size_t count);
  // Building from scratch: after Clear(), the keys of every record in
  // pieces (AddUnsorted), then Sort() orders them all at once.
  void AddUnsorted(const char* records, size_t count, size_t record_length);
  void Sort() { SortAll(); }
  // Makes room for the keys of `records` records in all.
  void Reserve(size_t records) { ReserveKeys(records); }
  // Gives record `recno` (REQUIRES: 1 <= recno <= covered()) a new key and
  // moves it to its place; returns false when the key was unchanged.
  bool UpdateKey(uint32_t recno, const char* key);

  // The first position whose key begins with, or sorts after, `prefix`
  // (REQUIRES: prefix.size() <= key_length()); size() when none.
  size_t LowerBound(std::string_view prefix) const;
  // The position of record `recno`, kNone when it is not indexed.
  size_t PositionOf(uint32_t recno) const;
  size_t size() const { return size_; }
  // REQUIRES: position < size().
  uint32_t RecnoAt(size_t position) const;
  std::string_view KeyAt(size_t position) const { return KeyOf(RecnoAt(position)); }
  // The key of record `recno` (REQUIRES: 1 <= recno <= covered()).
  std::string_view KeyOf(uint32_t recno) const {
    return std::string_view(keys_.get() + (recno - 1) * key_length(), key_length());
  }
  // True when the order is a permutation of 1..covered() sorted by (key,
  // record number).
  bool OrderIsValid() const;

  // Writes the index file and remembers its checksum; with `table` (may be
  // null), stamped as matching the table in that state.
  Status Save(const std::string& path, uint32_t structure_hash, const FileStamp* table = nullptr);
  // Reads an index file written for this key and table structure, covering
  // at most `max_records` records, straight into the index.  NotFound when
  // the file is missing, Corruption naming the file when it does not check
  // out (stale, of another table or key, damaged); the order is checked
  // only when the file's stamp is not `table` (then `*vouched` is false).
  Status Load(const std::string& path, uint32_t structure_hash, uint32_t max_records,
              const FileStamp& table, bool* vouched);
  // Writes into the index file at `path` the stamp that its keys match the
  // table as `table` describes it, provided the file still holds what this
  // index last loaded or saved.
  Status WriteStamp(const std::string& path, const FileStamp& table) const;

 private:
  // A block of the order: record numbers, sorted.
  struct Block {
    std::unique_ptr<uint32_t[]> entries{new uint32_t[kBlockCapacity]};
    size_t size = 0;
  };

  // (key, recno) of a before (key, recno) of b.
  bool Less(uint32_t a, uint32_t b) const;
  void ReserveKeys(size_t records);
  void SortAll();
  void MergeNew(size_t first_new);
  // Replaces the order by `sorted[0..n)`.
  void SetOrder(const uint32_t* sorted, size_t n);
  // Makes room for `n` entries in half-full blocks and numbers them.
  void ShapeBlocks(size_t n);
  void Renumber(size_t from_block);
  // The block holding position `position` (REQUIRES: < size()).
  size_t BlockOf(size_t position) const;
  // The first block whose last entry does not sort before `recno`; the last
  // block when none.
  size_t BlockFor(uint32_t recno) const;
  void Insert(uint32_t recno);
  void Erase(size_t position);
  Status Decode(int fd, uint64_t file_size, std::string_view context, uint32_t structure_hash,
                uint32_t max_records, const FileStamp& table, bool* vouched);

  BoundKey key_;
  std::unique_ptr<char[]> keys_;  // key of record n at (n - 1) * key_length()
  size_t key_capacity_ = 0;       // records keys_ has room for
  size_t size_ = 0;               // records covered
  std::vector<Block> blocks_;     // the record numbers in key order
  std::vector<size_t> starts_;    // the position of each block's first entry
  uint32_t checksum_ = 0;         // of the file last loaded or saved
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_INDEX_H_
