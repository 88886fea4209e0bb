// The index of one table: the key of every record, kept in memory in key
// order, and its file (our own ".NDX" format, not dBASE's).
//
// In memory the index holds the key of each record in record order and the
// record numbers sorted by (key, record number), so rows with equal keys
// follow each other in the order they were appended.  Seeks are binary
// searches; records appended later are inserted in place.
//
// NDX file format (integers little-endian):
//
//   offset  size   content
//      0      8    magic "TLVNDX01"
//      8      4    key length K in bytes
//     12      4    records covered N: the index holds records 1..N
//     16      4    structure hash of the table (DbfLayout::StructureHash)
//     20      4    checksum of every byte from offset 24 to the end
//     24      2    length L of the key expression text
//     26      L    key expression text, canonical ("STR(EMPRESA,3)+APARTADO")
//   26+L    N*K    the keys of records 1..N, in record order
//   ...     N*4    the record numbers 1..N sorted by (key, record number)
//
// The file is written whole under a temporary name, synced and renamed, so
// a reader sees either the old or the new index.  A file whose magic, key,
// structure, size, checksum or order does not check out is refused (the
// table then rebuilds it); so is one that covers more records than the
// table has.
#ifndef TALVERA_PLATFORM_DBF_INDEX_H_
#define TALVERA_PLATFORM_DBF_INDEX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_key.h"
#include "platform/status.h"

namespace talvera {

class DbfIndex {
 public:
  // Position value meaning "no such entry".
  static constexpr size_t kNone = static_cast<size_t>(-1);

  DbfIndex() = default;
  explicit DbfIndex(BoundKey key) : key_(std::move(key)) {}

  const BoundKey& key() const { return key_; }
  size_t key_length() const { return key_.length(); }
  // The index holds records 1..covered().
  uint32_t covered() const { return static_cast<uint32_t>(order_.size()); }

  // Forgets every record.
  void Clear();
  // Adds the next `count` records (numbers covered()+1 ...) from their
  // bytes, laid `record_length` apart starting at `records`.
  void AddRecords(const char* records, size_t count, size_t record_length);
  // Adds the next `count` record keys, given one after another.
  void AddKeys(const char* keys, size_t count);
  // Gives record `recno` (REQUIRES: 1 <= recno <= covered()) a new key and
  // moves it to its place; returns false when the key was unchanged.
  bool UpdateKey(uint32_t recno, const char* key);

  // The first position whose key begins with, or sorts after, `prefix`
  // (REQUIRES: prefix.size() <= key_length()); size() when none.
  size_t LowerBound(std::string_view prefix) const;
  // The position of record `recno`, kNone when it is not indexed.
  size_t PositionOf(uint32_t recno) const;
  size_t size() const { return order_.size(); }
  uint32_t RecnoAt(size_t position) const { return order_[position]; }
  std::string_view KeyAt(size_t position) const { return KeyOf(order_[position]); }
  // The key of record `recno` (REQUIRES: 1 <= recno <= covered()).
  std::string_view KeyOf(uint32_t recno) const {
    return std::string_view(keys_.data() + (recno - 1) * key_length(), key_length());
  }

  // Writes the index file crash-safely.
  Status Save(const std::string& path, uint32_t structure_hash) const;
  // Reads an index file written for this key and table structure, covering
  // at most `max_records` records.  NotFound when the file is missing,
  // Corruption naming the file when it does not check out (stale, of
  // another table or key, damaged).
  Status Load(const std::string& path, uint32_t structure_hash, uint32_t max_records);

 private:
  // (key, recno) of a before (key, recno) of b.
  bool Less(uint32_t a, uint32_t b) const;
  void SortAll();
  void InsertLast(uint32_t recno);
  void MergeNew(size_t first_new);
  bool OrderIsValid() const;
  Status Decode(std::string_view file, std::string_view context, uint32_t structure_hash,
                uint32_t max_records);

  BoundKey key_;
  std::vector<char> keys_;       // key of record n at (n - 1) * key_length()
  std::vector<uint32_t> order_;  // record numbers in key order
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_INDEX_H_
