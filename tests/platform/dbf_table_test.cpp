/*
 * Tests one DbfTable at a time on a fresh five-field table opened shared. The tests cover typed
 * reads and writes, refusals, cursor moves, deleted rows and Scan. They also cover delayed writes,
 * open modes, AppendFrom and reopening. The fixture passes `context_` at open, and tests flip its
 * deleted_visible flag between moves to switch deleted rows in and out. Writes follow the locking
 * rule throughout: lock the row, set fields, then UnlockAll. AddRec leaves its new row locked, so
 * the helpers unlock after appending.
 */
#include "platform/dbf_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::TempDir;

// Field positions are 1-based in this order, so NUMERO is 1 and IMPORTE is 5. The tests use these
// numbers with SetField, Number and FieldNumber.
const std::vector<DbfFieldSpec> kFields = {
    {"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 10, 0},  {"ALTA", 'D', 8, 0},
    {"ACTIVO", 'L', 1, 0}, {"IMPORTE", 'N', 13, 2},
};

// A table of companies in a temporary folder, opened shared.
class DbfTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("EMPRE.DBF");
    ASSERT_TRUE(DbfTable::Create(path_, kFields).ok());
    // context_ is declared before table_, so it is destroyed after the table that was opened with
    // it.
    ASSERT_TRUE(table_.Open(path_, DbfOpenMode::kShared, &context_).ok());
  }

  // Appends rows numbered as given and releases their locks.
  void AddNumbers(std::initializer_list<int> numbers) {
    // ASSERT inside a void helper returns only from the helper. The calling test then goes on,
    // with the failure already recorded.
    for (int n : numbers) ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", n}}).ok());
    ASSERT_TRUE(table_.UnlockAll().ok());
  }

  // Marks record `recno` deleted.
  void DeleteRecord(uint32_t recno) {
    ASSERT_TRUE(table_.GoTo(recno).ok());
    ASSERT_TRUE(table_.RecLock(0).ok());
    ASSERT_TRUE(table_.Delete().ok());
    ASSERT_TRUE(table_.UnlockAll().ok());
  }

  // The NUMERO of every row met from the top in skip order.
  std::vector<int> Walk() {
    std::vector<int> seen;
    EXPECT_TRUE(table_.GoTop().ok());
    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
    // return void. The loop ends when Skip moves past the last visible row.
    while (!table_.Eof()) {
      seen.push_back(static_cast<int>(table_.Number("NUMERO")));
      EXPECT_TRUE(table_.Skip().ok());
    }
    return seen;
  }

  TempDir dir_;
  std::string path_;
  DbfContext context_;
  DbfTable table_;
};

TEST_F(DbfTableTest, ShouldRoundTripEveryFieldTypeByNameAndPosition) {
  const Date date = Date::FromYmd(2016, 2, 29);
  // The 6-character text is stored padded with blanks to the width of 10, as the read-back shows.
  ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", 7}, {"NOMBRE", "ACME \xA5"}}).ok());  // Ñ in cp850
  ASSERT_TRUE(table_.SetField(3, date).ok());
  // Field names match without regard to case, both here and in FieldNumber("importe").
  ASSERT_TRUE(table_.SetField("activo", DbfValue::Logical(true)).ok());
  ASSERT_TRUE(table_.SetField(5, -1234567.891).ok());
  // Close writes out what is pending, so the read-only object opened next sees every value.
  ASSERT_TRUE(table_.Close().ok());

  DbfTable again;
  ASSERT_TRUE(again.Open(path_, DbfOpenMode::kReadOnly).ok());
  EXPECT_EQ(again.RecCount(), 1u);
  EXPECT_EQ(again.Number(1), 7);
  EXPECT_EQ(again.Text("NOMBRE"), "ACME \xA5    ");
  EXPECT_EQ(again.DateValue("ALTA"), date);
  EXPECT_TRUE(again.Logical(4));
  // The value is rounded to the field's 2 decimals on write, so -1234567.891 is stored as
  // -1234567.89.
  EXPECT_DOUBLE_EQ(again.Number("IMPORTE"), -1234567.89);
  EXPECT_EQ(again.FieldNumber("importe"), 5);
  // An unknown name gives field number 0 rather than an error.
  EXPECT_EQ(again.FieldNumber("NOSUCH"), 0);
}

// Without a record lock, writes are refused as invalid arguments. With the lock, values too wide
// are refused, as are unknown names or positions (there is no field 6) and text sent to a date
// field. NUMERO is N(3,0), so 1000 does not fit, and NOMBRE holds 10 characters, so 11 do not.
TEST_F(DbfTableTest, ShouldRefuseWritesWithoutALockAndValuesThatDoNotFit) {
  AddNumbers({1});
  ASSERT_TRUE(table_.GoTop().ok());
  const Status unlocked = table_.SetField("NOMBRE", "X");
  EXPECT_TRUE(unlocked.IsInvalidArgument()) << unlocked.ToString();
  EXPECT_TRUE(table_.Delete().IsInvalidArgument());

  ASSERT_TRUE(table_.RecLock(0).ok());
  EXPECT_TRUE(table_.SetField("NUMERO", 1000).IsInvalidArgument());
  EXPECT_TRUE(table_.SetField("NOMBRE", "ELEVEN CHAR").IsInvalidArgument());
  EXPECT_TRUE(table_.SetField("NOSUCH", "X").IsInvalidArgument());
  EXPECT_TRUE(table_.SetField(6, "X").IsInvalidArgument());
  EXPECT_TRUE(table_.SetField("ALTA", "20160101").IsInvalidArgument());  // a text, not a date
  ASSERT_TRUE(table_.UnlockAll().ok());
  // Skip(0) re-reads the row from the file, showing that no refused value was written there.
  ASSERT_TRUE(table_.Skip(0).ok());
  EXPECT_EQ(table_.Number("NUMERO"), 1);  // the refused values left no trace
  EXPECT_EQ(table_.Text("NOMBRE"), std::string(10, ' '));

  // A refused append appends nothing.
  EXPECT_TRUE(table_.AddRec(0, {{"NUMERO", 1000}}).IsInvalidArgument());
  EXPECT_TRUE(table_.AddRec(0, {{"NOSUCH", 1}}).IsInvalidArgument());
  EXPECT_EQ(table_.RecCount(), 1u);
}

// With three rows, moving past record 3 gives Eof with RecNo 4 (the count plus one), where fields
// read blank. Skip(-5) from record 3 stops at record 1 with Bof set instead of failing. GoTo past
// the end also lands on Eof.
TEST_F(DbfTableTest, ShouldMoveInRecordOrderWithEofAndBof) {
  AddNumbers({10, 20, 30});
  ASSERT_TRUE(table_.GoTop().ok());
  EXPECT_EQ(table_.RecNo(), 1u);
  ASSERT_TRUE(table_.Skip(2).ok());
  EXPECT_EQ(table_.Number("NUMERO"), 30);
  ASSERT_TRUE(table_.Skip().ok());
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(table_.RecNo(), 4u);
  EXPECT_EQ(table_.Number("NUMERO"), 0);  // the row at the end reads blank
  EXPECT_EQ(table_.Text("NOMBRE"), std::string(10, ' '));
  ASSERT_TRUE(table_.Skip(-1).ok());
  EXPECT_EQ(table_.Number("NUMERO"), 30);
  ASSERT_TRUE(table_.Skip(-5).ok());
  EXPECT_TRUE(table_.Bof());
  EXPECT_EQ(table_.RecNo(), 1u);
  ASSERT_TRUE(table_.GoBottom().ok());
  EXPECT_EQ(table_.Number("NUMERO"), 30);
  ASSERT_TRUE(table_.GoTo(2).ok());
  EXPECT_EQ(table_.Number("NUMERO"), 20);
  ASSERT_TRUE(table_.GoTo(99).ok());
  EXPECT_TRUE(table_.Eof());
}

// An empty table is at both ends, so there is no row to lock.
TEST_F(DbfTableTest, EmptyTableShouldBeAtBothEnds) {
  ASSERT_TRUE(table_.GoTop().ok());
  EXPECT_TRUE(table_.Eof());
  EXPECT_TRUE(table_.Bof());
  ASSERT_TRUE(table_.Skip().ok());
  EXPECT_TRUE(table_.Eof());
  EXPECT_TRUE(table_.RecLock(0).IsInvalidArgument());
}

// With deleted_visible false, every move steps over deleted rows 1 and 3, in both directions. GoTo
// still lands on a deleted row. Scan applies the same switch, so once all four rows are deleted it
// visits nothing.
TEST_F(DbfTableTest, DeletedRowsShouldFollowTheContextSwitch) {
  AddNumbers({1, 2, 3, 4});
  DeleteRecord(1);
  DeleteRecord(3);
  EXPECT_EQ(Walk(), (std::vector<int>{2, 4}));
  ASSERT_TRUE(table_.GoBottom().ok());
  EXPECT_EQ(table_.Number("NUMERO"), 4);
  ASSERT_TRUE(table_.Skip(-1).ok());
  EXPECT_EQ(table_.Number("NUMERO"), 2);
  ASSERT_TRUE(table_.GoTo(3).ok());  // GoTo reaches a deleted row
  EXPECT_TRUE(table_.Deleted());

  context_.deleted_visible = true;  // the switch is read at every move
  EXPECT_EQ(Walk(), (std::vector<int>{1, 2, 3, 4}));

  context_.deleted_visible = false;
  DeleteRecord(2);
  DeleteRecord(4);
  ASSERT_TRUE(table_.GoTop().ok());
  EXPECT_TRUE(table_.Eof());

  int visited = 0;
  // The comma expression counts the row, then returns true so the scan goes on.
  ASSERT_TRUE(table_.Scan([&](uint32_t, const DbfRecordView&) { return ++visited, true; }).ok());
  EXPECT_EQ(visited, 0);
}

TEST_F(DbfTableTest, RecallShouldBringADeletedRowBack) {
  AddNumbers({1, 2});
  DeleteRecord(1);
  // Deleted row 1 must be visible for GoTop to land on it and take its lock for Recall.
  context_.deleted_visible = true;
  ASSERT_TRUE(table_.GoTop().ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.Recall().ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  context_.deleted_visible = false;
  EXPECT_EQ(Walk(), (std::vector<int>{1, 2}));
}

// Scan hands each visible row's record number and a read view to the callback, in record order,
// skipping deleted row 2. Returning true keeps it going. The cursor stays on record 1 afterwards.
TEST_F(DbfTableTest, ScanShouldVisitRowsInRecordOrderWithoutMoving) {
  AddNumbers({5, 6, 7});
  DeleteRecord(2);
  ASSERT_TRUE(table_.GoTo(1).ok());
  std::vector<uint32_t> recnos;
  std::vector<double> numbers;
  ASSERT_TRUE(table_
                  .Scan([&](uint32_t recno, const DbfRecordView& row) {
                    recnos.push_back(recno);
                    numbers.push_back(row.Number("NUMERO"));
                    return true;
                  })
                  .ok());
  EXPECT_EQ(recnos, (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(numbers, (std::vector<double>{5, 7}));
  EXPECT_EQ(table_.RecNo(), 1u);
}

// SetField holds its change in memory. A second object on the same file sees the old blanks until
// table_ moves, and moving writes the pending row out.
TEST_F(DbfTableTest, UnflushedChangesShouldReachTheFileWhenMoving) {
  AddNumbers({1, 2});
  DbfTable reader;
  ASSERT_TRUE(reader.Open(path_, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(table_.GoTo(1).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.SetField("NOMBRE", "PENDIENTE").ok());
  ASSERT_TRUE(reader.GoTo(1).ok());
  EXPECT_EQ(reader.Text("NOMBRE"), std::string(10, ' '));  // not yet written
  ASSERT_TRUE(table_.Skip().ok());
  ASSERT_TRUE(reader.GoTo(1).ok());
  // The 9 letters are padded with one blank to the width of 10.
  EXPECT_EQ(reader.Text("NOMBRE"), "PENDIENTE ");
}

// Zap needs exclusive use. An exclusive open is refused with a locked status while another object
// has the file open. Once it is granted, even read-only opens are refused.
TEST_F(DbfTableTest, ExclusiveUseShouldShutOutOthersAndAllowZap) {
  AddNumbers({1, 2});
  EXPECT_TRUE(table_.Zap().IsInvalidArgument());  // shared
  DbfTable exclusive;
  EXPECT_TRUE(exclusive.Open(path_, DbfOpenMode::kExclusive).IsLocked());
  // Closing the shared object is what lets the exclusive open succeed.
  ASSERT_TRUE(table_.Close().ok());
  ASSERT_TRUE(exclusive.Open(path_, DbfOpenMode::kExclusive).ok());
  DbfTable other;
  EXPECT_TRUE(other.Open(path_, DbfOpenMode::kShared).IsLocked());
  EXPECT_TRUE(other.Open(path_, DbfOpenMode::kReadOnly).IsLocked());
  ASSERT_TRUE(exclusive.SetField("NOMBRE", "SIN LOCK").ok());  // exclusive needs none
  ASSERT_TRUE(exclusive.Zap().ok());
  EXPECT_EQ(exclusive.RecCount(), 0u);
  EXPECT_TRUE(exclusive.Eof());
  ASSERT_TRUE(exclusive.Close().ok());
  EXPECT_TRUE(other.Open(path_, DbfOpenMode::kShared).ok());
}

// Read-only objects refuse appends, locks and writes as invalid arguments, not as lock conflicts.
TEST_F(DbfTableTest, ReadOnlyTablesShouldRefuseEveryWrite) {
  AddNumbers({1});
  DbfTable reader;
  ASSERT_TRUE(reader.Open(path_, DbfOpenMode::kReadOnly).ok());
  EXPECT_TRUE(reader.AddRec(0, {{"NUMERO", 2}}).IsInvalidArgument());
  EXPECT_TRUE(reader.RecLock(0).IsInvalidArgument());
  EXPECT_TRUE(reader.SetField("NUMERO", 3).IsInvalidArgument());
}

TEST_F(DbfTableTest, AppendFromShouldMatchFieldsByNameAndSkipDeletedRows) {
  ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", 1}, {"NOMBRE", "UNO"}, {"IMPORTE", 10.5}}).ok());
  ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", 2}, {"NOMBRE", "DOS"}, {"IMPORTE", 20}}).ok());
  ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", 3}, {"NOMBRE", "TRES"}, {"IMPORTE", 30}}).ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  DeleteRecord(2);
  // Other field order, a narrower name, a wider amount and a field of its own.
  const std::string copy_path = dir_.File("COPIA.DBF");
  ASSERT_TRUE(DbfTable::Create(copy_path, {{"IMPORTE", 'N', 15, 3},
                                           {"EXTRA", 'C', 4, 0},
                                           {"NOMBRE", 'C', 4, 0},
                                           {"NUMERO", 'N', 3, 0}})
                  .ok());
  DbfTable copy;
  ASSERT_TRUE(copy.Open(copy_path, DbfOpenMode::kExclusive).ok());
  uint32_t appended = 0;
  // AppendFrom matches fields by name whatever their order, reformats to the target's width, and
  // leaves EXTRA blank. It skips deleted source row 2, so two rows come over. IMPORTE 10.5 in
  // N(15,3) becomes "10.500" right-aligned to 15.
  ASSERT_TRUE(copy.AppendFrom(table_, {}, &appended).ok());
  EXPECT_EQ(appended, 2u);
  ASSERT_TRUE(copy.GoTop().ok());
  EXPECT_EQ(copy.Text("NOMBRE"), "UNO ");
  EXPECT_EQ(copy.Text("IMPORTE"), "         10.500");
  EXPECT_EQ(copy.Text("EXTRA"), "    ");
  ASSERT_TRUE(copy.Skip().ok());
  EXPECT_EQ(copy.Text("NOMBRE"), "TRES");

  // A filter picks rows; a name that no longer fits stops the append whole.
  ASSERT_TRUE(
      copy.AppendFrom(table_, [](const DbfRecordView& row) { return row.Number("NUMERO") == 3; })
          .ok());
  EXPECT_EQ(copy.RecCount(), 3u);
  ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", 4}, {"NOMBRE", "CUATRO"}}).ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  // "CUATRO" has 6 characters and the target NOMBRE holds 4. The whole append is refused: rows 1
  // and 3, which fit, are not added either, and `appended` is reset to 0.
  EXPECT_TRUE(copy.AppendFrom(table_, {}, &appended).IsInvalidArgument());
  EXPECT_EQ(appended, 0u);
  EXPECT_EQ(copy.RecCount(), 3u);
}

// 300 appends, then a flush and a reopen, must keep every row. Opening must also raise no warning.
// Each amount i * 1.25 is a multiple of 0.25, so the sum is exact in binary: 1.25 * 45150 =
// 56437.5.
TEST_F(DbfTableTest, ClosingAndReopeningShouldKeepEverything) {
  for (int i = 1; i <= 300; ++i) {
    ASSERT_TRUE(table_.AddRec(0, {{"NUMERO", i % 1000}, {"IMPORTE", i * 1.25}}).ok());
  }
  ASSERT_TRUE(table_.Flush().ok());
  ASSERT_TRUE(table_.Close().ok());
  ASSERT_TRUE(table_.Open(path_, DbfOpenMode::kShared).ok());
  EXPECT_TRUE(table_.warning().empty()) << table_.warning();
  EXPECT_EQ(table_.RecCount(), 300u);
  double total = 0;
  ASSERT_TRUE(table_
                  .Scan([&](uint32_t, const DbfRecordView& row) {
                    total += row.Number("IMPORTE");
                    return true;
                  })
                  .ok());
  EXPECT_DOUBLE_EQ(total, 1.25 * 300 * 301 / 2);
}

}  // namespace
}  // namespace talvera
