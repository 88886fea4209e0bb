// Byte-exact checks of the files the table engine writes.
#include "platform/dbf_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf_table.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// Five fields covering types N, C, D and L, plus a numeric with 2 decimals.
const std::vector<DbfFieldSpec> kFields = {
    {"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 10, 0},  {"ALTA", 'D', 8, 0},
    {"ACTIVO", 'L', 1, 0}, {"IMPORTE", 'N', 13, 2},
};
// 32 for the prefix + 5 * 32 for the descriptors + 1 for the terminator.
constexpr size_t kHeaderLength = 32 + 32 * 5 + 1;          // 193
// Flag + 3 + 10 + 8 + 1 + 13.
constexpr size_t kRecordLength = 1 + 3 + 10 + 8 + 1 + 13;  // 36

// The header we expect, written out by hand from the dBASE III layout.
std::string ExpectedHeader(uint32_t count) {
  // The header starts zero-filled, so every byte not set below must be 0 in the file. That
  // includes the high bytes of the count and the lengths.
  std::string h(kHeaderLength, '\0');
  // The date bytes come from DbfToday, so the comparison assumes the file was written the same
  // day. The year is stored as years since 1900.
  const Date today = DbfToday();
  h[0] = 0x03;
  h[1] = static_cast<char>(today.year() - 1900);
  h[2] = static_cast<char>(today.month());
  h[3] = static_cast<char>(today.day());
  // Only the count's low byte is set, which is enough for the counts 0 and 3 used here.
  h[4] = static_cast<char>(count);
  h[8] = static_cast<char>(kHeaderLength);
  h[10] = static_cast<char>(kRecordLength);
  h[29] = 0x02;  // code page 850
  struct Descriptor {
    const char* name;
    char type;
    int length, decimals;
  };
  const Descriptor fields[] = {{"NUMERO", 'N', 3, 0},
                               {"NOMBRE", 'C', 10, 0},
                               {"ALTA", 'D', 8, 0},
                               {"ACTIVO", 'L', 1, 0},
                               {"IMPORTE", 'N', 13, 2}};
  // Descriptors start at 32 and take 32 bytes each. The name is zero-padded in the first 11 bytes,
  // the type is at +11, the length at +16 and the decimals at +17.
  size_t at = 32;
  for (const Descriptor& f : fields) {
    h.replace(at, std::string(f.name).size(), f.name);
    h[at + 11] = f.type;
    h[at + 16] = static_cast<char>(f.length);
    h[at + 17] = static_cast<char>(f.decimals);
    at += 32;
  }
  // The terminator follows the fifth descriptor, at offset 192.
  h[at] = 0x0D;
  return h;
}

TEST(DbfFormat, EmptyTableShouldBeHeaderTerminatorAndEndMark) {
  TempDir dir;
  const std::string path = dir.File("EMPTY.DBF");
  ASSERT_TRUE(DbfTable::Create(path, kFields).ok());
  const std::string bytes = ReadBytes(path);
  // 194 bytes: the header followed directly by the 0x1A end mark.
  ASSERT_EQ(bytes.size(), kHeaderLength + 1);
  EXPECT_EQ(bytes.substr(0, kHeaderLength), ExpectedHeader(0));
  EXPECT_EQ(bytes.back(), 0x1A);
}

struct RowCase {
  std::vector<DbfAssign> values;
  std::string record;  // expected bytes after the deletion flag
};

TEST(DbfFormat, AppendedRowsShouldHaveExactRecordBytes) {
  const Date end_2016 = Date::FromYmd(2016, 12, 31);
  // Numbers are right-aligned with their decimals written out, as in "  7" and "      1234.50".
  // Text is left-aligned and space-padded, and dates are YYYYMMDD. Row 2's logical is blank until
  // the SetField below makes it F.
  const std::vector<RowCase> rows = {
      {{{"NUMERO", 7},
        {"NOMBRE", "ACME"},
        {"ALTA", end_2016},
        {"ACTIVO", DbfValue::Logical(true)},
        {"IMPORTE", 1234.5}},
       std::string("  7") + "ACME      " + "20161231" + "T" + "      1234.50"},
      {{{"NUMERO", 998}, {"IMPORTE", -0.5}},
       std::string("998") + std::string(10 + 8, ' ') + "F" + "        -0.50"},
      // A row given no values: blank, but 0 in its numbers.
      {{}, std::string("  0") + std::string(10 + 8 + 1, ' ') + "         0.00"},
  };
  TempDir dir;
  const std::string path = dir.File("ROWS.DBF");
  ASSERT_TRUE(DbfTable::Create(path, kFields).ok());
  {
    DbfTable table;
    ASSERT_TRUE(table.Open(path, DbfOpenMode::kShared).ok());
    for (const RowCase& row : rows) ASSERT_TRUE(table.AddRec(0, row.values).ok());
    // Row 2 gets its logical written after the append.
    ASSERT_TRUE(table.GoTo(2).ok());
    // The edit is wrapped in RecLock and UnlockAll, the same sequence the deletion test uses.
    ASSERT_TRUE(table.RecLock(0).ok());
    ASSERT_TRUE(table.SetField("ACTIVO", DbfValue::Logical(false)).ok());
    ASSERT_TRUE(table.UnlockAll().ok());
    ASSERT_TRUE(table.Close().ok());
  }
  const std::string bytes = ReadBytes(path);
  // 193 + 3 * 36 + 1 = 302 bytes.
  ASSERT_EQ(bytes.size(), kHeaderLength + rows.size() * kRecordLength + 1);
  EXPECT_EQ(bytes.substr(0, kHeaderLength), ExpectedHeader(3));
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string record = bytes.substr(kHeaderLength + i * kRecordLength, kRecordLength);
    // A space in the flag byte marks a record that is not deleted.
    EXPECT_EQ(record, std::string(" ") + rows[i].record) << "row " << i + 1;
  }
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(DbfFormat, DeletionShouldOnlyChangeTheFlagByte) {
  TempDir dir;
  const std::string path = dir.File("DEL.DBF");
  ASSERT_TRUE(DbfTable::Create(path, kFields).ok());
  DbfTable table;
  ASSERT_TRUE(table.Open(path, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(table.AddRec(0, {{"NUMERO", 1}}).ok());
  ASSERT_TRUE(table.AddRec(0, {{"NUMERO", 2}}).ok());
  ASSERT_TRUE(table.UnlockAll().ok());
  const std::string before = ReadBytes(path);
  ASSERT_TRUE(table.GoTo(1).ok());
  ASSERT_TRUE(table.RecLock(0).ok());
  ASSERT_TRUE(table.Delete().ok());
  ASSERT_TRUE(table.UnlockAll().ok());
  std::string expected = before;
  // Deleting record 1 changes only its flag byte at offset 193 to '*'. Recall restores the exact
  // earlier bytes.
  expected[kHeaderLength] = '*';
  EXPECT_EQ(ReadBytes(path), expected);
  ASSERT_TRUE(table.RecLock(0).ok());
  ASSERT_TRUE(table.Recall().ok());
  ASSERT_TRUE(table.UnlockAll().ok());
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(DbfFormat, ZapShouldLeaveTheEmptyTableBytes) {
  TempDir dir;
  const std::string path = dir.File("ZAP.DBF");
  ASSERT_TRUE(DbfTable::Create(path, kFields).ok());
  const std::string empty = ReadBytes(path);
  DbfTable table;
  ASSERT_TRUE(table.Open(path, DbfOpenMode::kExclusive).ok());
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(table.AddRec(0, {{"NUMERO", i}}).ok());
  // After five appends, Zap on an exclusive open returns the file to exactly the bytes Create
  // wrote: count 0 and no records.
  ASSERT_TRUE(table.Zap().ok());
  ASSERT_TRUE(table.Close().ok());
  EXPECT_EQ(ReadBytes(path), empty);
}

TEST(DbfFormat, ShouldRefuseStructuresDbaseCannotHold) {
  // Each structure is rejected. Cases include no fields, a bad name, lengths outside what each
  // type allows, a numeric too narrow for its decimals, type M, and two names that differ only in
  // case, so names compare without regard to case.
  const std::vector<std::vector<DbfFieldSpec>> bad = {
      {},
      {{"NOMBRELARGO", 'C', 10, 0}},  // 11 characters
      {{"1CAMPO", 'C', 10, 0}},       // starts with a digit
      {{"CAMPO-1", 'C', 10, 0}},
      {{"A", 'C', 0, 0}},
      {{"A", 'C', 255, 0}},
      {{"A", 'N', 21, 0}},
      {{"A", 'N', 3, 2}},  // no room for "0."
      {{"A", 'D', 6, 0}},
      {{"A", 'L', 2, 0}},
      {{"A", 'M', 10, 0}},
      {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}},  // the same name twice
  };
  TempDir dir;
  for (const auto& fields : bad) {
    EXPECT_TRUE(DbfTable::Create(dir.File("BAD.DBF"), fields).IsInvalidArgument())
        << (fields.empty() ? "no fields" : fields[0].name);
  }
  // None of the refused creates may leave a non-empty file behind.
  EXPECT_FALSE(testing::ReadBytes(dir.File("BAD.DBF")).size() > 0);
}

TEST(DbfFormat, DecodeShouldReadFieldNamesInAnyCase) {
  DbfLayout layout = LayoutFor({{"numero", 'N', 3, 0}});
  std::string header = EncodeHeader(layout);
  // Writes the name in lowercase into the first descriptor, whatever EncodeHeader stored there.
  header.replace(32, 6, "numero");
  DbfLayout decoded;
  ASSERT_TRUE(DecodeFilePrefix(reinterpret_cast<const uint8_t*>(header.data()), header.size(),
                               header.size(), "X.DBF", &decoded)
                  .ok());
  ASSERT_TRUE(
      DecodeDescriptors(reinterpret_cast<const uint8_t*>(header.data()), "X.DBF", &decoded).ok());
  ASSERT_EQ(decoded.fields.size(), 1u);
  // Decoding upper-cases the name, and FieldNumber finds it by a mixed-case name, returning the
  // 1-based position 1.
  EXPECT_EQ(decoded.fields[0].name, "NUMERO");
  EXPECT_EQ(decoded.FieldNumber("Numero"), 1);
}

}  // namespace
}  // namespace talvera
