#include "platform/dbf_index.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dbf_format.h"
#include "platform/file_system.h"

namespace talvera {
namespace {

constexpr char kMagic[8] = {'T', 'L', 'V', 'N', 'D', 'X', '0', '1'};
constexpr size_t kKeyLengthOffset = 8;
constexpr size_t kCoveredOffset = 12;
constexpr size_t kStructureOffset = 16;
constexpr size_t kChecksumOffset = 20;
constexpr size_t kExpressionLengthOffset = 24;
constexpr size_t kExpressionOffset = 26;

// Below this many new records, each is inserted in place; above, the new
// ones are sorted and merged.
constexpr size_t kInsertLimit = 64;

// A fast 32-bit checksum, eight bytes at a time.
uint32_t Checksum(const char* data, size_t size) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < size; ++i) h = (h ^ static_cast<uint8_t>(data[i])) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// Sort entry of a rebuild: the first eight key bytes as a big-endian number.
struct SortEntry {
  uint64_t prefix;
  uint32_t recno;
};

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
    if (n == 0 || count[((*entries)[0].prefix >> (8 * b)) & 0xFF] == n) continue;
    size_t offset = 0;
    for (int v = 0; v < 256; ++v) offset += std::exchange(count[v], offset);
    for (const SortEntry& e : *entries) scratch[count[(e.prefix >> (8 * b)) & 0xFF]++] = e;
    entries->swap(scratch);
  }
}

}  // namespace

void DbfIndex::Clear() {
  keys_.clear();
  order_.clear();
}

void DbfIndex::AddRecords(const char* records, size_t count, size_t record_length) {
  const size_t k = key_length();
  const size_t first_new = order_.size();
  keys_.resize((first_new + count) * k);
  char* out = keys_.data() + first_new * k;
  for (size_t i = 0; i < count; ++i, out += k) key_.Extract(records + i * record_length, out);
  MergeNew(first_new);
}

void DbfIndex::AddKeys(const char* keys, size_t count) {
  const size_t first_new = order_.size();
  keys_.insert(keys_.end(), keys, keys + count * key_length());
  MergeNew(first_new);
}

void DbfIndex::MergeNew(size_t first_new) {
  const size_t total = keys_.size() / (key_length() == 0 ? 1 : key_length());
  const size_t count = total - first_new;
  if (first_new == 0) {
    SortAll();
  } else if (count <= kInsertLimit) {
    for (size_t i = first_new; i < total; ++i) InsertLast(static_cast<uint32_t>(i + 1));
  } else {
    for (size_t i = first_new; i < total; ++i) order_.push_back(static_cast<uint32_t>(i + 1));
    auto less = [this](uint32_t a, uint32_t b) { return Less(a, b); };
    const auto mid = order_.begin() + static_cast<std::ptrdiff_t>(first_new);
    std::sort(mid, order_.end(), less);
    std::inplace_merge(order_.begin(), mid, order_.end(), less);
  }
}

bool DbfIndex::Less(uint32_t a, uint32_t b) const {
  const size_t k = key_length();
  const int c = std::memcmp(keys_.data() + (a - 1) * k, keys_.data() + (b - 1) * k, k);
  return c < 0 || (c == 0 && a < b);
}

void DbfIndex::SortAll() {
  const size_t k = key_length();
  const size_t n = k == 0 ? 0 : keys_.size() / k;
  std::vector<SortEntry> entries(n);
  for (size_t i = 0; i < n; ++i) {
    entries[i] = SortEntry{PrefixOf(keys_.data() + i * k, k), static_cast<uint32_t>(i + 1)};
  }
  RadixSortByPrefix(&entries);  // stable: equal prefixes stay in record order
  if (k > 8) {
    // Keys longer than the prefix: order each run of equal prefixes by the rest.
    auto rest_less = [this, k](const SortEntry& a, const SortEntry& b) {
      const int c = std::memcmp(keys_.data() + (a.recno - 1) * k + 8,
                                keys_.data() + (b.recno - 1) * k + 8, k - 8);
      return c < 0 || (c == 0 && a.recno < b.recno);
    };
    for (size_t begin = 0; begin < n;) {
      size_t end = begin + 1;
      while (end < n && entries[end].prefix == entries[begin].prefix) ++end;
      if (end - begin > 1) std::sort(entries.begin() + begin, entries.begin() + end, rest_less);
      begin = end;
    }
  }
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = entries[i].recno;
}

void DbfIndex::InsertLast(uint32_t recno) {
  const auto pos = std::upper_bound(order_.begin(), order_.end(), recno,
                                    [this](uint32_t a, uint32_t b) { return Less(a, b); });
  order_.insert(pos, recno);
}

bool DbfIndex::UpdateKey(uint32_t recno, const char* key) {
  const size_t k = key_length();
  char* slot = keys_.data() + (recno - 1) * k;
  if (std::memcmp(slot, key, k) == 0) return false;
  const size_t pos = PositionOf(recno);
  if (pos != kNone) order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(pos));
  std::memcpy(slot, key, k);
  const auto at = std::lower_bound(order_.begin(), order_.end(), recno,
                                   [this](uint32_t a, uint32_t b) { return Less(a, b); });
  order_.insert(at, recno);
  return true;
}

size_t DbfIndex::LowerBound(std::string_view prefix) const {
  const auto pos = std::partition_point(order_.begin(), order_.end(), [&](uint32_t r) {
    return std::memcmp(KeyOf(r).data(), prefix.data(), prefix.size()) < 0;
  });
  return static_cast<size_t>(pos - order_.begin());
}

size_t DbfIndex::PositionOf(uint32_t recno) const {
  if (recno < 1 || recno > covered()) return kNone;
  const auto pos = std::lower_bound(order_.begin(), order_.end(), recno,
                                    [this](uint32_t a, uint32_t b) { return Less(a, b); });
  if (pos == order_.end() || *pos != recno) return kNone;
  return static_cast<size_t>(pos - order_.begin());
}

Status DbfIndex::Save(const std::string& path, uint32_t structure_hash) const {
  const std::string expression = key_.expression().Text();
  const size_t n = order_.size();
  std::string file(kExpressionOffset + expression.size() + keys_.size() + 4 * n, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(file.data());
  std::memcpy(bytes, kMagic, sizeof kMagic);
  StoreLe32(static_cast<uint32_t>(key_length()), bytes + kKeyLengthOffset);
  StoreLe32(static_cast<uint32_t>(n), bytes + kCoveredOffset);
  StoreLe32(structure_hash, bytes + kStructureOffset);
  StoreLe16(static_cast<uint16_t>(expression.size()), bytes + kExpressionLengthOffset);
  std::memcpy(bytes + kExpressionOffset, expression.data(), expression.size());
  uint8_t* p = bytes + kExpressionOffset + expression.size();
  if (!keys_.empty()) std::memcpy(p, keys_.data(), keys_.size());
  p += keys_.size();
  for (size_t i = 0; i < n; ++i, p += 4) StoreLe32(order_[i], p);
  StoreLe32(Checksum(file.data() + kExpressionLengthOffset, file.size() - kExpressionLengthOffset),
            bytes + kChecksumOffset);
  return WriteFileAtomically(path, file);
}

Status DbfIndex::Load(const std::string& path, uint32_t structure_hash, uint32_t max_records) {
  std::string file;
  Status s = ReadFileToString(path, &file);
  if (s.ok()) s = Decode(file, path, structure_hash, max_records);
  if (!s.ok()) Clear();
  return s;
}

Status DbfIndex::Decode(std::string_view file, std::string_view context, uint32_t structure_hash,
                        uint32_t max_records) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() < kExpressionOffset || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    return Status::Corruption(context, "not an index file");
  }
  const std::string expression = key_.expression().Text();
  const size_t k = LoadLe32(bytes + kKeyLengthOffset);
  const uint32_t n = LoadLe32(bytes + kCoveredOffset);
  const size_t text_length = LoadLe16(bytes + kExpressionLengthOffset);
  if (k != key_length() || text_length != expression.size() ||
      file.substr(kExpressionOffset, text_length) != expression) {
    return Status::Corruption(context, "index of another key");
  }
  if (LoadLe32(bytes + kStructureOffset) != structure_hash) {
    return Status::Corruption(context, "index of another table structure");
  }
  if (n > max_records)
    return Status::Corruption(context, "index covers more records than the table");
  const size_t keys_at = kExpressionOffset + text_length;
  if (file.size() != keys_at + n * k + 4 * size_t{n}) {
    return Status::Corruption(context, "index file has the wrong size");
  }
  if (LoadLe32(bytes + kChecksumOffset) !=
      Checksum(file.data() + kExpressionLengthOffset, file.size() - kExpressionLengthOffset)) {
    return Status::Corruption(context, "index checksum mismatch");
  }
  keys_.assign(file.data() + keys_at, file.data() + keys_at + n * k);
  order_.resize(n);
  const uint8_t* p = bytes + keys_at + n * k;
  for (uint32_t i = 0; i < n; ++i, p += 4) order_[i] = LoadLe32(p);
  if (!OrderIsValid()) return Status::Corruption(context, "index order is damaged");
  return Status::Ok();
}

bool DbfIndex::OrderIsValid() const {
  const size_t n = order_.size();
  std::vector<bool> seen(n + 1, false);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = order_[i];
    if (r < 1 || r > n || seen[r]) return false;
    seen[r] = true;
    if (i > 0 && !Less(order_[i - 1], r)) return false;
  }
  return true;
}

}  // namespace talvera
