// Saves of several rows through a batch: nothing reaches the file before
// the commit, a journal left by a writer that died is rolled forward by the
// next workstation, a live writer's journal is left alone, and a process
// killed at any moment leaves every section entirely old or entirely new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dbf_journal.h"
#include "platform/dbf_table.h"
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

}  // namespace
}  // namespace talvera
