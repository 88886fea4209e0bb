// Damaged, foreign and half-written table files: each gives a clear Status
// naming the file, or opens with what is complete and says what was left out.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/dbf_format.h"
#include "platform/dbf_table.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::PokeBytes;
using testing::ReadBytes;
using testing::TempDir;
using testing::TruncateFile;
using testing::WriteBytes;

// Two fields 3 and 12 bytes wide, so each record is a deletion flag plus 15 bytes of data.
const std::vector<DbfFieldSpec> kFields = {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 12, 0}};
// The header is a 32-byte file prefix, one 32-byte descriptor per field, and a one-byte 0x0D
// terminator at offset 96. The tests poke the prefix at fixed offsets: the record count at 4, the
// header length at 8 and the record length at 10, each stored low byte first.
constexpr long kHeaderLength = 32 + 2 * 32 + 1;  // 97
constexpr long kRecordLength = 1 + 3 + 12;       // 16

// Each test gets a fresh three-record table. good_ holds its bytes as a known-good copy that the
// tests damage or compare against.
class DbfDamageTest : public ::testing::Test {
 protected:
  // Creates the table, opens it shared, appends records 1, 2 and 3 and closes it. The size check
  // pins the layout: 97 + 3 * 16 + 1 = 146, where the last byte is the end mark.
  void SetUp() override {
    path_ = dir_.File("SOCEMPRE.DBF");
    ASSERT_TRUE(DbfTable::Create(path_, kFields).ok());
    DbfTable table;
    ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
    for (int n : {1, 2, 3}) {
      ASSERT_TRUE(
          table.AddRec(0, {{"NUMERO", n}, {"NOMBRE", "EMPRESA " + std::to_string(n)}}).ok());
    }
    ASSERT_TRUE(table.Close().ok());
    good_ = ReadBytes(path_);
    ASSERT_EQ(static_cast<long>(good_.size()), kHeaderLength + 3 * kRecordLength + 1);
  }

  // Walks from GoTop with Skip until Eof and collects NUMERO. It uses EXPECT rather than ASSERT
  // because gtest's ASSERT macros only work in functions returning void.
  std::vector<int> Numbers(DbfTable* table) {
    std::vector<int> numbers;
    EXPECT_TRUE(table->GoTop().ok());
    while (!table->Eof()) {
      numbers.push_back(static_cast<int>(table->Number("NUMERO")));
      EXPECT_TRUE(table->Skip().ok());
    }
    return numbers;
  }

  TempDir dir_;
  std::string path_;
  std::string good_;
};

// One damaged-file case: a label for failure messages, the bytes to write, and a fragment the
// Status text must contain.
struct BadFile {
  const char* what;
  std::string bytes;
  const char* detail;  // expected in the message
};

TEST_F(DbfDamageTest, FilesThatAreNoTableShouldGiveCorruptionNamingTheFile) {
  std::string no_terminator = good_;
  // Offset 96 is the last header byte, where the 0x0D field terminator belongs.
  no_terminator[kHeaderLength - 1] = 'X';
  std::string short_record = good_;
  // Offset 10 is the low byte of the record length.
  short_record[10] = 5;  // record length 5 < 16
  std::string bad_descriptor = good_;
  // Offset 32 starts the first descriptor, and its first 11 bytes are the field name.
  bad_descriptor.replace(32, 11, std::string(11, '\0'));  // a field without a name
  std::string huge_header = good_;
  // Sets header length bytes 8-9 to 0x7FFF, which is 32767, far past the 146-byte file.
  huge_header[8] = '\xFF';
  huge_header[9] = '\x7F';
  const BadFile cases[] = {
      {"empty file", "", "not a dBASE III table"},
      {"text file", "This is a letter, not a table of any kind at all.", "not a dBASE III table"},
      {"cut inside the header", good_.substr(0, 40), "damaged header"},
      {"header longer than the file", huge_header, "damaged header"},
      {"no field terminator", no_terminator, "damaged header"},
      {"record shorter than its fields", short_record, "damaged header"},
      {"field without a name", bad_descriptor, "damaged header"},
  };
  // Every case reuses the same path. A refused open must report Corruption with the path as
  // context, leave the table closed, and write nothing to the file.
  for (const BadFile& c : cases) {
    WriteBytes(path_, c.bytes);
    DbfTable table;
    const Status s = table.Open(path_, DbfOpenMode::kShared);
    EXPECT_TRUE(s.IsCorruption()) << c.what << ": " << s.ToString();
    EXPECT_EQ(s.context(), path_) << c.what;
    EXPECT_NE(s.ToString().find(c.detail), std::string::npos) << c.what << ": " << s.ToString();
    EXPECT_FALSE(table.is_open());
    EXPECT_EQ(ReadBytes(path_), c.bytes) << c.what << ": the file must stay as it was";
  }
}

TEST_F(DbfDamageTest, AVersion3HeaderThatDoesNotAddUpShouldBeDamage) {
  // Returns a copy of good_ with the single byte at offset moved by delta.
  auto with = [&](long offset, int delta) {
    std::string bytes = good_;
    bytes[offset] = static_cast<char>(bytes[offset] + delta);
    return bytes;
  };
  // The second descriptor starts at 64, and its length byte is at +16, which gives 80.
  const long kNombreLength = 32 + 32 + 16;  // length byte of the second descriptor
  // Each case breaks one of the header's sums. Record length 17 or header length 98 disagrees with
  // 16 and 97. Field length 13 makes the fields 17 bytes, more than record length 16. Field length
  // 11 makes them 15, so 16 no longer matches.
  const BadFile cases[] = {
      {"record length + 1", with(10, 1), "record length 17 does not match"},
      {"record length - 1", with(10, -1), "record length 15 shorter than its fields"},
      {"header length + 1", with(8, 1), "header length 98 does not match"},
      {"header length - 1", with(8, -1), "damaged header"},
      {"field length + 1", with(kNombreLength, 1), "record length 16 shorter than its fields"},
      {"field length - 1", with(kNombreLength, -1), "record length 16 does not match"},
  };
  // Only Corruption, the message and the unchanged file are checked here; the context check is
  // left to the first test.
  for (const BadFile& c : cases) {
    WriteBytes(path_, c.bytes);
    DbfTable table;
    const Status s = table.Open(path_, DbfOpenMode::kShared);
    EXPECT_TRUE(s.IsCorruption()) << c.what << ": " << s.ToString();
    EXPECT_NE(s.ToString().find(c.detail), std::string::npos) << c.what << ": " << s.ToString();
    EXPECT_EQ(ReadBytes(path_), c.bytes) << c.what;
  }
}

// Version byte 0x83 rather than 0x03. Record length becomes 20 and header length becomes 107, so
// 10 zero bytes follow the terminator and 4 filler bytes follow each record's fields. A read-only
// open must skip both and still read 1, 2 and 3.
TEST_F(DbfDamageTest, OtherVersionsMayLeaveRoomAfterTheirFieldsAndDescriptors) {
  // A dBASE IV-style table: room after the terminator and after the fields.
  std::string bytes = good_;
  bytes[0] = static_cast<char>(0x83);
  bytes[10] = static_cast<char>(kRecordLength + 4);  // 4 bytes after the fields
  std::string header = bytes.substr(0, kHeaderLength) + std::string(10, '\0');
  header[8] = static_cast<char>(kHeaderLength + 10);
  std::string records;
  for (int r = 0; r < 3; ++r) {
    // Each record is copied from good_ and then padded with the four filler bytes that record
    // length 20 leaves room for.
    records += good_.substr(kHeaderLength + r * kRecordLength, kRecordLength) + "XXXX";
  }
  WriteBytes(path_, header + records + "\x1A");
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kReadOnly).ok());
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2, 3}));
}

// The file was never created, so the open gives NotFound rather than Corruption, with the path as
// context.
TEST_F(DbfDamageTest, AMissingFileShouldBeNotFound) {
  DbfTable table;
  const Status s = table.Open(dir_.File("SOCDATOS.DBF"), DbfOpenMode::kShared);
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
  EXPECT_EQ(s.context(), dir_.File("SOCDATOS.DBF"));
}

TEST_F(DbfDamageTest, ATornAppendShouldBeLeftOutAndWrittenOverByTheNextAppend) {
  // Record 3 was being appended when the process died: its bytes are cut and
  // the header still counts 2.
  PokeBytes(path_, 4, std::string("\x02\x00\x00\x00", 4));
  // The header counts 2 records. The file is cut to 97 + 32 + 5 = 134 bytes: 5 bytes of record 3
  // remain, with no end mark.
  TruncateFile(path_, kHeaderLength + 2 * kRecordLength + 5);
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  // The open succeeds but leaves a warning that names the file and the incomplete record.
  EXPECT_NE(table.warning().find("SOCEMPRE.DBF"), std::string::npos) << table.warning();
  EXPECT_NE(table.warning().find("incomplete record"), std::string::npos) << table.warning();
  EXPECT_EQ(table.RecCount(), 2u);
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2}));
  EXPECT_EQ(static_cast<long>(ReadBytes(path_).size()), kHeaderLength + 2 * kRecordLength + 5)
      << "a shared open must not cut the file";
  // The next append writes over the torn record and makes the file whole.
  ASSERT_TRUE(table.AddRec(0, {{"NUMERO", 9}}).ok());
  ASSERT_TRUE(table.Close().ok());
  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(static_cast<long>(bytes.size()), kHeaderLength + 3 * kRecordLength + 1);
  EXPECT_EQ(bytes[4], 3);
  EXPECT_EQ(bytes.substr(0, kHeaderLength + 2 * kRecordLength).substr(kHeaderLength),
            good_.substr(kHeaderLength, 2 * kRecordLength));
  // The same DbfTable object is reopened after Close, and the now-whole file opens without a
  // warning.
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  EXPECT_TRUE(table.warning().empty()) << table.warning();
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2, 9}));
}

TEST_F(DbfDamageTest, AWholeRecordAfterTheCountShouldBeCountedNotWrittenOver) {
  // The file still holds three whole records and the end mark, and only the count says 2.
  PokeBytes(path_, 4, std::string("\x02\x00\x00\x00", 4));  // the crash came before the count
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  EXPECT_NE(table.warning().find("now counted"), std::string::npos) << table.warning();
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2, 3}));
  // A shared open counts the third record and rewrites the header, so the file matches good_ byte
  // for byte.
  EXPECT_EQ(ReadBytes(path_), good_) << "the header counts the record again";
  // The append goes after record 3 instead of over it. Records 1 to 3 stay byte-identical and 7
  // becomes the fourth record.
  ASSERT_TRUE(table.AddRec(0, {{"NUMERO", 7}}).ok());
  ASSERT_TRUE(table.UnlockAll().ok());
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2, 3, 7}));
  EXPECT_EQ(ReadBytes(path_).substr(kHeaderLength, 3 * kRecordLength),
            good_.substr(kHeaderLength, 3 * kRecordLength));
}

// A read-only open neither counts the extra record nor writes the header. It reads only the 2
// counted records and warns that one was not counted.
TEST_F(DbfDamageTest, AWholeRecordAfterTheCountShouldBeLeftOutOfAReadOnlyTable) {
  PokeBytes(path_, 4, std::string("\x02\x00\x00\x00", 4));
  const std::string damaged = ReadBytes(path_);
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kReadOnly).ok());
  EXPECT_NE(table.warning().find("not counted"), std::string::npos) << table.warning();
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2}));
  EXPECT_EQ(ReadBytes(path_), damaged);
}

// Unlike a torn record beyond the count, a count that claims bytes the file lacks is refused. Cut
// sizes are 134 (last record partial) and 97 + 16 + 3 = 116 (second record partial), each with
// count 3. The other two cases are count 4 and 0x03E8, which is 1000, on the whole file.
TEST_F(DbfDamageTest, ACountTheFileDoesNotHoldShouldBeDamage) {
  struct Case {
    const char* what;
    long size;            // the file cut to this size (0: whole)
    std::string count;    // header bytes 4-7 (empty: as written)
  };
  const Case cases[] = {
      {"the last record cut", kHeaderLength + 2 * kRecordLength + 5, ""},
      {"a middle record cut", kHeaderLength + kRecordLength + 3, ""},
      {"one record more", 0, std::string("\x04\x00\x00\x00", 4)},
      {"a thousand records", 0, std::string("\xE8\x03\x00\x00", 4)},
  };
  // Each case starts from good_, and the count is poked before any cut.
  for (const Case& c : cases) {
    WriteBytes(path_, good_);
    if (!c.count.empty()) PokeBytes(path_, 4, c.count);
    if (c.size > 0) TruncateFile(path_, c.size);
    const std::string damaged = ReadBytes(path_);
    DbfTable table;
    const Status s = table.Open(path_, DbfOpenMode::kShared);
    EXPECT_TRUE(s.IsCorruption()) << c.what << ": " << s.ToString();
    EXPECT_EQ(s.context(), path_) << c.what;
    EXPECT_NE(s.ToString().find("more than the file holds"), std::string::npos) << s.ToString();
    EXPECT_EQ(ReadBytes(path_), damaged) << c.what;
  }
}

TEST_F(DbfDamageTest, MoreThanOneRecordAfterTheCountShouldBeDamage) {
  // Count 0 or 1 with three records present leaves 3 or 2 uncounted records. Only one extra record
  // is recovered, so either is refused. std::to_string promotes the char to int, which gives "0"
  // and "1".
  for (const char count : {'\x00', '\x01'}) {
    WriteBytes(path_, good_);
    // Only the low count byte is written; bytes 5-7 are already zero.
    PokeBytes(path_, 4, std::string(1, count));
    DbfTable table;
    const Status s = table.Open(path_, DbfOpenMode::kShared);
    EXPECT_TRUE(s.IsCorruption()) << s.ToString();
    EXPECT_NE(s.ToString().find("after the " + std::to_string(count) + " records"),
              std::string::npos)
        << s.ToString();
    // Only the prefix bytes 0-7, which hold the poked count, are left out of the comparison;
    // everything after them must be as written.
    EXPECT_EQ(ReadBytes(path_).substr(8), good_.substr(8));
  }
}

// The table opens with count 3. Then the count on disk drops to 1 behind its back.
TEST_F(DbfDamageTest, ACountThatWentDownWhileTheTableIsOpenShouldStopEveryWrite) {
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(table.GoTo(2).ok());
  PokeBytes(path_, 4, std::string("\x01\x00\x00\x00", 4));  // another program's doing
  const std::string damaged = ReadBytes(path_);
  // Even a move to record 1, which the new count still covers, reports the drop. The append is
  // refused too, and the file is left untouched.
  const Status moved = table.GoTo(1);
  EXPECT_TRUE(moved.IsCorruption()) << moved.ToString();
  EXPECT_NE(moved.ToString().find("went down from 3 to 1"), std::string::npos)
      << moved.ToString();
  EXPECT_TRUE(table.AddRec(0, {{"NUMERO", 9}}).IsCorruption());
  EXPECT_EQ(ReadBytes(path_), damaged) << "nothing written";
}

TEST_F(DbfDamageTest, AnAppendShouldCheckTheFileAgainBeforeWriting) {
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  // Another program adds two records without counting them.
  const std::string longer = good_.substr(0, good_.size() - 1) +
                             good_.substr(kHeaderLength, 2 * kRecordLength) + "\x1A";
  WriteBytes(path_, longer);
  // The file changed after the open, so the append must re-check the file on disk rather than
  // trust the state it read at open.
  const Status s = table.AddRec(0, {{"NUMERO", 9}});
  EXPECT_TRUE(s.IsCorruption()) << s.ToString();
  EXPECT_EQ(ReadBytes(path_), longer) << "nothing written";
}

TEST_F(DbfDamageTest, AMissingEndMarkShouldBeNoProblem) {
  // Removes only the trailing 0x1A end mark.
  TruncateFile(path_, static_cast<long>(good_.size()) - 1);
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  EXPECT_TRUE(table.warning().empty()) << table.warning();
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(table.AddRec(0, {{"NUMERO", 4}}).ok());
  ASSERT_TRUE(table.Close().ok());
  // The append writes the end mark again.
  EXPECT_EQ(ReadBytes(path_).back(), 0x1A);
}

TEST_F(DbfDamageTest, RandomlyDamagedHeadersShouldOpenOrBeRefusedNeverCrash) {
  // A fixed seed keeps all 400 rounds the same from run to run.
  std::mt19937 rng(1);
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good_;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) {
      // Each round writes 1 to 4 random bytes into the first 105 bytes: the header plus the flag
      // and first 7 data bytes of record 1.
      bytes[rng() % (kHeaderLength + 8)] = static_cast<char>(rng());
    }
    // Every fifth round also cuts the file to a random length shorter than 146 bytes, possibly to
    // nothing.
    if (round % 5 == 0) bytes.resize(rng() % bytes.size());
    WriteBytes(path_, bytes);
    DbfTable table;
    const Status s = table.Open(path_, DbfOpenMode::kShared);
    // Any status other than ok or Corruption stops the test.
    ASSERT_TRUE(s.ok() || s.IsCorruption()) << round << ": " << s.ToString();
    if (!s.ok()) continue;
    int rows = 0;
    // Reads field 1 as a number and field 2 as text on each row. The callback returns false from
    // the 100th row on, so the reading stays bounded even if a damaged count is huge.
    ASSERT_TRUE(table.Scan([&](uint32_t, const DbfRecordView& row) {
                       row.Number(1);
                       row.Text(2);
                       return ++rows < 100;
                     }).ok());
    ASSERT_TRUE(table.GoBottom().ok());
  }
}

TEST_F(DbfDamageTest, PaddingAfterTheEndMarkShouldBeNoProblem) {
  // 300 zero bytes follow the end mark.
  WriteBytes(path_, good_ + std::string(300, '\0'));
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  EXPECT_TRUE(table.warning().empty()) << table.warning();
  EXPECT_EQ(Numbers(&table), (std::vector<int>{1, 2, 3}));
}

TEST_F(DbfDamageTest, UnreadableNumbersShouldReadAsZeroAndBeReported) {
  // Offset 98 is record 1's NUMERO field, just past its deletion flag.
  PokeBytes(path_, kHeaderLength + 1, "***");
  DbfTable table;
  ASSERT_TRUE(table.Open(path_, DbfOpenMode::kShared).ok());
  double value = -1;
  // The kInvalid result is the report. The value is set to 0, overwriting the -1 it started with,
  // and Number also yields 0.
  EXPECT_EQ(table.ReadNumber(1, &value), NumberText::kInvalid);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(table.Number("NUMERO"), 0);
}

}  // namespace
}  // namespace talvera
