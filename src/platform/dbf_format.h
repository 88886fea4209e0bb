// The dBASE III table file: byte layout, field descriptors, and the decoding
// and encoding of the header.
//
// File layout (all integers little-endian):
//
//   File header, 32 bytes
//     offset size
//        0    1   version: 0x03 = dBASE III without memo (what we write);
//                 0x83, 0x8B, 0x30 ... with memo or FoxPro flags are read,
//                 their memo fields are seen as plain text
//        1    3   date of the last update: year - 1900, month, day
//        4    4   number of records
//        8    2   header length in bytes, up to the first record
//       10    2   record length in bytes: 1 + the sum of the field lengths
//       12   17   reserved, zero
//       29    1   language driver: 0x02 = code page 850
//       30    2   reserved, zero
//   Field descriptors, 32 bytes each, in field order
//        0   11   name, ASCII, padded with NUL bytes
//       11    1   type: 'C' character, 'N' numeric, 'D' date, 'L' logical
//                 ('F' is read as 'N'; any other type reads as raw text)
//       12    4   reserved (a memory address in dBASE), zero
//       16    1   field length
//       17    1   decimal count (numeric fields)
//       18   14   reserved, zero
//   Terminator 0x0D (some writers add a 0x00; the header length covers it)
//   Records, each `record length` bytes, record n (1-based) at
//     header length + (n - 1) * record length
//        0    1   deletion flag: ' ' live, '*' deleted
//        1    ..  the fields, in descriptor order, as text
//   0x1A after the last record (end-of-file mark; optional when reading)
//
// Field storage: character fields are padded with spaces; numeric fields are
// right-aligned decimal text with exactly their decimals ("   1234.50" for
// N(10,2)); dates are "YYYYMMDD" or eight spaces; logicals 'T'/'F' ('?' or a
// space when unknown).
//
// Lock regions.  Workstations coordinate with advisory byte-range locks on
// the table file at offsets no record ever uses, so plain readers are never
// blocked (see dbf_table.h for the protocol).
#ifndef TALVERA_PLATFORM_DBF_FORMAT_H_
#define TALVERA_PLATFORM_DBF_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/status.h"

namespace talvera {

// File header offsets.
inline constexpr size_t kDbfHeaderSize = 32;
inline constexpr size_t kDbfVersionOffset = 0;
inline constexpr size_t kDbfDateOffset = 1;
inline constexpr size_t kDbfCountOffset = 4;
inline constexpr size_t kDbfHeaderLengthOffset = 8;
inline constexpr size_t kDbfRecordLengthOffset = 10;
inline constexpr size_t kDbfLanguageOffset = 29;

// Field descriptor offsets.
inline constexpr size_t kDbfDescriptorSize = 32;
inline constexpr size_t kDbfNameSize = 11;
inline constexpr size_t kDbfTypeOffset = 11;
inline constexpr size_t kDbfLengthOffset = 16;
inline constexpr size_t kDbfDecimalsOffset = 17;

// Marks and values.
inline constexpr uint8_t kDbfVersion3 = 0x03;
inline constexpr uint8_t kDbfLanguageCp850 = 0x02;
inline constexpr char kDbfTerminator = 0x0D;
inline constexpr char kDbfEndOfFile = 0x1A;
inline constexpr char kDbfLive = ' ';
inline constexpr char kDbfDeleted = '*';

// Limits of the fields we create.
inline constexpr int kDbfMaxNameLength = 10;
inline constexpr int kDbfMaxCharLength = 254;
inline constexpr int kDbfMaxNumericLength = 20;
inline constexpr size_t kDbfMaxFields = 254;

// Lock offsets (advisory locks only; far beyond the data of any table).
inline constexpr int64_t kDbfOpenLockOffset = 999'999'990;    // shared/exclusive use
inline constexpr int64_t kDbfAppendLockOffset = 999'999'999;  // serialises appends
inline constexpr int64_t kDbfRecordLockBase = 1'000'000'000;  // + record number
// + the number of what a workstation claims (below the whole-table lock).
inline constexpr int64_t kDbfClaimLockBase = 900'000'000;
inline constexpr uint32_t kDbfMaxClaim = 99'999'989;  // claims end before kDbfOpenLockOffset

// One field of a table.
struct DbfField {
  std::string name;  // upper case
  char type = 'C';   // 'C', 'N', 'D', 'L'; 'F' reads as 'N'; others are raw
  int length = 0;    // bytes in the record
  int decimals = 0;  // numeric fields
  int offset = 0;    // position in the record (after the deletion flag)
};

// What the caller asks for when creating a table.
struct DbfFieldSpec {
  std::string name;
  char type = 'C';
  int length = 0;
  int decimals = 0;
};

// The decoded header of a table.
struct DbfLayout {
  uint8_t version = kDbfVersion3;
  Date last_update;
  uint32_t record_count = 0;
  uint32_t header_length = 0;
  uint32_t record_length = 0;
  uint8_t language = kDbfLanguageCp850;
  std::vector<DbfField> fields;

  // The 1-based number of the field with that name (any case), 0 when none.
  int FieldNumber(std::string_view name) const;
  // A 32-bit fingerprint of the field structure (names, types, sizes).
  uint32_t StructureHash() const;
};

// Validates a structure for a new table: names of 1 to 10 letters, digits
// or '_' starting with a letter, no duplicates, C 1-254, N 1-20 with
// decimals fitting, D 8, L 1.  `context` names the table in the Status.
Status ValidateStructure(const std::vector<DbfFieldSpec>& specs, std::string_view context);

// The layout of a new table with these fields (offsets filled in).
DbfLayout LayoutFor(const std::vector<DbfFieldSpec>& specs);

// Encodes the whole header of `layout`: 32 bytes, descriptors, 0x0D.
std::string EncodeHeader(const DbfLayout& layout);

// Encodes the 7 header bytes from offset 1: last update date and count.
void EncodeDateAndCount(Date date, uint32_t count, uint8_t out[7]);

// Decodes the 32-byte file header prefix.  Corruption ("not a dBASE III
// table" or "damaged header") names `context`.  `file_size` bounds the
// lengths.
Status DecodeFilePrefix(const uint8_t* bytes, size_t size, uint64_t file_size,
                        std::string_view context, DbfLayout* layout);

// Decodes the field descriptors of a full header of `layout->header_length`
// bytes into `layout->fields` and checks them against the record length.
// A version 0x03 table must add up exactly: its record length is 1 + the
// sum of the field lengths, and its header ends with the terminator (and at
// most one 0x00 after it); other versions may leave room after their fields
// and descriptors, as their writers do.
Status DecodeDescriptors(const uint8_t* header, std::string_view context, DbfLayout* layout);

// What the size of a table's file says about its header's record count.
//
// A workstation appends by writing the record and the end mark first and
// the count after, under the append lock, so a process killed inside an
// append leaves at most one record after the counted ones: complete (the
// count was not written) or torn (the record itself was cut).  Anything
// else is damage: a count above what the file holds, or more than one
// record's worth of bytes after the counted records (unless they begin
// with the end mark, after which some writers pad the file).
struct DbfCountCheck {
  // The records to use: the header's count.
  uint32_t usable = 0;
  // One complete record follows the counted ones: an append that wrote its
  // record but not the count.  It is taken in by counting it.
  bool complete_after = false;
  // Bytes of a torn record after the counted ones: left out, and written
  // over by the next append.
  uint64_t torn_bytes = 0;
};

// Judges the header's record count `count` of a table of `layout`'s
// geometry against a file of `file_size` bytes whose byte after the counted
// records is `byte_after` (-1 when the file ends there).  Corruption naming
// `context` and what is wrong when damaged.
Status CheckRecordCount(const DbfLayout& layout, uint32_t count, uint64_t file_size,
                        int byte_after, std::string_view context, DbfCountCheck* result);

// Today's local date, as written into headers.
Date DbfToday();

// True for the version bytes we read.
bool IsKnownDbfVersion(uint8_t version);

// Reads/writes little-endian integers.
uint32_t LoadLe32(const uint8_t* p);
uint16_t LoadLe16(const uint8_t* p);
void StoreLe32(uint32_t v, uint8_t* p);
void StoreLe16(uint16_t v, uint8_t* p);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_FORMAT_H_
