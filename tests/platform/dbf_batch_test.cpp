// Saves of several rows through a batch: nothing reaches the file before
// the commit, a journal left by a writer that died is rolled forward by the
// next workstation, a live writer's journal is left alone, and a process
// killed at any moment leaves every section entirely old or entirely new.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/dbf_journal.h"
#include "platform/dbf_table.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;

const std::vector<DbfFieldSpec> kFields = {
    {"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"V01", 'N', 13, 2}, {"V02", 'N', 13, 2}};

KeyExpression SectionKeyExpression() {
  KeyExpression key;
  EXPECT_TRUE(KeyExpression::Parse("STR(EMPRESA,3)+APARTADO", &key).ok());
  return key;
}

class DbfBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf_ = dir_.File("SOCDATOS.DBF");
    ndx_ = dir_.File("SOCDATOS.NDX");
    ASSERT_TRUE(DbfTable::Create(dbf_, kFields).ok());
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok());
    for (int row = 1; row <= 4; ++row) {
      ASSERT_TRUE(t.AddRec(0, {{"EMPRESA", 5}, {"APARTADO", "B "}, {"V01", row}}).ok());
    }
    ASSERT_TRUE(t.AddRec(0, {{"EMPRESA", 6}, {"APARTADO", "B "}, {"V01", 60}}).ok());
    ASSERT_TRUE(t.Close().ok());
  }

  Status Open(DbfTable* t) {
    Status s = t->Open(dbf_, DbfOpenMode::kShared, &context_);
    if (s.ok()) s = t->UseIndex(ndx_, SectionKeyExpression());
    return s;
  }

  // V01 of the rows of company `company`'s section "B ", in index order.
  std::vector<double> Section(int company) {
    DbfTable t;
    EXPECT_TRUE(Open(&t).ok());
    std::vector<double> values;
    bool found = false;
    const std::string key = Str(company, 3) + "B ";
    EXPECT_TRUE(t.Seek(key, &found).ok());
    while (found && !t.Eof() && t.Number("EMPRESA") == company) {
      values.push_back(t.Number("V01"));
      EXPECT_TRUE(t.Skip().ok());
    }
    return values;
  }

  // The journal files beside the table.
  std::vector<std::string> Journals() const {
    std::vector<std::string> found;
    for (const std::string& name : dir_.List()) {
      if (name.size() > 4 && name.substr(name.size() - 4) == ".JNL") found.push_back(name);
    }
    return found;
  }

  TempDir dir_;
  std::string dbf_, ndx_;
  DbfContext context_;
};

// The write-back pattern of a section inside a batch: the rows there are
// rewritten, `extra` more appended.
Status SaveSection(DbfTable& t, int company, double value, int rows) {
  bool found = false;
  Status s = t.Seek(Str(company, 3) + "B ", &found);
  for (int row = 0; s.ok() && row < rows; ++row) {
    if (row > 0) s = t.Skip();
    const bool own = s.ok() && !t.Eof() && t.Number("EMPRESA") == company;
    if (s.ok() && !own) s = t.AddRec(0, {{"EMPRESA", company}, {"APARTADO", "B "}});
    if (s.ok()) s = t.RecLock(0);
    if (s.ok()) s = t.SetField("V01", value);
  }
  return s;
}

TEST_F(DbfBatchTest, NothingShouldReachTheFileBeforeTheCommit) {
  DbfTable t;
  ASSERT_TRUE(Open(&t).ok());
  const std::string before = ReadBytes(dbf_);
  ASSERT_TRUE(t.BeginBatch(false).ok());
  ASSERT_TRUE(SaveSection(t, 5, 7.5, 6).ok());
  EXPECT_GE(t.RecNo(), kDbfProvisionalRecno) << "an appended row waits with a provisional number";
  EXPECT_TRUE(t.IsLocked());
  ASSERT_TRUE(t.Skip().ok());
  EXPECT_TRUE(t.Eof()) << "nothing follows an appended row";
  EXPECT_EQ(ReadBytes(dbf_), before);
  EXPECT_EQ(Section(5), (std::vector<double>{1, 2, 3, 4})) << "others see the old rows";
  // Landing on a rewritten row reads it as the batch has it.
  bool found = false;
  ASSERT_TRUE(t.Seek("  5B ", &found).ok());
  EXPECT_EQ(t.Number("V01"), 7.5);
  ASSERT_TRUE(t.UnlockAll().ok());  // commits
  EXPECT_FALSE(t.in_batch());
  EXPECT_EQ(Section(5), (std::vector<double>{7.5, 7.5, 7.5, 7.5, 7.5, 7.5}));
  EXPECT_EQ(Section(6), (std::vector<double>{60}));
  EXPECT_EQ(t.RecCount(), 7u);
  EXPECT_TRUE(Journals().empty());
  ASSERT_TRUE(t.Seek("  5B ", &found).ok());
  ASSERT_TRUE(t.Skip(5).ok());
  EXPECT_EQ(t.RecNo(), 7u) << "the appended rows are in the index with their numbers";
}

TEST_F(DbfBatchTest, AnAbandonedBatchShouldChangeNothing) {
  DbfTable t;
  ASSERT_TRUE(Open(&t).ok());
  const std::string before = ReadBytes(dbf_);
  ASSERT_TRUE(t.BeginBatch(false).ok());
  ASSERT_TRUE(SaveSection(t, 5, 9, 5).ok());
  t.AbandonBatch();
  ASSERT_TRUE(t.UnlockAll().ok());
  ASSERT_TRUE(t.Close().ok());
  EXPECT_EQ(ReadBytes(dbf_).substr(32), before.substr(32));
  EXPECT_EQ(Section(5), (std::vector<double>{1, 2, 3, 4}));
}

// A journal as the program writes it: rows 2 and 3 of company 5 rewritten,
// one row appended after the 5 there are.
DbfJournalContent AJournal(const std::string& dbf) {
  DbfTable t;
  EXPECT_TRUE(t.Open(dbf, DbfOpenMode::kReadOnly).ok());
  DbfJournalContent content;
  content.structure_hash = t.layout().StructureHash();
  content.record_length = t.layout().record_length;
  content.count_after = 6;
  for (uint32_t r : {2u, 3u}) {
    EXPECT_TRUE(t.GoTo(r).ok());
    std::string image(t.record().bytes(), t.layout().record_length);
    image.replace(1 + 3 + 2, 13, "        99.00");
    content.rows.push_back({r, image});
  }
  std::string appended = content.rows[0].bytes;
  content.rows.push_back({6, appended});
  return content;
}

TEST_F(DbfBatchTest, TheJournalOfAWriterThatDiedShouldBeRolledForwardByTheNextOpening) {
  {
    std::unique_ptr<DbfJournal> journal;
    ASSERT_TRUE(DbfJournal::Write(dbf_, AJournal(dbf_), false, &journal).ok());
  }  // the writer is gone: its lock with it
  ASSERT_EQ(Journals().size(), 1u);
  EXPECT_EQ(Section(5), (std::vector<double>{1, 99, 99, 4, 99}));
  EXPECT_TRUE(Journals().empty());
}

TEST_F(DbfBatchTest, TheJournalOfALiveWriterShouldBeLeftAlone) {
  std::unique_ptr<DbfJournal> journal;
  ASSERT_TRUE(DbfJournal::Write(dbf_, AJournal(dbf_), false, &journal).ok());
  EXPECT_EQ(Section(5), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(Journals().size(), 1u);
  DbfTable t;
  ASSERT_TRUE(Open(&t).ok());
  ASSERT_TRUE(journal->Remove(false).ok());
  EXPECT_TRUE(Journals().empty());
}

TEST_F(DbfBatchTest, AJournalThatDoesNotCheckOutShouldBeRemovedWithoutApplyingIt) {
  {
    std::unique_ptr<DbfJournal> journal;
    ASSERT_TRUE(DbfJournal::Write(dbf_, AJournal(dbf_), false, &journal).ok());
    testing::PokeBytes(journal->path(), 40, "X");
  }
  EXPECT_EQ(Section(5), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_TRUE(Journals().empty());
}

TEST_F(DbfBatchTest, AnAppendShouldRollForwardADeadWritersJournalFirst) {
  DbfTable t;
  ASSERT_TRUE(Open(&t).ok());
  {
    std::unique_ptr<DbfJournal> journal;
    ASSERT_TRUE(DbfJournal::Write(dbf_, AJournal(dbf_), false, &journal).ok());
  }
  ASSERT_TRUE(t.AddRec(0, {{"EMPRESA", 5}, {"APARTADO", "B "}, {"V01", 8}}).ok());
  EXPECT_EQ(t.RecNo(), 7u) << "after the row the journal appended";
  ASSERT_TRUE(t.UnlockAll().ok());
  EXPECT_EQ(Section(5), (std::vector<double>{1, 99, 99, 4, 99, 8}));
}

// Saves go through batches (false shows what a save without them leaves).
constexpr bool kBatches = true;

// A workstation saving sections over and over is killed at random
// moments; after each kill the next workstation finds every section
// entirely as one save left it.  Each save writes one value into all rows
// of company 5's section and one more row each time (the list that grows),
// and the same value into company 6's single row.
TEST_F(DbfBatchTest, AProcessKilledAtAnyMomentShouldLeaveEverySectionWholeAfterTheRollForward) {
  {
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok());
    ASSERT_TRUE(t.BeginBatch(false).ok());
    ASSERT_TRUE(SaveSection(t, 5, 0, 4).ok());
    ASSERT_TRUE(SaveSection(t, 6, 0, 1).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  std::mt19937 rng(2024);
  int rolled_forward = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t writer = testing::StartChild([&] {
      DbfContext context;
      DbfTable t;
      Status s = t.Open(dbf_, DbfOpenMode::kShared, &context);
      if (s.ok()) s = t.UseIndex(ndx_, SectionKeyExpression());
      int rows = static_cast<int>(Section(5).size());
      for (int i = 1; s.ok(); ++i) {
        const double value = round * 10000 + i;
        rows = std::min(rows + 1, 12);
        s = kBatches ? t.BeginBatch(false) : Status::Ok();
        if (s.ok()) s = SaveSection(t, 5, value, rows);
        if (s.ok()) s = SaveSection(t, 6, value, 1);
        if (s.ok()) s = t.UnlockAll();
      }
      return 1;
    });
    ::usleep(static_cast<useconds_t>(5000 + rng() % 20000));
    ::kill(writer, SIGKILL);
    testing::WaitForChild(writer, 10);
    if (!Journals().empty()) ++rolled_forward;
    const std::vector<double> five = Section(5), six = Section(6);
    ASSERT_EQ(six.size(), 1u);
    for (double v : five) ASSERT_EQ(v, five.front()) << "round " << round;
    ASSERT_EQ(six.front(), five.front()) << "round " << round << ": both sections of one save";
    EXPECT_TRUE(Journals().empty());
  }
  RecordProperty("rounds_with_a_journal_to_roll_forward", rolled_forward);
}

// The same, killed as soon as its journal appears (the parent watches the
// folder), so that the kill lands while the rows are being applied or just
// after: every section is still entirely as one save left it.
TEST_F(DbfBatchTest, AProcessKilledRightAfterItsJournalAppearsShouldBeRolledForward) {
  {
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok());
    ASSERT_TRUE(t.BeginBatch(false).ok());
    ASSERT_TRUE(SaveSection(t, 5, 0, 4).ok());
    ASSERT_TRUE(SaveSection(t, 6, 0, 1).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  std::mt19937 rng(7);
  int rolled_forward = 0;
  for (int round = 0; round < 30; ++round) {
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir_.path().c_str(), IN_MOVED_TO), 0);
    const pid_t writer = testing::StartChild([&] {
      DbfContext context;
      DbfTable t;
      Status s = t.Open(dbf_, DbfOpenMode::kShared, &context);
      if (s.ok()) s = t.UseIndex(ndx_, SectionKeyExpression());
      int rows = static_cast<int>(Section(5).size());
      for (int i = 1; s.ok(); ++i) {
        rows = std::min(rows + 1, 12);
        s = t.BeginBatch(false);
        if (s.ok()) s = SaveSection(t, 5, round * 10000 + i, rows);
        if (s.ok()) s = SaveSection(t, 6, round * 10000 + i, 1);
        if (s.ok()) s = t.UnlockAll();
      }
      return 1;
    });
    // Some saves first, then the next journal that appears.
    ::usleep(static_cast<useconds_t>(3000 + rng() % 5000));
    char events[4096];
    for (bool seen = false; !seen;) {
      const ssize_t n = ::read(watch, events, sizeof events);
      ASSERT_GT(n, 0);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        const std::string name = e->len > 0 ? e->name : "";
        if (name.size() > 4 && name.substr(name.size() - 4) == ".JNL") seen = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    ::kill(writer, SIGKILL);
    ::close(watch);
    testing::WaitForChild(writer, 10);
    if (!Journals().empty()) ++rolled_forward;
    const std::vector<double> five = Section(5), six = Section(6);
    ASSERT_EQ(six.size(), 1u);
    for (double v : five) ASSERT_EQ(v, five.front()) << "round " << round;
    ASSERT_EQ(six.front(), five.front()) << "round " << round;
    EXPECT_TRUE(Journals().empty());
  }
  RecordProperty("rounds_with_a_journal_to_roll_forward", rolled_forward);
  EXPECT_GT(rolled_forward, 0);
}

// ---- Saves across tables --------------------------------------------------------

// A second table beside the first, with the same rows.
class DbfBatchAcrossTablesTest : public DbfBatchTest {
 protected:
  void SetUp() override {
    DbfBatchTest::SetUp();
    other_ = dir_.File("SOCCARAC.DBF");
    ASSERT_TRUE(DbfTable::Create(other_, kFields).ok());
    DbfTable t;
    ASSERT_TRUE(t.Open(other_, DbfOpenMode::kShared, &context_).ok());
    for (int row = 1; row <= 3; ++row) {
      ASSERT_TRUE(t.AddRec(0, {{"EMPRESA", 5}, {"APARTADO", "I2"}, {"V01", row}}).ok());
    }
    ASSERT_TRUE(t.Close().ok());
  }

  // Rows of company 5 marked deleted in each table, record order.
  std::vector<bool> DeletedIn(const std::string& path) {
    DbfTable t;
    EXPECT_TRUE(t.Open(path, DbfOpenMode::kReadOnly).ok());
    std::vector<bool> deleted;
    for (uint32_t r = 1; r <= t.RecCount(); ++r) {
      EXPECT_TRUE(t.GoTo(r).ok());
      if (t.Number("EMPRESA") == 5) deleted.push_back(t.Deleted());
    }
    return deleted;
  }

  // Both tables open with every row of company 5 marked deleted in their
  // batches.
  void DeleteCompanyFive(DbfTable& a, DbfTable& b) {
    for (DbfTable* t : {&a, &b}) {
      ASSERT_TRUE(t->BeginBatch(false).ok());
      for (uint32_t r = 1; r <= t->RecCount(); ++r) {
        ASSERT_TRUE(t->GoTo(r).ok());
        if (t->Number("EMPRESA") != 5) continue;
        ASSERT_TRUE(t->RecLock(0).ok());
        ASSERT_TRUE(t->Delete().ok());
      }
    }
  }

  std::string other_;
};

TEST_F(DbfBatchAcrossTablesTest, BatchesCommittedTogetherShouldReachBothTablesThroughOneJournal) {
  DbfTable a, b;
  ASSERT_TRUE(a.Open(dbf_, DbfOpenMode::kShared, &context_).ok());
  ASSERT_TRUE(b.Open(other_, DbfOpenMode::kShared, &context_).ok());
  DeleteCompanyFive(a, b);
  std::vector<std::string> journals;
  context_.journal_written = [&] { journals = Journals(); };
  ASSERT_TRUE(DbfTable::CommitTogether({&a, &b}).ok());
  ASSERT_EQ(journals.size(), 1u) << "one journal for both tables";
  EXPECT_EQ(journals[0].rfind("SOCCARAC.DBF+SOCDATOS.DBF.", 0), 0u) << journals[0];
  EXPECT_TRUE(Journals().empty());
  EXPECT_FALSE(a.in_batch());
  EXPECT_FALSE(b.in_batch());
  EXPECT_EQ(DeletedIn(dbf_), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(DeletedIn(other_), (std::vector<bool>{true, true, true}));
}

TEST_F(DbfBatchAcrossTablesTest, ASaveAcrossTablesKilledAfterItsJournalShouldBeFinishedByEitherTable) {
  for (const bool found_by_first : {true, false}) {
    SCOPED_TRACE(found_by_first ? "found by SOCDATOS" : "found by SOCCARAC");
    SetUp();
    const int code = testing::RunInChild(
        [&] {
          DbfContext context;
          context.journal_written = [] { ::_exit(7); };  // dies before applying it
          DbfTable a, b;
          if (!a.Open(dbf_, DbfOpenMode::kShared, &context).ok()) return 1;
          if (!b.Open(other_, DbfOpenMode::kShared, &context).ok()) return 1;
          DeleteCompanyFive(a, b);
          (void)DbfTable::CommitTogether({&a, &b});
          return 2;
        },
        10);
    ASSERT_EQ(code, 7);
    ASSERT_EQ(Journals().size(), 1u);
    EXPECT_EQ(DeletedIn(dbf_), (std::vector<bool>{false, false, false, false})) << "not applied";
    {
      DbfTable t;
      ASSERT_TRUE(t.Open(found_by_first ? dbf_ : other_, DbfOpenMode::kShared, &context_).ok());
    }
    EXPECT_TRUE(Journals().empty());
    EXPECT_EQ(DeletedIn(dbf_), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(DeletedIn(other_), (std::vector<bool>{true, true, true}));
  }
}

TEST_F(DbfBatchAcrossTablesTest, ASaveAcrossTablesShouldNotAppend) {
  DbfTable a, b;
  ASSERT_TRUE(a.Open(dbf_, DbfOpenMode::kShared, &context_).ok());
  ASSERT_TRUE(b.Open(other_, DbfOpenMode::kShared, &context_).ok());
  DeleteCompanyFive(a, b);
  ASSERT_TRUE(b.AddRec(0, {{"EMPRESA", 7}, {"APARTADO", "I2"}}).ok());
  EXPECT_TRUE(DbfTable::CommitTogether({&a, &b}).IsInvalidArgument());
  EXPECT_TRUE(Journals().empty()) << "nothing written";
  a.AbandonBatch();
  b.AbandonBatch();
}

// ---- What a dead writer left -------------------------------------------------------

// The lost update: a save whose journal is whole but not applied when its
// writer dies must be finished before anyone reads or writes the rows
// again, never after a later save.
TEST_F(DbfBatchTest, ADeadWritersJournalShouldBeFinishedBeforeABatchBegins) {
  DbfTable later;
  ASSERT_TRUE(Open(&later).ok());  // open before the writer died
  const int code = testing::RunInChild(
      [&] {
        DbfContext context;
        context.journal_written = [] { ::_exit(7); };
        DbfTable t;
        if (!t.Open(dbf_, DbfOpenMode::kShared, &context).ok()) return 1;
        if (!t.UseIndex(ndx_, SectionKeyExpression()).ok()) return 1;
        if (!t.BeginBatch(false).ok() || !SaveSection(t, 5, 11, 4).ok()) return 1;
        (void)t.UnlockAll();
        return 2;
      },
      10);
  ASSERT_EQ(code, 7);
  ASSERT_EQ(Journals().size(), 1u);
  // The later save begins: the dead one is finished first, and the later
  // one's rows are what stays.
  ASSERT_TRUE(later.BeginBatch(false).ok());
  EXPECT_TRUE(Journals().empty());
  ASSERT_TRUE(SaveSection(later, 5, 22, 4).ok());
  ASSERT_TRUE(later.UnlockAll().ok());
  DbfTable next;
  ASSERT_TRUE(Open(&next).ok());
  EXPECT_EQ(Section(5), (std::vector<double>{22, 22, 22, 22}));
}

TEST_F(DbfBatchTest, RecoverAbandonedShouldFinishADeadWritersSaveAndReadTheCurrentRowAgain) {
  DbfTable reader;
  ASSERT_TRUE(Open(&reader).ok());
  bool found = false;
  ASSERT_TRUE(reader.Seek("  5B ", &found).ok());
  ASSERT_TRUE(reader.Skip(1).ok());
  ASSERT_EQ(reader.Number("V01"), 2);
  {
    std::unique_ptr<DbfJournal> journal;
    ASSERT_TRUE(DbfJournal::Write(dbf_, AJournal(dbf_), false, &journal).ok());
  }
  ASSERT_TRUE(reader.RecoverAbandoned().ok());
  EXPECT_EQ(reader.Number("V01"), 99) << "record 2 as the journal left it";
  EXPECT_TRUE(Journals().empty());
  EXPECT_EQ(reader.RecCount(), 6u);
}

// The names of files in the folder that end with `end`.
std::vector<std::string> Ending(const testing::TempDir& dir, std::string_view end) {
  std::vector<std::string> found;
  for (const std::string& name : dir.List()) {
    if (name.size() > end.size() && name.substr(name.size() - end.size()) == end) {
      found.push_back(name);
    }
  }
  return found;
}

TEST_F(DbfBatchTest, AJournalLeftIncompleteByADeadWriterShouldBeRemovedAtTheNextOpening) {
  // One left by a process that died while writing it, one that a live
  // writer holds.
  const std::string dead = dbf_ + ".12345-abc-0.JNL.tmp";
  std::ofstream(dead) << "TLVJNL01 half";
  const std::string live = dbf_ + ".12346-abc-0.JNL.tmp";
  std::ofstream(live) << "TLVJNL01 half";
  int held = -1;
  ASSERT_TRUE(OpenRegularFile(live, O_RDWR, &held).ok());
  bool acquired = false;
  ASSERT_TRUE(TryLockRange(held, 0, 1, LockType::kExclusive, live, &acquired).ok());
  ASSERT_TRUE(acquired);
  {
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok());
  }
  EXPECT_EQ(Ending(dir_, ".JNL.tmp"), (std::vector<std::string>{"SOCDATOS.DBF.12346-abc-0.JNL.tmp"}))
      << "only the live writer's stays";
  ::close(held);
  {
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok());
  }
  EXPECT_TRUE(Ending(dir_, ".JNL.tmp").empty());
  EXPECT_EQ(Section(5), (std::vector<double>{1, 2, 3, 4})) << "nothing applied from them";
}

// A process is given the id of one that died while writing a journal (as
// happens in containers, where every run is process 1): its own journals
// never meet the name the dead one left.  The new process is the test
// program started afresh, so its journals count from 0 as the dead one's
// did; it saves through the table named in TALVERA_JOURNAL_TABLE.
TEST(DbfJournalNames, ALaterProcessWithTheSameIdShouldSaveDespiteTheJournalTheDeadOneLeft) {
  testing::TempDir dir;
  const std::string dbf = dir.File("SOCDATOS.DBF");
  ASSERT_TRUE(DbfTable::Create(dbf, kFields).ok());
  {
    DbfTable t;
    ASSERT_TRUE(t.Open(dbf, DbfOpenMode::kShared).ok());
    ASSERT_TRUE(t.AddRec(0, {{"EMPRESA", 5}, {"APARTADO", "B "}, {"V01", 1}}).ok());
    ASSERT_TRUE(t.Close().ok());
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // What the dead process of this id left, by the names it used: its
    // journals numbered from 0, never completed.
    for (int n = 0; n < 4; ++n) {
      std::ofstream(dbf + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".JNL.tmp")
          << "x";
    }
    ::setenv("TALVERA_JOURNAL_TABLE", dbf.c_str(), 1);
    ::execl("/proc/self/exe", "talvera_tests",
            "--gtest_filter=DbfJournalNames.SavesThroughTheTableItIsGiven", "--gtest_brief=1",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  EXPECT_EQ(testing::WaitForChild(child, 30), 0);
  DbfTable t;
  ASSERT_TRUE(t.Open(dbf, DbfOpenMode::kReadOnly).ok());
  ASSERT_TRUE(t.GoTo(1).ok());
  EXPECT_EQ(t.Number("V01"), 77) << "the new process's save is there";
}

// The new process of the test above (does nothing when run on its own).
TEST(DbfJournalNames, SavesThroughTheTableItIsGiven) {
  const char* table = std::getenv("TALVERA_JOURNAL_TABLE");
  if (table == nullptr) GTEST_SKIP() << "run by the test above";
  DbfTable t;
  ASSERT_TRUE(t.Open(table, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(t.GoTo(1).ok());
  ASSERT_TRUE(t.RecLock(0).ok());
  ASSERT_TRUE(t.BeginBatch(false).ok());
  ASSERT_TRUE(t.SetField("V01", 77).ok());
  ASSERT_TRUE(t.UnlockAll().ok());
}

}  // namespace
}  // namespace talvera
