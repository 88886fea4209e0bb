/*
 * Keeps a table's records sorted by a fixed-length key and stores that order in a checksummed
 * index file. Keys live in one flat array by record number. The order is a list of record-number
 * blocks with their starting positions in starts_, and ties are broken by record number. Bulk
 * additions are radix-sorted or merged, while small ones are inserted into a block that splits
 * once it fills. Load checks key, structure, count, size and checksum, and re-validates the order
 * unless the stamp matches the table's FileStamp. WriteStamp refreshes only the stamp of a file
 * whose checksum matches the one last saved or loaded.
 */
#include "platform/dbf_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/dbf_format.h"

namespace talvera {
namespace {

// Record numbers are stored as they lie in memory.
static_assert(std::endian::native == std::endian::little, "index files are little-endian");

constexpr char kMagic[8] = {'T', 'L', 'V', 'N', 'D', 'X', '0', '2'};
constexpr size_t kKeyLengthOffset = 8;
constexpr size_t kCoveredOffset = 12;
constexpr size_t kStructureOffset = 16;
constexpr size_t kChecksumOffset = 20;
constexpr size_t kStampOffset = 24;
constexpr size_t kStampSize = 48;
constexpr size_t kExpressionLengthOffset = 72;
constexpr size_t kExpressionOffset = 74;
// The checksum starts at offset 72, so the magic, key length, count, structure hash, checksum and
// stamp lie outside it. WriteStamp can therefore rewrite the stamp in place without touching the
// checksum.
constexpr size_t kChecked = kExpressionLengthOffset;  // the checksum covers from here

// Blocks are built half full, so that many insertions fit before a split.
constexpr size_t kBlockFill = DbfIndex::kBlockCapacity / 2;

// Below this many new records, each is inserted in place; above, the new
// ones are sorted and merged.
constexpr size_t kInsertLimit = 64;

// A fast 32-bit checksum, eight bytes at a time, of a content given in
// pieces of any size.
class Checksum {
 public:
  // The seed mixes in the total byte count, which must equal the sum of all Add sizes. Save and
  // Decode both pass the file size minus 72.
  explicit Checksum(uint64_t total) : h_(0x9E3779B97F4A7C15ull ^ total) {}

  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Bytes left from an earlier piece are topped up to a full word first, so the result depends
    // only on the concatenated content, not on where the pieces split.
    while (size > 0 && pending_size_ > 0) {
      pending_[pending_size_++] = *p++;
      --size;
      if (pending_size_ == 8) {
        Word(pending_);
        pending_size_ = 0;
      }
    }
    for (; size >= 8; p += 8, size -= 8) Word(p);
    for (; size > 0; --size) pending_[pending_size_++] = *p++;
  }

  uint32_t Value() const {
    uint64_t h = h_;
    for (size_t i = 0; i < pending_size_; ++i) h = (h ^ pending_[i]) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

 private:
  void Word(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h_ = (h_ ^ word) * 0xFF51AFD7ED558CCDull;
    h_ ^= h_ >> 32;
  }

  uint64_t h_;
  uint8_t pending_[8] = {};
  size_t pending_size_ = 0;
};

uint32_t ChecksumOf(const void* data, size_t size) {
  Checksum c(size);
  c.Add(data, size);
  return c.Value();
}

// Sort entry of a rebuild: the first eight key bytes as a big-endian number.
struct SortEntry {
  uint64_t prefix;
  uint32_t recno;
};

// Packed big-endian so that comparing prefixes as numbers matches memcmp on the first eight
// unsigned bytes. Shorter keys pad with zeros: bytes 0x41 0x42 with k = 2 give 0x4142000000000000.
uint64_t PrefixOf(const char* key, size_t length) {
  uint64_t p = 0;
  for (size_t i = 0; i < 8; ++i) {
    p = (p << 8) | (i < length ? static_cast<uint8_t>(key[i]) : 0);
  }
  return p;
}

// Sorts by prefix with a least-significant-byte-first radix sort, which
// keeps entries of equal prefix in their order.  Byte positions where every
// entry has the same value are skipped.
void RadixSortByPrefix(std::vector<SortEntry>* entries) {
  const size_t n = entries->size();
  std::vector<size_t> counts(8 * 256, 0);
  for (const SortEntry& e : *entries) {
    for (int b = 0; b < 8; ++b) ++counts[b * 256 + ((e.prefix >> (8 * b)) & 0xFF)];
  }
  std::vector<SortEntry> scratch(n);
  for (int b = 0; b < 8; ++b) {
    size_t* count = counts.data() + b * 256;
    // A pass is skipped when the first entry's byte value is held by all n entries.
    if (n == 0 || count[((*entries)[0].prefix >> (8 * b)) & 0xFF] == n) continue;
    size_t offset = 0;
    for (int v = 0; v < 256; ++v) offset += std::exchange(count[v], offset);
    for (const SortEntry& e : *entries) scratch[count[(e.prefix >> (8 * b)) & 0xFF]++] = e;
    entries->swap(scratch);
  }
}

// The 48 stamp bytes for `table` vouching for content of checksum `checksum`.
void EncodeStamp(const FileStamp& table, uint32_t checksum, uint8_t out[kStampSize]) {
  // Five little-endian 64-bit values fill bytes 0 to 39, the content checksum sits at 40, and
  // bytes 44 to 47 hold a checksum of the first 44 stamp bytes.
  auto store64 = [](uint64_t v, uint8_t* p) {
    StoreLe32(static_cast<uint32_t>(v), p);
    StoreLe32(static_cast<uint32_t>(v >> 32), p + 4);
  };
  store64(table.device, out);
  store64(table.inode, out + 8);
  store64(table.size, out + 16);
  store64(static_cast<uint64_t>(table.modified_ns), out + 24);
  store64(static_cast<uint64_t>(table.changed_ns), out + 32);
  StoreLe32(checksum, out + 40);
  StoreLe32(ChecksumOf(out, 44), out + 44);
}

// True when the stamp bytes are whole and vouch for `checksum` on `table`.
bool StampVouches(const uint8_t stamp[kStampSize], uint32_t checksum, const FileStamp& table) {
  // Re-encodes the stamp and compares all 48 bytes. Any change to the table's device, inode, size
  // or times, or to the index checksum, withdraws the vouching.
  uint8_t expected[kStampSize];
  EncodeStamp(table, checksum, expected);
  return std::memcmp(stamp, expected, kStampSize) == 0;
}

}  // namespace

void DbfIndex::Clear() {
  size_ = 0;
  SetOrder(nullptr, 0);
}

void DbfIndex::ReserveKeys(size_t records) {
  if (records <= key_capacity_) return;
  // Grows to at least 1.5 times plus 64, so repeated small additions do not reallocate every time.
  // Only the size_ keys in use are copied over.
  const size_t capacity = std::max(records, key_capacity_ + key_capacity_ / 2 + 64);
  std::unique_ptr<char[]> keys(new char[capacity * key_length() + 1]);
  if (size_ > 0) std::memcpy(keys.get(), keys_.get(), size_ * key_length());
  keys_ = std::move(keys);
  key_capacity_ = capacity;
}

void DbfIndex::AddRecords(const char* records, size_t count, size_t record_length) {
  const size_t k = key_length();
  const size_t first_new = size_;
  ReserveKeys(first_new + count);
  char* out = keys_.get() + first_new * k;
  // The i-th record of the batch becomes record number first_new + i + 1, with its key written to
  // that slot.
  for (size_t i = 0; i < count; ++i, out += k) key_.Extract(records + i * record_length, out);
  size_ += count;
  MergeNew(first_new);
}

// Unlike AddRecords, no MergeNew follows, so the new records have keys but no place in the order.
void DbfIndex::AddUnsorted(const char* records, size_t count, size_t record_length) {
  const size_t k = key_length();
  ReserveKeys(size_ + count);
  char* out = keys_.get() + size_ * k;
  for (size_t i = 0; i < count; ++i, out += k) key_.Extract(records + i * record_length, out);
  size_ += count;
}

void DbfIndex::AddKeys(const char* keys, size_t count) {
  const size_t first_new = size_;
  ReserveKeys(first_new + count);
  if (count > 0) std::memcpy(keys_.get() + first_new * key_length(), keys, count * key_length());
  size_ += count;
  MergeNew(first_new);
}

void DbfIndex::MergeNew(size_t first_new) {
  const size_t count = size_ - first_new;
  // An empty order is rebuilt by SortAll. Up to 64 new records are inserted one by one, e.g. 10
  // added to 1000. More, such as 100, are sorted among themselves, merged with the old order, and
  // laid out afresh.
  if (first_new == 0) {
    SortAll();
  } else if (count <= kInsertLimit) {
    for (size_t i = first_new; i < size_; ++i) Insert(static_cast<uint32_t>(i + 1));
  } else {
    std::vector<uint32_t> order;
    order.reserve(size_);
    for (const Block& b : blocks_) order.insert(order.end(), b.entries.get(), b.entries.get() + b.size);
    for (size_t i = first_new; i < size_; ++i) order.push_back(static_cast<uint32_t>(i + 1));
    auto less = [this](uint32_t a, uint32_t b) { return Less(a, b); };
    // Every new record number exceeds every old one, and Less breaks ties by number, so the merge
    // gives the same order a full sort would.
    const auto mid = order.begin() + static_cast<std::ptrdiff_t>(first_new);
    std::sort(mid, order.end(), less);
    std::inplace_merge(order.begin(), mid, order.end(), less);
    SetOrder(order.data(), order.size());
  }
}

// memcmp compares bytes unsigned, and equal keys fall back to record number. Each record therefore
// has exactly one place, which the binary searches of PositionOf and Insert depend on.
bool DbfIndex::Less(uint32_t a, uint32_t b) const {
  const size_t k = key_length();
  const int c = std::memcmp(keys_.get() + (a - 1) * k, keys_.get() + (b - 1) * k, k);
  return c < 0 || (c == 0 && a < b);
}

void DbfIndex::SortAll() {
  const size_t k = key_length();
  const size_t n = k == 0 ? 0 : size_;
  std::vector<SortEntry> entries(n);
  for (size_t i = 0; i < n; ++i) {
    entries[i] = SortEntry{PrefixOf(keys_.get() + i * k, k), static_cast<uint32_t>(i + 1)};
  }
  RadixSortByPrefix(&entries);  // stable: equal prefixes stay in record order
  // The radix pass left each run of equal prefixes in record order. Here the rest of the key
  // decides within the run, with record number as the tie-breaker.
  if (k > 8) {
    // Keys longer than the prefix: order each run of equal prefixes by the rest.
    auto rest_less = [this, k](const SortEntry& a, const SortEntry& b) {
      const int c = std::memcmp(keys_.get() + (a.recno - 1) * k + 8,
                                keys_.get() + (b.recno - 1) * k + 8, k - 8);
      return c < 0 || (c == 0 && a.recno < b.recno);
    };
    for (size_t begin = 0; begin < n;) {
      size_t end = begin + 1;
      while (end < n && entries[end].prefix == entries[begin].prefix) ++end;
      if (end - begin > 1) std::sort(entries.begin() + begin, entries.begin() + end, rest_less);
      begin = end;
    }
  }
  ShapeBlocks(n);
  size_t i = 0;
  for (Block& b : blocks_) {
    for (size_t j = 0; j < b.size; ++j) b.entries[j] = entries[i++].recno;
  }
}

void DbfIndex::ShapeBlocks(size_t n) {
  // Blocks hold kBlockFill entries each, and the last holds the remainder. Even n = 0 gives one
  // empty block, so blocks_ is never empty. Only sizes and starts are set here; callers fill the
  // entries.
  const size_t count = std::max<size_t>(1, (n + kBlockFill - 1) / kBlockFill);
  blocks_.resize(count);
  starts_.resize(count);
  for (size_t b = 0; b < count; ++b) {
    starts_[b] = b * kBlockFill;
    blocks_[b].size = std::min(kBlockFill, n - std::min(n, b * kBlockFill));
  }
}

void DbfIndex::SetOrder(const uint32_t* sorted, size_t n) {
  ShapeBlocks(n);
  for (size_t b = 0; b < blocks_.size(); ++b) {
    if (blocks_[b].size > 0) {
      std::memcpy(blocks_[b].entries.get(), sorted + starts_[b], blocks_[b].size * 4);
    }
  }
}

void DbfIndex::Renumber(size_t from_block) {
  size_t at = from_block == 0 ? 0 : starts_[from_block - 1] + blocks_[from_block - 1].size;
  for (size_t b = from_block; b < blocks_.size(); ++b) {
    starts_[b] = at;
    at += blocks_[b].size;
  }
}

size_t DbfIndex::BlockOf(size_t position) const {
  return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), position) -
                             starts_.begin()) -
         1;
}

uint32_t DbfIndex::RecnoAt(size_t position) const {
  const size_t b = BlockOf(position);
  return blocks_[b].entries[position - starts_[b]];
}

size_t DbfIndex::BlockFor(uint32_t recno) const {
  const auto it = std::partition_point(blocks_.begin(), blocks_.end(), [&](const Block& b) {
    // Picks the first block whose last entry is not below recno. When every block's last entry is
    // below it, the last block is chosen, so a key above all others goes at the end.
    return b.size > 0 && Less(b.entries[b.size - 1], recno);
  });
  return it == blocks_.end() ? blocks_.size() - 1 : static_cast<size_t>(it - blocks_.begin());
}

void DbfIndex::Insert(uint32_t recno) {
  const size_t b = BlockFor(recno);
  Block& block = blocks_[b];
  uint32_t* begin = block.entries.get();
  uint32_t* at = std::upper_bound(begin, begin + block.size, recno,
                                  [this](uint32_t x, uint32_t y) { return Less(x, y); });
  std::memmove(at + 1, at, static_cast<size_t>(begin + block.size - at) * 4);
  *at = recno;
  // A block splits as soon as it fills. It keeps its lower kBlockFill entries and moves the rest
  // into a new block after it, so no block is full when Insert next shifts entries up by one. The
  // new start is left 0 here and then set by Renumber.
  if (++block.size == kBlockCapacity) {
    Block upper;
    upper.size = kBlockCapacity - kBlockFill;
    std::memcpy(upper.entries.get(), begin + kBlockFill, upper.size * 4);
    block.size = kBlockFill;
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0);
  }
  Renumber(b);
}

void DbfIndex::Erase(size_t position) {
  const size_t b = BlockOf(position);
  Block& block = blocks_[b];
  uint32_t* at = block.entries.get() + (position - starts_[b]);
  std::memmove(at, at + 1, static_cast<size_t>(block.entries.get() + block.size - at - 1) * 4);
  // An emptied block is removed unless it is the only one. Renumber then starts from b, or from
  // the new last block when b was the last.
  if (--block.size == 0 && blocks_.size() > 1) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(b));
  }
  Renumber(std::min(b, blocks_.size() - 1));
}

bool DbfIndex::UpdateKey(uint32_t recno, const char* key) {
  const size_t k = key_length();
  char* slot = keys_.get() + (recno - 1) * k;
  if (std::memcmp(slot, key, k) == 0) return false;
  // The old entry is found and erased before the key is overwritten, because PositionOf searches
  // by the key stored in the slot. A record not yet in the order is still inserted.
  const size_t pos = PositionOf(recno);
  if (pos != kNone) Erase(pos);
  std::memcpy(slot, key, k);
  Insert(recno);
  return true;
}

size_t DbfIndex::LowerBound(std::string_view prefix) const {
  // Only the first prefix.size() bytes of each key are compared. The result is the first position
  // whose key begins at or after the prefix, or size_ when none does.
  auto before = [&](uint32_t r) {
    return std::memcmp(KeyOf(r).data(), prefix.data(), prefix.size()) < 0;
  };
  const auto it = std::partition_point(blocks_.begin(), blocks_.end(), [&](const Block& b) {
    return b.size > 0 && before(b.entries[b.size - 1]);
  });
  if (it == blocks_.end()) return size_;
  const size_t b = static_cast<size_t>(it - blocks_.begin());
  const uint32_t* begin = it->entries.get();
  return starts_[b] + static_cast<size_t>(std::partition_point(begin, begin + it->size, before) - begin);
}

size_t DbfIndex::PositionOf(uint32_t recno) const {
  // Searching with recno itself as the value finds its exact slot, since Less orders by the
  // record's stored key and then by number.
  if (recno < 1 || recno > covered()) return kNone;
  const size_t b = BlockFor(recno);
  const Block& block = blocks_[b];
  const uint32_t* begin = block.entries.get();
  const uint32_t* at = std::lower_bound(begin, begin + block.size, recno,
                                        [this](uint32_t x, uint32_t y) { return Less(x, y); });
  if (at == begin + block.size || *at != recno) return kNone;
  return starts_[b] + static_cast<size_t>(at - begin);
}

// Every record from 1 to size_ must appear exactly once, each strictly after the previous under
// Less.
bool DbfIndex::OrderIsValid() const {
  const size_t n = size_;
  std::vector<bool> seen(n + 1, false);
  size_t count = 0;
  uint32_t previous = 0;
  for (const Block& b : blocks_) {
    for (size_t i = 0; i < b.size; ++i) {
      const uint32_t r = b.entries[i];
      if (r < 1 || r > n || seen[r]) return false;
      seen[r] = true;
      if (count++ > 0 && !Less(previous, r)) return false;
      previous = r;
    }
  }
  return count == n;
}

Status DbfIndex::Save(const std::string& path, uint32_t structure_hash, const FileStamp* table) {
  const std::string expression = key_.expression().Text();
  // The header holds the magic, the key length at 8, the record count at 12, the structure hash at
  // 16, the checksum at 20, a 48-byte stamp at 24, the expression length at 72 and its text from
  // 74. Keys and then the order follow.
  std::string head(kExpressionOffset + expression.size(), '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(head.data());
  std::memcpy(bytes, kMagic, sizeof kMagic);
  StoreLe32(static_cast<uint32_t>(key_length()), bytes + kKeyLengthOffset);
  StoreLe32(static_cast<uint32_t>(size_), bytes + kCoveredOffset);
  StoreLe32(structure_hash, bytes + kStructureOffset);
  StoreLe16(static_cast<uint16_t>(expression.size()), bytes + kExpressionLengthOffset);
  std::memcpy(bytes + kExpressionOffset, expression.data(), expression.size());
  std::vector<std::string_view> pieces;
  pieces.emplace_back(head);
  pieces.emplace_back(keys_.get(), size_ * key_length());
  for (const Block& b : blocks_) {
    pieces.emplace_back(reinterpret_cast<const char*>(b.entries.get()), b.size * 4);
  }
  uint64_t checked = 0;
  for (const std::string_view& piece : pieces) checked += piece.size();
  checked -= kChecked;
  Checksum sum(checked);
  sum.Add(head.data() + kChecked, head.size() - kChecked);
  for (size_t i = 1; i < pieces.size(); ++i) sum.Add(pieces[i].data(), pieces[i].size());
  const uint32_t checksum = sum.Value();
  // Checksum and stamp lie outside the checked range, so the stamp can embed the checksum computed
  // just before it. Without a table the stamp stays zero.
  StoreLe32(checksum, bytes + kChecksumOffset);
  if (table != nullptr) EncodeStamp(*table, checksum, bytes + kStampOffset);
  pieces[0] = head;
  Status s = WriteFileAtomically(path, pieces, /*sync=*/false);
  // checksum_ is kept only after a successful write, so a later WriteStamp recognises this file.
  if (s.ok()) checksum_ = checksum;
  return s;
}

Status DbfIndex::Load(const std::string& path, uint32_t structure_hash, uint32_t max_records,
                      const FileStamp& table, bool* vouched) {
  *vouched = false;
  int fd = -1;
  Status s = OpenRegularFile(path, O_RDONLY, &fd);
  if (!s.ok()) return s;
  struct stat st;
  if (::fstat(fd, &st) != 0) s = PosixError(path, errno);
  if (s.ok()) {
    s = Decode(fd, static_cast<uint64_t>(st.st_size), path, structure_hash, max_records, table,
               vouched);
  }
  ::close(fd);
  if (!s.ok()) {
    *vouched = false;
    Clear();
  }
  return s;
}

Status DbfIndex::Decode(int fd, uint64_t file_size, std::string_view context,
                        uint32_t structure_hash, uint32_t max_records, const FileStamp& table,
                        bool* vouched) {
  uint8_t head[kExpressionOffset];
  size_t got = 0;
  Status s = PreadFull(fd, head, sizeof head, 0, &got, context);
  if (!s.ok()) return s;
  if (got < sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
    return Status::Corruption(context, "not an index file");
  }
  const std::string expression = key_.expression().Text();
  const size_t k = LoadLe32(head + kKeyLengthOffset);
  const uint32_t n = LoadLe32(head + kCoveredOffset);
  const size_t text_length = LoadLe16(head + kExpressionLengthOffset);
  std::string text(text_length, '\0');
  if (text_length > 0 && text_length <= 1024) {
    s = PreadFull(fd, text.data(), text_length, kExpressionOffset, &got, context);
    if (!s.ok()) return s;
  }
  if (k != key_length() || text != expression) {
    return Status::Corruption(context, "index of another key");
  }
  if (LoadLe32(head + kStructureOffset) != structure_hash) {
    return Status::Corruption(context, "index of another table structure");
  }
  if (n > max_records)
    return Status::Corruption(context, "index covers more records than the table");
  const uint64_t keys_at = kExpressionOffset + text_length;
  // The size must match exactly. Key length 10, a 5-byte text and 3 records give 74 + 5 + 30 + 12
  // = 121 bytes.
  if (file_size != keys_at + uint64_t{n} * k + 4 * uint64_t{n}) {
    return Status::Corruption(context, "index file has the wrong size");
  }
  // Straight into the arrays: the keys, then the order into its blocks.
  size_ = 0;
  ReserveKeys(n);
  s = PreadFull(fd, keys_.get(), size_t{n} * k, static_cast<off_t>(keys_at), &got, context);
  if (!s.ok()) return s;
  if (got != size_t{n} * k) return Status::Corruption(context, "index file has the wrong size");
  size_ = n;
  // The order is read straight into half-full blocks with preadv, at most IOV_MAX blocks per call,
  // retrying on EINTR. A short read is reported as a wrong size.
  ShapeBlocks(n);
  std::vector<iovec> pieces;
  for (Block& b : blocks_) pieces.push_back({b.entries.get(), b.size * 4});
  off_t at = static_cast<off_t>(keys_at + uint64_t{n} * k);
  for (size_t first = 0; first < pieces.size();) {
    const size_t count = std::min<size_t>(pieces.size() - first, IOV_MAX);
    size_t wanted = 0;
    for (size_t i = first; i < first + count; ++i) wanted += pieces[i].iov_len;
    ssize_t r;
    do {
      r = ::preadv(fd, pieces.data() + first, static_cast<int>(count), at);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return PosixError(context, errno);
    if (static_cast<size_t>(r) != wanted) {
      return Status::Corruption(context, "index file has the wrong size");
    }
    at += r;
    first += count;
  }
  Checksum sum(file_size - kChecked);
  sum.Add(head + kChecked, sizeof head - kChecked);
  sum.Add(text.data(), text.size());
  sum.Add(keys_.get(), size_t{n} * k);
  for (const Block& b : blocks_) sum.Add(b.entries.get(), b.size * 4);
  const uint32_t checksum = LoadLe32(head + kChecksumOffset);
  if (sum.Value() != checksum) return Status::Corruption(context, "index checksum mismatch");
  checksum_ = checksum;
  *vouched = StampVouches(head + kStampOffset, checksum, table);
  // The order is taken as it stands only when the stamp vouches for this exact table file;
  // otherwise it is checked in full.
  if (!*vouched && !OrderIsValid()) {
    return Status::Corruption(context, "index order is damaged");
  }
  return Status::Ok();
}

Status DbfIndex::WriteStamp(const std::string& path, const FileStamp& table) const {
  int fd = -1;
  Status s = OpenRegularFile(path, O_RDWR, &fd);
  if (!s.ok()) return s;
  uint8_t head[kStampOffset];
  size_t got = 0;
  s = PreadFull(fd, head, sizeof head, 0, &got, path);
  // Only the file this index holds: another workstation may have put a
  // newer one in its place.
  if (s.ok() && got == sizeof head && std::memcmp(head, kMagic, sizeof kMagic) == 0 &&
      LoadLe32(head + kChecksumOffset) == checksum_) {
    // Only the 48 stamp bytes are rewritten. When the file is not the one this index saved or
    // loaded, nothing is written, and the read's Ok status is returned.
    uint8_t stamp[kStampSize];
    EncodeStamp(table, checksum_, stamp);
    s = PwriteFull(fd, stamp, sizeof stamp, kStampOffset, path);
  }
  ::close(fd);
  return s;
}

}  // namespace talvera
