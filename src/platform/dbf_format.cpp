/*
 * Writes and reads the header of a dBASE III table. New tables go through ValidateStructure,
 * LayoutFor and EncodeHeader, and EncodeDateAndCount encodes just the date and count bytes.
 * Reading starts with DecodeFilePrefix on the first 32 bytes, which sets the version and the
 * header and record lengths. DecodeDescriptors needs those to decode the fields and their offsets,
 * and CheckRecordCount then weighs the header's count against the file size. Every multi-byte
 * integer passes through the little-endian load and store helpers.
 */
#include "platform/dbf_format.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

namespace talvera {
namespace {

char AsciiUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpperChar(a[i]) != AsciiUpperChar(b[i])) return false;
  }
  return true;
}

bool IsNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// The name is upper-cased before it is checked, so 'qty' passes as QTY, though the message quotes
// it as given. Decimals must leave two places in the length: N(10,2) passes, while N(3,2) fails
// because 2 > 3 - 2.
Status CheckSpec(const DbfFieldSpec& f, std::string_view context) {
  const std::string where = "field " + f.name + ": ";
  std::string upper;
  for (char c : f.name) upper += AsciiUpperChar(c);
  if (upper.empty() || upper.size() > kDbfMaxNameLength || !(upper[0] >= 'A' && upper[0] <= 'Z')) {
    return Status::InvalidArgument(context, where + "name must be 1 to 10 characters");
  }
  for (char c : upper) {
    if (!IsNameChar(c))
      return Status::InvalidArgument(context, where + "invalid character in name");
  }
  switch (f.type) {
    case 'C':
      if (f.length < 1 || f.length > kDbfMaxCharLength || f.decimals != 0) break;
      return Status::Ok();
    case 'N':
      if (f.length < 1 || f.length > kDbfMaxNumericLength || f.decimals < 0) break;
      if (f.decimals > 0 && f.decimals > f.length - 2) break;
      return Status::Ok();
    case 'D':
      if (f.length != 8 || f.decimals != 0) break;
      return Status::Ok();
    case 'L':
      if (f.length != 1 || f.decimals != 0) break;
      return Status::Ok();
    default:
      return Status::InvalidArgument(context, where + "unknown type");
  }
  return Status::InvalidArgument(context, where + "invalid length or decimals");
}

// Decodes one 32-byte descriptor; false when it is not a plausible field.
bool DecodeField(const uint8_t* d, DbfField* field) {
  field->name.clear();
  // The name ends at the first NUL or after 11 bytes. Trailing spaces are trimmed next, and any
  // remaining byte outside printable ASCII makes the descriptor invalid.
  for (size_t i = 0; i < kDbfNameSize && d[i] != 0; ++i) {
    field->name += AsciiUpperChar(static_cast<char>(d[i]));
  }
  while (!field->name.empty() && field->name.back() == ' ') field->name.pop_back();
  if (field->name.empty()) return false;
  for (char c : field->name) {
    if (static_cast<uint8_t>(c) < 0x21 || static_cast<uint8_t>(c) > 0x7E) return false;
  }
  field->type = AsciiUpperChar(static_cast<char>(d[kDbfTypeOffset]));
  field->length = d[kDbfLengthOffset];
  field->decimals = d[kDbfDecimalsOffset];
  if (field->type == 'F') field->type = 'N';
  // A date or logical field with the wrong length becomes type '?', an unknown type, rather than
  // failing the descriptor.
  if (field->type == 'D' && field->length != 8) field->type = '?';
  if (field->type == 'L' && field->length != 1) field->type = '?';
  // Length 0 passes only for a character field with nonzero decimals, whose length may come from
  // the wide reading: length byte 0 with decimals 1 is 256 bytes.
  return field->length > 0 || (field->type == 'C' && field->decimals > 0);
}

int SumOfLengths(const std::vector<DbfField>& fields) {
  int sum = 0;
  for (const DbfField& f : fields) sum += f.length;
  return sum;
}

// Clipper and FoxPro keep the high byte of a long character field's length
// in the decimals byte; use that reading when it makes the record add up.
void TryWideCharFields(uint32_t record_length, std::vector<DbfField>* fields) {
  // The wide reading is tried on a copy and kept only if the record then adds up exactly. Record
  // length 301 with one C field of length byte 44 and decimals 1 reads as 44 + 256 = 300 bytes,
  // and 1 + 300 = 301.
  std::vector<DbfField> wide = *fields;
  for (DbfField& f : wide) {
    if (f.type == 'C' && f.decimals > 0) {
      f.length += 256 * f.decimals;
      f.decimals = 0;
    }
  }
  if (1 + SumOfLengths(wide) == static_cast<int>(record_length)) *fields = std::move(wide);
}

}  // namespace

// A linear scan with ASCII case folding. The first match wins, so duplicate names in a read file
// resolve to the earlier field.
int DbfLayout::FieldNumber(std::string_view name) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (EqualsIgnoreCase(fields[i].name, name)) return static_cast<int>(i + 1);
  }
  return 0;
}

// Each byte is xor-ed into the hash, which is then multiplied. A 0 after each name keeps AB,C
// apart from A,BC. Lengths go in as two bytes so wide character fields count, and the header and
// record lengths come last. Version, date, count and language are left out, so appends leave the
// hash as it was.
uint32_t DbfLayout::StructureHash() const {
  uint32_t h = 2166136261u;
  auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 16777619u; };
  for (const DbfField& f : fields) {
    for (char c : f.name) mix(static_cast<uint8_t>(c));
    mix(0);
    mix(static_cast<uint8_t>(f.type));
    mix(static_cast<uint8_t>(f.length & 0xFF));
    mix(static_cast<uint8_t>(f.length >> 8));
    mix(static_cast<uint8_t>(f.decimals));
  }
  mix(static_cast<uint8_t>(header_length & 0xFF));
  mix(static_cast<uint8_t>(header_length >> 8));
  mix(static_cast<uint8_t>(record_length & 0xFF));
  mix(static_cast<uint8_t>(record_length >> 8));
  return h;
}

// Checks run in order and the first failure is returned. Names are compared after upper-casing, so
// Qty and QTY clash. record_length starts at 1 for the deletion flag and must fit the 16-bit
// record length of the header.
Status ValidateStructure(const std::vector<DbfFieldSpec>& specs, std::string_view context) {
  if (specs.empty() || specs.size() > kDbfMaxFields) {
    return Status::InvalidArgument(context, "a table needs 1 to 254 fields");
  }
  std::set<std::string> names;
  int record_length = 1;
  for (const DbfFieldSpec& f : specs) {
    Status s = CheckSpec(f, context);
    if (!s.ok()) return s;
    std::string upper;
    for (char c : f.name) upper += AsciiUpperChar(c);
    if (!names.insert(upper).second) {
      return Status::InvalidArgument(context, "field " + upper + " appears twice");
    }
    record_length += f.length;
  }
  if (record_length > 65535) return Status::InvalidArgument(context, "record too long");
  return Status::Ok();
}

// Expects specs that passed ValidateStructure. Offsets start at 1, after the deletion flag. The
// header holds 32 bytes, plus 32 per field, plus the terminator, so three fields give 129.
// Version, language, count and date keep the DbfLayout defaults.
DbfLayout LayoutFor(const std::vector<DbfFieldSpec>& specs) {
  DbfLayout layout;
  int offset = 1;
  for (const DbfFieldSpec& spec : specs) {
    DbfField f;
    for (char c : spec.name) f.name += AsciiUpperChar(c);
    f.type = spec.type;
    f.length = spec.length;
    f.decimals = spec.decimals;
    f.offset = offset;
    offset += f.length;
    layout.fields.push_back(f);
  }
  layout.record_length = static_cast<uint32_t>(offset);
  layout.header_length =
      static_cast<uint32_t>(kDbfHeaderSize + kDbfDescriptorSize * specs.size() + 1);
  return layout;
}

void EncodeDateAndCount(Date date, uint32_t count, uint8_t out[7]) {
  int y = 0, m = 0, d = 0;
  date.ToYmd(&y, &m, &d);
  // ToYmd gives zeros for a blank date, so all three date bytes are then 0. Otherwise the year is
  // stored as an offset from 1900, e.g. 2024 as 124.
  out[0] = static_cast<uint8_t>(date.blank() ? 0 : y - 1900);
  out[1] = static_cast<uint8_t>(m);
  out[2] = static_cast<uint8_t>(d);
  StoreLe32(count, out + 3);
}

std::string EncodeHeader(const DbfLayout& layout) {
  std::string header(layout.header_length, '\0');
  auto* h = reinterpret_cast<uint8_t*>(header.data());
  h[kDbfVersionOffset] = layout.version;
  EncodeDateAndCount(layout.last_update, layout.record_count, h + kDbfDateOffset);
  StoreLe16(static_cast<uint16_t>(layout.header_length), h + kDbfHeaderLengthOffset);
  StoreLe16(static_cast<uint16_t>(layout.record_length), h + kDbfRecordLengthOffset);
  h[kDbfLanguageOffset] = layout.language;
  uint8_t* d = h + kDbfHeaderSize;
  for (const DbfField& f : layout.fields) {
    std::memcpy(d, f.name.data(), f.name.size());
    d[kDbfTypeOffset] = static_cast<uint8_t>(f.type);
    d[kDbfLengthOffset] = static_cast<uint8_t>(f.length);
    d[kDbfDecimalsOffset] = static_cast<uint8_t>(f.decimals);
    d += kDbfDescriptorSize;
  }
  *d = static_cast<uint8_t>(kDbfTerminator);
  return header;
}

Date DbfToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool IsKnownDbfVersion(uint8_t version) {
  switch (version) {
    case 0x02:
    case 0x03:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xF5:
    case 0xFB:
      return true;
    default:
      return false;
  }
}

Status DecodeFilePrefix(const uint8_t* bytes, size_t size, uint64_t file_size,
                        std::string_view context, DbfLayout* layout) {
  if (size < kDbfHeaderSize) {
    return Status::Corruption(
        context, "not a dBASE III table: file too short (" + std::to_string(file_size) + " bytes)");
  }
  if (!IsKnownDbfVersion(bytes[kDbfVersionOffset])) {
    return Status::Corruption(
        context, "not a dBASE III table: unknown version byte " + Hex(bytes[kDbfVersionOffset]));
  }
  layout->version = bytes[kDbfVersionOffset];
  const uint8_t* date = bytes + kDbfDateOffset;
  // last_update is reset to blank first, because TryFromYmd leaves it untouched when the stored
  // bytes are no real date, such as month 0.
  layout->last_update = Date{};
  Date::TryFromYmd(1900 + date[0], date[1], date[2], &layout->last_update);
  layout->record_count = LoadLe32(bytes + kDbfCountOffset);
  layout->header_length = LoadLe16(bytes + kDbfHeaderLengthOffset);
  layout->record_length = LoadLe16(bytes + kDbfRecordLengthOffset);
  layout->language = bytes[kDbfLanguageOffset];
  // The minimum is the 32-byte prefix, one descriptor and the terminator: 65 bytes.
  if (layout->header_length < kDbfHeaderSize + kDbfDescriptorSize + 1) {
    return Status::Corruption(context, "damaged header: header length " +
                                           std::to_string(layout->header_length) + " too small");
  }
  // The header must lie within the file, so a read of header_length bytes from offset 0 stays
  // inside it.
  if (layout->header_length > file_size) {
    return Status::Corruption(
        context, "damaged header: header length " + std::to_string(layout->header_length) +
                     " beyond the end of the file (" + std::to_string(file_size) + " bytes)");
  }
  // A record needs its deletion flag and at least one byte of field.
  if (layout->record_length < 2) {
    return Status::Corruption(
        context, "damaged header: record length " + std::to_string(layout->record_length));
  }
  return Status::Ok();
}

Status DecodeDescriptors(const uint8_t* header, std::string_view context, DbfLayout* layout) {
  // Expects a layout filled by DecodeFilePrefix and a header holding header_length bytes.
  // Descriptors are read every 32 bytes from offset 32. A 0x0D where a descriptor would start ends
  // the list, and a descriptor cut off by the header length ends it with terminated still false.
  layout->fields.clear();
  size_t pos = kDbfHeaderSize;
  bool terminated = false;
  while (pos < layout->header_length) {
    if (header[pos] == static_cast<uint8_t>(kDbfTerminator)) {
      terminated = true;
      break;
    }
    if (pos + kDbfDescriptorSize > layout->header_length) break;
    DbfField field;
    if (!DecodeField(header + pos, &field)) {
      return Status::Corruption(context, "damaged header: field descriptor " +
                                             std::to_string(layout->fields.size() + 1) +
                                             " is not valid");
    }
    layout->fields.push_back(std::move(field));
    pos += kDbfDescriptorSize;
  }
  if (!terminated || layout->fields.empty()) {
    return Status::Corruption(context, "damaged header: no field terminator");
  }
  // The wide reading is tried only when the plain lengths overrun the record. Versions other than
  // 0x03 may leave unused record bytes, which the check below permits.
  if (1 + SumOfLengths(layout->fields) > static_cast<int>(layout->record_length)) {
    TryWideCharFields(layout->record_length, &layout->fields);
  }
  const int needed = 1 + SumOfLengths(layout->fields);
  if (needed > static_cast<int>(layout->record_length)) {
    return Status::Corruption(
        context, "damaged header: record length " + std::to_string(layout->record_length) +
                     " shorter than its fields (" + std::to_string(needed) + ")");
  }
  if (layout->version == kDbfVersion3) {
    if (needed != static_cast<int>(layout->record_length)) {
      return Status::Corruption(
          context, "damaged header: record length " + std::to_string(layout->record_length) +
                       " does not match its fields (" + std::to_string(needed) + ")");
    }
    // For version 0x03 the header must end at the terminator or one 0x00 later. With two fields
    // the terminator sits at 96, so header length 97 passes, and 98 passes only if byte 97 is 0.
    const size_t end = pos + 1;  // just after the terminator
    const bool padded = layout->header_length == end + 1 && header[end] == 0;
    if (layout->header_length != end && !padded) {
      return Status::Corruption(
          context, "damaged header: header length " + std::to_string(layout->header_length) +
                       " does not match its " + std::to_string(layout->fields.size()) +
                       " fields (" + std::to_string(end) + ")");
    }
  }
  int offset = 1;
  for (DbfField& f : layout->fields) {
    f.offset = offset;
    offset += f.length;
  }
  return Status::Ok();
}

Status CheckRecordCount(const DbfLayout& layout, uint32_t count, uint64_t file_size,
                        int byte_after, std::string_view context, DbfCountCheck* result) {
  *result = DbfCountCheck{};
  // Sizes are 64-bit, so count times record length does not overflow. data is 0 when the file ends
  // at or before the header.
  const uint64_t length = layout.record_length;
  const uint64_t data = file_size > layout.header_length ? file_size - layout.header_length : 0;
  const uint64_t counted = uint64_t{count} * length;
  if (data < counted) {
    return Status::Corruption(
        context, "damaged header: the record count " + std::to_string(count) +
                     " is more than the file holds (" + std::to_string(data / length) +
                     " complete records)");
  }
  result->usable = count;
  const uint64_t after = data - counted;
  if (after == 0 || byte_after == static_cast<uint8_t>(kDbfEndOfFile)) return Status::Ok();
  const bool flag = byte_after == kDbfLive || byte_after == kDbfDeleted;
  // Take header 97, record length 11 and count 2: the counted records end at byte 119. A file of
  // 130 or 131 bytes with ' ' or '*' there holds one complete uncounted record. A file of 124
  // bytes leaves 5 torn bytes. A file of 132 bytes or more is damage, unless byte 119 is the end
  // mark.
  if (after > length + 1 || (after >= length && !flag)) {
    return Status::Corruption(
        context, "damaged header: " + std::to_string(after) + " bytes (" +
                     std::to_string(after / length) + " records) after the " +
                     std::to_string(count) + " records the header counts");
  }
  if (after >= length) {
    result->complete_after = true;
  } else {
    result->torn_bytes = after;
  }
  return Status::Ok();
}

uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void StoreLe32(uint32_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
void StoreLe16(uint16_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace talvera
