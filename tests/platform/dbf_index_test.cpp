/*
 * Tests the key-expression parser and binder, the numeric key encoding, the in-memory DbfIndex and
 * the way DbfTable keeps an index file in step with its table. The fixture creates an empty
 * three-field sections table in a fresh temporary folder. It opens it shared under the key
 * STR(EMPRESA,3)+APARTADO, so every seek string is a three-character right-aligned company
 * followed by a two-character code. Several tests open a second DbfTable on the same files,
 * through the same DbfContext, to play another workstation whose appends and key changes must be
 * seen at the next move. Others damage, replace or stamp the saved index file and check when it is
 * rebuilt, reused or left unwritten.
 */
#include "platform/dbf_index.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf_table.h"
#include "platform/dbf_value.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::PokeBytes;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Records a test failure naming the text when parsing fails, yet still returns the key, so callers
// see the failure rather than a crash.
KeyExpression Key(std::string_view text) {
  KeyExpression key;
  EXPECT_TRUE(KeyExpression::Parse(text, &key).ok()) << text;
  return key;
}

// Good texts must come back in canonical form: names and functions upper-cased, spaces dropped,
// terms kept in written order. Bad ones must fail with InvalidArgument: empty text, a dangling
// '+', several STR argument forms, an unknown function, a '-' operator, a name starting with a
// digit and a non-numeric width.
TEST(KeyExpression, ShouldParseTheKeysOfTheProgram) {
  const std::pair<const char*, const char*> good[] = {
      {"STR(EMPRESA,3)+APARTADO", "STR(EMPRESA,3)+APARTADO"},
      {"str(EMPRESA, 3) + APARTADO", "STR(EMPRESA,3)+APARTADO"},
      {"APARTADO+str(EMPRESA,3)", "APARTADO+STR(EMPRESA,3)"},
      {"numero", "NUMERO"},
      {"STR(IMPORTE,10,2)", "STR(IMPORTE,10,2)"},
  };
  // For example "str(EMPRESA, 3) + APARTADO" must print as "STR(EMPRESA,3)+APARTADO".
  for (const auto& [text, canonical] : good) EXPECT_EQ(Key(text).Text(), canonical);
  for (const char* bad :
       {"", "+", "A+", "STR(A)", "STR(A,0)", "STR(A,3,2)", "UPPER(A)", "A-B", "1A", "STR(A,x)"}) {
    KeyExpression key;
    EXPECT_TRUE(KeyExpression::Parse(bad, &key).IsInvalidArgument()) << bad;
  }
}

// Binding resolves each term against the layout and fixes the key's width and kind; the table name
// "T" is passed through unchecked here.
TEST(KeyExpression, BindingShouldCheckFieldsAndTypes) {
  const DbfLayout layout =
      LayoutFor({{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"FECHA", 'D', 8, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("STR(EMPRESA,3)+APARTADO"), layout, "T", &key).ok());
  // Three bytes from the STR width plus two from APARTADO's field length.
  EXPECT_EQ(key.length(), 5u);
  EXPECT_FALSE(key.numeric());
  ASSERT_TRUE(BoundKey::Bind(Key("EMPRESA"), layout, "T", &key).ok());
  EXPECT_TRUE(key.numeric());
  // A bare numeric field gives an eight-byte key, the width EncodeNumber fills, not the field's
  // width of 3.
  EXPECT_EQ(key.length(), 8u);
  // An unknown field, STR of a character field, and a bare number joined to text must all be
  // refused, while a date field may be joined to text.
  EXPECT_TRUE(BoundKey::Bind(Key("NOSUCH"), layout, "T", &key).IsInvalidArgument());
  EXPECT_TRUE(BoundKey::Bind(Key("STR(APARTADO,3)"), layout, "T", &key).IsInvalidArgument());
  EXPECT_TRUE(BoundKey::Bind(Key("EMPRESA+APARTADO"), layout, "T", &key).IsInvalidArgument());
  EXPECT_TRUE(BoundKey::Bind(Key("FECHA+APARTADO"), layout, "T", &key).ok());
}

// EncodeNumber must turn doubles into eight bytes whose byte order follows numeric order, so
// negatives sort below zero; EXPECT_LE lets -0.0 and 0 encode alike.
TEST(KeyExpression, NumericKeysShouldSortAsNumbers) {
  const double values[] = {-1e9, -12.5, -1, -0.0, 0, 0.25, 1, 7, 17, 107, 998, 1e12};
  for (size_t i = 1; i < std::size(values); ++i) {
    char a[8], b[8];
    BoundKey::EncodeNumber(values[i - 1], a);
    BoundKey::EncodeNumber(values[i], b);
    // std::string comparison works like memcmp, so this checks unsigned byte order, the order a
    // key search uses.
    EXPECT_LE(std::string(a, 8), std::string(b, 8)) << values[i - 1] << " vs " << values[i];
  }
}

// A sections table (company, code, text) with its index.
class DbfIndexTest : public ::testing::Test {
 protected:
  // Each test starts from an empty table in its own folder, with no index file until Open attaches
  // one.
  void SetUp() override {
    dbf_ = dir_.File("SOCCARAC.DBF");
    ndx_ = dir_.File("SOCCARAC.NDX");
    ASSERT_TRUE(DbfTable::Create(
                    dbf_, {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 20, 0}})
                    .ok());
    ASSERT_TRUE(Open(&table_).ok());
  }

  // UseIndex runs only after a successful open. Every table opened here shares context_, so a
  // setting a test changes on it reaches them all.
  Status Open(DbfTable* table) {
    Status s = table->Open(dbf_, DbfOpenMode::kShared, &context_);
    if (s.ok()) s = table->UseIndex(ndx_, Key("STR(EMPRESA,3)+APARTADO"));
    return s;
  }

  // Every append is followed by UnlockAll, so another table on the same files can write next.
  void Add(DbfTable* table, int company, const char* code, const char* text) {
    ASSERT_TRUE(table->AddRec(0, {{"EMPRESA", company}, {"APARTADO", code}, {"TEXTO", text}}).ok());
    ASSERT_TRUE(table->UnlockAll().ok());
  }

  // The TEXTO of the rows from a seek of `key` while they carry that key.
  std::vector<std::string> Section(DbfTable* table, std::string_view key) {
    // Seeks, then walks forward while the current row still starts with the sought key. The row's
    // key is rebuilt as Str(EMPRESA,3)+APARTADO, and only key.size() bytes are compared, so "  7"
    // collects every code of company 7 while "  7B " stops at "  7BA".
    std::vector<std::string> rows;
    bool found = false;
    EXPECT_TRUE(table->Seek(key, &found).ok());
    while (found && !table->Eof()) {
      const std::string actual =
          Str(table->Number("EMPRESA"), 3) + std::string(table->Text("APARTADO"));
      if (actual.compare(0, key.size(), key) != 0) break;
      std::string text(table->Text("TEXTO"));
      // On an all-blank TEXTO find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an
      // empty string.
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
      EXPECT_TRUE(table->Skip().ok());
    }
    return rows;
  }

  TempDir dir_;
  std::string dbf_, ndx_;
  // Shared settings; tests flip deleted_visible and stamp_settle_ns on it.
  DbfContext context_;
  DbfTable table_;
};

// The companies share the digit 7 but differ in their first bytes once right-aligned ("  7", "
// 17", "107"). Appending them in falling order shows that the index, not record order, decides
// where a seek lands.
TEST_F(DbfIndexTest, SeekShouldNotConfuseCompanies7And17And107) {
  Add(&table_, 107, "B ", "ciento siete");
  Add(&table_, 17, "B ", "diecisiete");
  Add(&table_, 7, "B ", "siete");
  Add(&table_, 7, "BA", "siete banco");
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"  7B ", {"siete"}},
      {" 17B ", {"diecisiete"}},
      {"107B ", {"ciento siete"}},
      {"  7", {"siete", "siete banco"}},  // a shorter key matches the start
      {" 27B ", {}},
      {"  7PE", {}},
  };
  // Covers an exact key, a shorter prefix, an absent company and an absent code for a present
  // company.
  for (const auto& [key, expected] : cases) EXPECT_EQ(Section(&table_, key), expected) << key;
  // found starts true so the test sees a failed Seek clear it; the failed seek must leave the
  // table at Eof with numbers reading 0.
  bool found = true;
  ASSERT_TRUE(table_.Seek(" 27B ", &found).ok());
  EXPECT_FALSE(found);
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(table_.Number("EMPRESA"), 0);
  EXPECT_TRUE(table_.Seek("  7B  ", &found).IsInvalidArgument());  // longer than the key
}

// Rows with equal keys, split in record order by rows of other keys, must still come back in
// record-number order.
TEST_F(DbfIndexTest, EqualKeysShouldFollowAppendOrderAcrossOtherRows) {
  Add(&table_, 7, "I4", "persona 1");
  Add(&table_, 8, "I4", "otra empresa");
  Add(&table_, 7, "I2", "actividad");
  Add(&table_, 7, "I4", "persona 2");
  Add(&table_, 7, "I4", "persona 3");
  EXPECT_EQ(Section(&table_, "  7I4"),
            (std::vector<std::string>{"persona 1", "persona 2", "persona 3"}));
  // The next row in index order after company 7 is company 8.
  bool found = false;
  // Index order is 7I2 (record 3), 7I4 (records 1, 4, 5), 8I4 (record 2). The seek lands on record
  // 1 at position 1, Skip(3) reaches position 4, company 8, and Skip(-4) returns to position 0,
  // code I2.
  ASSERT_TRUE(table_.Seek("  7I4", &found).ok());
  ASSERT_TRUE(table_.Skip(3).ok());
  EXPECT_EQ(table_.Number("EMPRESA"), 8);
  ASSERT_TRUE(table_.Skip(-4).ok());
  EXPECT_EQ(table_.Text("APARTADO"), "I2");
}

// An unmatched SeekSoft reports found false but stays on the first greater key: "  7" lands on
// company 9, and " 10", greater than every key because '1' follows ' ', ends at Eof.
TEST_F(DbfIndexTest, SoftSeekShouldLandOnTheNextKey) {
  Add(&table_, 5, "B ", "cinco");
  Add(&table_, 9, "B ", "nueve");
  bool found = true;
  ASSERT_TRUE(table_.SeekSoft("  7", &found).ok());
  EXPECT_FALSE(found);
  EXPECT_EQ(table_.Number("EMPRESA"), 9);
  ASSERT_TRUE(table_.SeekSoft("  9B ", &found).ok());
  EXPECT_TRUE(found);
  ASSERT_TRUE(table_.SeekSoft(" 10", &found).ok());
  EXPECT_TRUE(table_.Eof());
}

// Record 1 is deleted under a record lock. It is skipped while deleted_visible is false, listed in
// record order while true, and once both rows are deleted an exact seek finds nothing and leaves
// Eof.
TEST_F(DbfIndexTest, SeekShouldSkipDeletedRowsUnlessVisible) {
  Add(&table_, 7, "I2", "borrada");
  Add(&table_, 7, "I2", "viva");
  ASSERT_TRUE(table_.GoTo(1).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.Delete().ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  EXPECT_EQ(Section(&table_, "  7I2"), (std::vector<std::string>{"viva"}));
  // Takes effect without reopening because table_ reads the shared context_.
  context_.deleted_visible = true;
  EXPECT_EQ(Section(&table_, "  7I2"), (std::vector<std::string>{"borrada", "viva"}));
  context_.deleted_visible = false;
  ASSERT_TRUE(table_.GoTo(2).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.Delete().ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  bool found = true;
  ASSERT_TRUE(table_.Seek("  7I2", &found).ok());
  EXPECT_FALSE(found);
  EXPECT_TRUE(table_.Eof());
}

// other is opened while the table is empty, so each of its seeks must take in rows appended
// through table_ after it opened, and the reverse.
TEST_F(DbfIndexTest, RowsAppendedByAnotherWorkstationShouldBeFoundWithoutReopening) {
  DbfTable other;
  ASSERT_TRUE(Open(&other).ok());
  Add(&table_, 7, "B ", "fila 1");
  EXPECT_EQ(Section(&other, "  7B "), (std::vector<std::string>{"fila 1"}));
  Add(&other, 3, "B ", "de la otra");
  Add(&table_, 7, "B ", "fila 2");
  EXPECT_EQ(Section(&other, "  7B "), (std::vector<std::string>{"fila 1", "fila 2"}));
  EXPECT_EQ(Section(&table_, "  3B "), (std::vector<std::string>{"de la otra"}));
  // A value written there is read here at the next move.
  ASSERT_TRUE(other.GoTo(1).ok());
  ASSERT_TRUE(other.RecLock(0).ok());
  ASSERT_TRUE(other.SetField("TEXTO", "cambiada").ok());
  ASSERT_TRUE(other.UnlockAll().ok());
  EXPECT_EQ(Section(&table_, "  7B "), (std::vector<std::string>{"cambiada", "fila 2"}));
}

// Record 1 moves from company 1 to 9 under a lock. A full walk from GoTop must then give 2, 3, 9,
// and the closed and reopened index must agree.
TEST_F(DbfIndexTest, ChangingAKeyShouldMoveTheRowInTheIndex) {
  Add(&table_, 1, "B ", "uno");
  Add(&table_, 2, "B ", "dos");
  Add(&table_, 3, "B ", "tres");
  bool found = false;
  ASSERT_TRUE(table_.Seek("  1B ", &found).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.SetField("EMPRESA", 9).ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  // The prefix "  1" matches nothing once record 1 carries company 9.
  EXPECT_EQ(Section(&table_, "  1"), std::vector<std::string>{});
  EXPECT_EQ(Section(&table_, "  9B "), (std::vector<std::string>{"uno"}));
  std::vector<int> order;
  ASSERT_TRUE(table_.GoTop().ok());
  while (!table_.Eof()) {
    order.push_back(static_cast<int>(table_.Number("EMPRESA")));
    ASSERT_TRUE(table_.Skip().ok());
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 9}));
  // The saved index knows the new place.
  ASSERT_TRUE(table_.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, "  9B "), (std::vector<std::string>{"uno"}));
}

TEST_F(DbfIndexTest, AKeyChangedByAnotherWorkstationShouldBeNoticed) {
  Add(&table_, 1, "B ", "uno");
  Add(&table_, 2, "B ", "dos");
  DbfTable other;
  ASSERT_TRUE(Open(&other).ok());
  bool found = false;
  ASSERT_TRUE(other.Seek("  1B ", &found).ok());
  ASSERT_TRUE(other.RecLock(0).ok());
  ASSERT_TRUE(other.SetField("EMPRESA", 5).ok());
  ASSERT_TRUE(other.UnlockAll().ok());
  // This workstation's index still says company 1 is row 1: the row read
  // disagrees, the index is rebuilt and the seek done again.
  EXPECT_EQ(Section(&table_, "  1B "), std::vector<std::string>{});
  EXPECT_EQ(Section(&table_, "  5B "), (std::vector<std::string>{"uno"}));
}

// Fifty rows are written and closed, and the resulting file is kept as the reference. Each damage
// must still let " 42B " be found, and after closing, the file must equal the reference byte for
// byte, so a rebuild writes exactly what incremental upkeep wrote.
TEST_F(DbfIndexTest, TheIndexFileShouldBeReusedOrRebuiltAsItDeserves) {
  for (int c = 1; c <= 50; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  const std::string good = ReadBytes(ndx_);
  ASSERT_FALSE(good.empty());

  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  // The last case attaches the same file under the reversed key expression, leaving a file that
  // describes another key.
  const Damage damages[] = {
      {"missing", [&] { std::remove(ndx_.c_str()); }},
      {"garbage", [&] { WriteBytes(ndx_, "not an index at all"); }},
      {"torn", [&] { WriteBytes(ndx_, good.substr(0, good.size() / 2)); }},
      {"bit flip", [&] { PokeBytes(ndx_, static_cast<long>(good.size()) - 3, "\x7F"); }},
      {"other key",
       [&] {
         DbfTable t;
         ASSERT_TRUE(t.Open(dbf_, DbfOpenMode::kShared).ok());
         ASSERT_TRUE(t.UseIndex(ndx_, Key("APARTADO+STR(EMPRESA,3)")).ok());
       }},
  };
  for (const Damage& d : damages) {
    // Each case starts from the reference bytes, so one damage never carries into the next.
    WriteBytes(ndx_, good);
    d.apply();
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok()) << d.what;
    EXPECT_EQ(Section(&t, " 42B "), (std::vector<std::string>{"x"})) << d.what;
    ASSERT_TRUE(t.Close().ok());
    EXPECT_EQ(ReadBytes(ndx_), good) << d.what << ": rebuilt index differs";
  }
}

// The table is recreated with the same fields but other rows while the old index file stays. The
// new rows must be found and the old key "  5B " must not.
TEST_F(DbfIndexTest, AnIndexOfAnotherTableOfTheSameStructureShouldBeRebuilt) {
  for (int c = 1; c <= 20; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  // The table is replaced by one with other rows; the old index stays.
  ASSERT_TRUE(DbfTable::Create(
                  dbf_, {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 20, 0}})
                  .ok());
  DbfTable fresh;
  ASSERT_TRUE(fresh.Open(dbf_, DbfOpenMode::kShared).ok());
  for (int c = 101; c <= 125; ++c) Add(&fresh, c, "PE", "y");
  ASSERT_TRUE(fresh.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, "  5B "), std::vector<std::string>{});
  EXPECT_EQ(Section(&table_, "110PE"), (std::vector<std::string>{"y"}));
}

// Fifty rows are closed with a valid index. Then one row's company is overwritten in the table
// file, and the reopened index must follow the table rather than the file.
TEST_F(DbfIndexTest, EveryKeyOfALoadedIndexShouldBeComparedWithTheTable) {
  for (int c = 1; c <= 50; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  const std::string good_index = ReadBytes(ndx_);
  // Another program changes company 10's row into company 60's in place;
  // the first, middle and last rows are untouched and the index file, with
  // its valid checksum, still says row 10 belongs to company 10.
  const DbfLayout layout = LayoutFor({{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 20, 0}});
  // Record 10 starts after the header and nine records; the +1 passes the record's deletion-flag
  // byte, landing on EMPRESA's three characters.
  PokeBytes(dbf_, static_cast<long>(layout.header_length + 9 * layout.record_length + 1), " 60");
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, " 60B "), (std::vector<std::string>{"x"}))
      << "a save would have appended an orphan row beside it";
  EXPECT_EQ(Section(&table_, " 10B "), std::vector<std::string>{});
  ASSERT_TRUE(table_.Close().ok());
  // The file differs because the company-60 row now sits in another place.
  EXPECT_NE(ReadBytes(ndx_), good_index) << "the rebuilt index was written";
}

// A first reopen compares every key and writes a stamp into the index file. A later in-place
// change to the table must void that stamp, so the next open compares keys again.
TEST_F(DbfIndexTest, AStampedIndexShouldBeTrustedOnlyWhileNobodyWroteTheTable) {
  context_.stamp_settle_ns = 0;
  for (int c = 1; c <= 30; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  const std::string unstamped = ReadBytes(ndx_);
  ::usleep(20 * 1000);  // past the tick of the table's last change
  ASSERT_TRUE(Open(&table_).ok());  // compares every key, then stamps the file
  ASSERT_TRUE(table_.Close().ok());
  const std::string stamped = ReadBytes(ndx_);
  ASSERT_EQ(stamped.size(), unstamped.size());
  // substr(24, 48) covers bytes 24 to 71 and substr(72) the rest; with equal sizes, only those 48
  // bytes may differ.
  EXPECT_NE(stamped.substr(24, 48), unstamped.substr(24, 48));
  EXPECT_EQ(stamped.substr(72), unstamped.substr(72)) << "only the stamp was written";
  // A key changed in place by another program changes the table's times:
  // the stamp no longer holds and the keys are compared again.
  ::usleep(20 * 1000);
  const DbfLayout layout = LayoutFor({{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 20, 0}});
  // Record 12's company becomes 77, so its old key " 12B " must vanish.
  PokeBytes(dbf_, static_cast<long>(layout.header_length + 11 * layout.record_length + 1), " 77");
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, " 77B "), (std::vector<std::string>{"x"}));
  EXPECT_EQ(Section(&table_, " 12B "), std::vector<std::string>{});
}

// other appends company 21 and closes, writing the index file, whose inode is then noted. table_
// only reads, taking in that row through its seeks, and must close without producing a new file.
// The final append shows that a write gives the file a new inode.
TEST_F(DbfIndexTest, AWorkstationThatOnlyReadShouldNotWriteTheIndexFile) {
  for (int c = 1; c <= 20; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  DbfTable other;
  ASSERT_TRUE(Open(&other).ok());
  Add(&other, 21, "PE", "y");  // taken in by this workstation below
  ASSERT_TRUE(other.Close().ok());
  struct stat written;
  ASSERT_EQ(::stat(ndx_.c_str(), &written), 0);
  EXPECT_EQ(Section(&table_, " 21PE"), (std::vector<std::string>{"y"}));
  EXPECT_EQ(Section(&table_, "  5B "), (std::vector<std::string>{"x"}));
  ASSERT_TRUE(table_.Close().ok());
  struct stat after;
  ASSERT_EQ(::stat(ndx_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, written.st_ino) << "the index file was written again";
  // One that appended writes it.
  ASSERT_TRUE(Open(&table_).ok());
  Add(&table_, 22, "PE", "z");
  ASSERT_TRUE(table_.Close().ok());
  ASSERT_EQ(::stat(ndx_.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, written.st_ino);
}

TEST_F(DbfIndexTest, RowsAppendedWhileClosedShouldJoinTheSavedIndex) {
  for (int c = 1; c <= 10; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  // This table opens without UseIndex, so its append reaches only the table file.
  DbfTable plain;  // a workstation that does not use the index
  ASSERT_TRUE(plain.Open(dbf_, DbfOpenMode::kShared).ok());
  Add(&plain, 4, "B ", "tarde");
  ASSERT_TRUE(plain.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  // The row appended while the index was closed follows the older row of the same key, in record
  // order.
  EXPECT_EQ(Section(&table_, "  4B "), (std::vector<std::string>{"x", "tarde"}));
}

// Odd companies get "B " and even ones "PE". Sorted keys are "  1B "(4), "  3B "(2, 5), "  5B "(1,
// 9), "  7B "(7), " 17B "(6), "107B "(8) and "998PE"(3), giving the expected record order.
TEST_F(DbfIndexTest, ReindexShouldGiveTheSameOrderAsTheIndexKeptUpToDate) {
  const int companies[] = {5, 3, 998, 1, 3, 17, 7, 107, 5};
  for (int c : companies) Add(&table_, c, c % 2 ? "B " : "PE", "x");
  auto record_order = [this] {
    std::vector<uint32_t> recnos;
    EXPECT_TRUE(table_.GoTop().ok());
    while (!table_.Eof()) {
      recnos.push_back(table_.RecNo());
      EXPECT_TRUE(table_.Skip().ok());
    }
    return recnos;
  };
  const std::vector<uint32_t> kept = record_order();
  ASSERT_TRUE(table_.Reindex().ok());
  const std::vector<uint32_t> rebuilt = record_order();
  EXPECT_EQ(kept, rebuilt);
  EXPECT_EQ(rebuilt, (std::vector<uint32_t>{4, 2, 5, 1, 9, 7, 6, 8, 3}));
}

// A numeric index takes double seeks. After 7, Skip must reach 17 in numeric order. Text seeks on
// this index and double seeks on the character index fail with InvalidArgument.
TEST_F(DbfIndexTest, NumericIndexShouldSeekExactNumbers) {
  const std::string path = dir_.File("SOCEMPRE.DBF");
  ASSERT_TRUE(DbfTable::Create(path, {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 10, 0}}).ok());
  DbfTable empre;
  ASSERT_TRUE(empre.Open(path, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(empre.UseIndex(dir_.File("SOCEMPRE.NDX"), Key("NUMERO")).ok());
  for (int n : {17, 7, 107, 998}) {
    ASSERT_TRUE(empre.AddRec(0, {{"NUMERO", n}, {"NOMBRE", Str(n, 3)}}).ok());
  }
  ASSERT_TRUE(empre.UnlockAll().ok());
  bool found = false;
  ASSERT_TRUE(empre.Seek(7.0, &found).ok());
  EXPECT_TRUE(found);
  // NOMBRE holds Str(7,3) padded with spaces to its width of 10.
  EXPECT_EQ(empre.Text("NOMBRE"), "  7       ");
  ASSERT_TRUE(empre.Skip().ok());
  EXPECT_EQ(empre.Number("NUMERO"), 17);  // numeric order, not text order
  ASSERT_TRUE(empre.Seek(8.0, &found).ok());
  EXPECT_FALSE(found);
  EXPECT_TRUE(empre.Eof());
  // No 8 exists, so SeekSoft stops on 17, the next number in the order 7, 17, 107, 998.
  ASSERT_TRUE(empre.SeekSoft(8.0, &found).ok());
  EXPECT_EQ(empre.Number("NUMERO"), 17);
  EXPECT_TRUE(empre.Seek("  7", &found).IsInvalidArgument());
  EXPECT_TRUE(table_.Seek(7.0, &found).IsInvalidArgument());
}

// Five hundred two-byte keys are a letter followed by 'x'. Because 7 and 26 share no factor, i*7 %
// 26 cycles through all 26 letters, giving many equal keys. The three AddKeys calls cover keys
// 1-10, 11-15 and 16-500 (offsets 20 and 30 at two bytes a key), and records are numbered in the
// order added.
TEST(DbfIndex, InsertingAndMergingShouldKeepKeyThenRecordOrder) {
  const DbfLayout layout = LayoutFor({{"K", 'C', 2, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("K"), layout, "T", &key).ok());
  DbfIndex index(key);
  std::string keys;
  for (int i = 0; i < 500; ++i) keys += std::string(1, static_cast<char>('A' + i * 7 % 26)) + "x";
  index.AddKeys(keys.data(), 10);        // sorted at once
  index.AddKeys(keys.data() + 20, 5);    // inserted one by one
  index.AddKeys(keys.data() + 30, 485);  // sorted and merged
  ASSERT_EQ(index.size(), 500u);
  for (size_t i = 1; i < index.size(); ++i) {
    const auto a = index.KeyAt(i - 1), b = index.KeyAt(i);
    EXPECT_TRUE(a < b || (a == b && index.RecnoAt(i - 1) < index.RecnoAt(i))) << i;
  }
  // PositionOf must invert RecnoAt for every record.
  for (uint32_t r = 1; r <= 500; ++r) EXPECT_EQ(index.RecnoAt(index.PositionOf(r)), r);
}

// A fixed seed keeps the run repeatable. Three letters from a six-letter set give 216 distinct
// keys for 10,000 rows, so ties are everywhere. The reference vector mirrors every append and
// every UpdateKey, and stable_sort of record numbers by key yields the expected order, since ties
// stay in record order.
TEST(DbfIndex, ManyInsertionsAndKeyChangesShouldKeepTheOrderAcrossBlocks) {
  const DbfLayout layout = LayoutFor({{"K", 'C', 3, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("K"), layout, "T", &key).ok());
  DbfIndex index(key);
  std::mt19937 rng(10);
  auto random_key = [&] {
    std::string k(3, ' ');
    for (char& c : k) c = static_cast<char>('A' + rng() % 6);  // many equal keys
    return k;
  };
  std::vector<std::string> keys;  // the reference, by record number - 1
  std::string first;
  for (int i = 0; i < 3000; ++i) keys.push_back(random_key()), first += keys.back();
  index.AddKeys(first.data(), keys.size());
  for (int i = 0; i < 7000; ++i) {  // one by one: several blocks split
    keys.push_back(random_key());
    index.AddKeys(keys.back().data(), 1);
    if (i % 3 == 0) {
      // Any record from 1 to the current count, possibly the one just appended.
      const uint32_t r = static_cast<uint32_t>(rng() % keys.size()) + 1;
      keys[r - 1] = random_key();
      index.UpdateKey(r, keys[r - 1].data());
    }
  }
  std::vector<uint32_t> expected(keys.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<uint32_t>(i + 1);
  std::stable_sort(expected.begin(), expected.end(),
                   [&](uint32_t a, uint32_t b) { return keys[a - 1] < keys[b - 1]; });
  ASSERT_EQ(index.size(), keys.size());
  EXPECT_TRUE(index.OrderIsValid());
  for (size_t p = 0; p < expected.size(); ++p) {
    ASSERT_EQ(index.RecnoAt(p), expected[p]) << p;
    ASSERT_EQ(index.PositionOf(expected[p]), p);
  }
  // LowerBound must match std::lower_bound comparing only the prefix's length; "" must give 0 and
  // "G", beyond every letter, the size.
  for (const char* prefix : {"A", "CB", "FFF", "G", ""}) {
    const auto at = std::lower_bound(expected.begin(), expected.end(), std::string(prefix),
                                     [&](uint32_t r, const std::string& p) {
                                       return keys[r - 1].compare(0, p.size(), p) < 0;
                                     });
    EXPECT_EQ(index.LowerBound(prefix), static_cast<size_t>(at - expected.begin())) << prefix;
  }
}

// Extract for STR of a whole-number field must give what parsing the raw text and formatting it at
// that width gives, including odd, blank and malformed texts, with overflow shown as asterisks.
TEST(DbfIndex, TheKeyOfAWholeNumberShouldBeWhatTheGeneralFormattingGives) {
  const DbfLayout layout = LayoutFor({{"EMPRESA", 'N', 3, 0}, {"IMPORTE", 'N', 20, 0}});
  BoundKey small, wide;
  ASSERT_TRUE(BoundKey::Bind(Key("STR(EMPRESA,3)"), layout, "T", &small).ok());
  ASSERT_TRUE(BoundKey::Bind(Key("STR(IMPORTE,20)"), layout, "T", &wide).ok());
  // value starts at 0, and a false from FormatNumber turns the field into asterisks.
  auto general = [](std::string_view text, int width) {
    double value = 0;
    ParseNumber(text, &value);
    std::string out(static_cast<size_t>(width), ' ');
    if (!FormatNumber(value, width, 0, out.data())) out.assign(static_cast<size_t>(width), '*');
    return out;
  };
  for (const std::string& text : {std::string("  7"), std::string("007"), std::string(" 7 "),
                                 std::string("7  "), std::string("998"), std::string("-12"),
                                 std::string("-99"), std::string("  0"), std::string("000"),
                                 std::string(" -0"), std::string("   "), std::string("+7 "),
                                 std::string("7.0"), std::string("1e2"), std::string("- 7"),
                                 std::string("7-7"), std::string("\0\0\x37", 3)}) {
    // The leading space stands in for the deletion-flag byte, so EMPRESA starts at offset 1.
    std::string record = " " + text + std::string(20, ' ');
    char out[3];
    small.Extract(record.data(), out);
    EXPECT_EQ(std::string(out, 3), general(text, 3)) << "[" << text << "]";
  }
  for (const std::string& text : {std::string("   123456789012345"), std::string("  1234567890123456"),
                                 std::string("-00000000000000042"), std::string("                 7")}) {
    // The four leading bytes are the flag and EMPRESA; every text here is 18 characters, so two
    // spaces right-align it in IMPORTE's 20.
    std::string record = "    " + std::string(20 - text.size(), ' ') + text;
    char out[20];
    wide.Extract(record.data(), out);
    EXPECT_EQ(std::string(out, 20), general(record.substr(4), 20)) << "[" << text << "]";
  }
}

// Twelve-byte keys whose first eight bytes match must be ordered on their later bytes. The
// expected order is OTHERKEY0000 (3), SAMEPREFaaaa (2, 5), SAMEPREFaaab (6), SAMEPREFmmmm (4),
// SAMEPREFzzzz (1).
TEST(DbfIndex, KeysLongerThanEightBytesShouldSortOnEveryByte) {
  const DbfLayout layout = LayoutFor({{"K", 'C', 12, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("K"), layout, "T", &key).ok());
  DbfIndex index(key);
  // Equal first eight bytes, differing after; some equal keys.
  const std::vector<std::string> keys = {"SAMEPREFzzzz", "SAMEPREFaaaa", "OTHERKEY0000",
                                         "SAMEPREFmmmm", "SAMEPREFaaaa", "SAMEPREFaaab"};
  std::string all;
  for (const std::string& k : keys) all += k;
  index.AddKeys(all.data(), keys.size());
  std::vector<uint32_t> order;
  for (size_t i = 0; i < index.size(); ++i) order.push_back(index.RecnoAt(i));
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 5, 6, 4, 1}));
  // "SAMEPREFb" sorts after the four keys ending in a-prefixed tails and before "SAMEPREFmmmm", so
  // position 4.
  EXPECT_EQ(index.LowerBound("SAMEPREFb"), 4u);
}

}  // namespace
}  // namespace talvera
