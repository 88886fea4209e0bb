// Record, append and table locks between workstations: two table objects in
// one process, and two processes on one folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/dbf_table.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using Clock = std::chrono::steady_clock;
using testing::TempDir;

// The steady clock is monotonic, so a wall-clock change during a test cannot shorten or stretch
// the measured waits.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `body` in a child process; returns its pid.  The child leaves with
// the body's result as exit code, skipping every destructor of the parent's
// objects it inherited.
pid_t Fork(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  // The child holds a copy of the parent's memory, so bodies can use the fixture and pipes they
  // capture by reference. Only the low eight bits of the returned int reach the parent, so bodies
  // return small distinct codes that show which step failed.
  if (pid == 0) ::_exit(body());
  return pid;
}

// Waits for `pid`, calling waitpid again whenever it reports failure, such as an interrupting
// signal. A child killed by a signal maps to 100 plus the signal number, for example SIGKILL (9)
// gives 109, so a killed child never reads as success.
int ExitCodeOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Sets up one table file with an index and opens two separate shared table objects on it. Each
// object acts as its own workstation, so one object's locks can block the other even inside one
// process.
class DbfLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf_ = dir_.File("SOCDATOS.DBF");
    ndx_ = dir_.File("SOCDATOS.NDX");
    // The file must exist before either object opens it, and both objects share this one file and
    // its index.
    ASSERT_TRUE(DbfTable::Create(
                    dbf_, {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"V01", 'N', 13, 2}})
                    .ok());
    ASSERT_TRUE(Open(&a_).ok());
    ASSERT_TRUE(Open(&b_).ok());
    // The two rows get record numbers 1 and 2, with index keys "  1B " and "  2B ". The child
    // processes seek these keys.
    for (int c : {1, 2}) ASSERT_TRUE(a_.AddRec(0, {{"EMPRESA", c}, {"APARTADO", "B "}}).ok());
    // Each AddRec leaves the new row locked, as the append test checks with IsLocked. This
    // releases those locks so every test starts with nothing held.
    ASSERT_TRUE(a_.UnlockAll().ok());
  }

  // Parses the key, opens the file shared and attaches the index, stopping at the first failing
  // step and returning its status. The children call it too, each on their own table object.
  Status Open(DbfTable* table) {
    KeyExpression key;
    // STR pads the number to 3 characters, so EMPRESA 1 with APARTADO "B " gives "  1" + "B " = "
    // 1B ".
    Status s = KeyExpression::Parse("STR(EMPRESA,3)+APARTADO", &key);
    if (s.ok()) s = table->Open(dbf_, DbfOpenMode::kShared);
    if (s.ok()) s = table->UseIndex(ndx_, key);
    return s;
  }

  TempDir dir_;
  std::string dbf_, ndx_;
  DbfTable a_, b_;  // two workstations
};

// A single try reports a refusal through `acquired` and still returns ok. The one error case is a
// cursor at the end row, which with two rows is record 3.
TEST_F(DbfLockTest, ASingleTryShouldAnswerAtOnceAndReadTheRowAgainWhenLocked) {
  ASSERT_TRUE(a_.GoTo(1).ok());
  ASSERT_TRUE(a_.RecLock(0).ok());
  ASSERT_TRUE(b_.GoTo(1).ok());
  bool acquired = true;
  // `acquired` starts true, so the check below proves TryRecLock wrote false into it.
  ASSERT_TRUE(b_.TryRecLock(&acquired).ok());
  EXPECT_FALSE(acquired);
  EXPECT_FALSE(b_.IsLocked());
  ASSERT_TRUE(a_.SetField("V01", 12.5).ok());
  ASSERT_TRUE(a_.UnlockAll().ok());
  ASSERT_TRUE(b_.TryRecLock(&acquired).ok());
  EXPECT_TRUE(acquired);
  // b_ had already read row 1 before a_ wrote 12.5, so this value can only come from a re-read
  // when the lock was taken.
  EXPECT_EQ(b_.Number("V01"), 12.5) << "the row is read again once locked";
  ASSERT_TRUE(b_.TryRecLock(&acquired).ok());  // already held: still held
  EXPECT_TRUE(acquired);
  ASSERT_TRUE(a_.GoTo(1).ok());
  ASSERT_TRUE(a_.TryRecLock(&acquired).ok());
  EXPECT_FALSE(acquired);
  ASSERT_TRUE(b_.GoTo(3).ok());  // the end of the table
  EXPECT_TRUE(b_.TryRecLock(&acquired).IsInvalidArgument());
}

// The RecLock argument is a wait in seconds: 1 tries for about a second, and 0 waits without
// limit, as the child process below relies on.
TEST_F(DbfLockTest, ARecordLockedByOneTableShouldBeRefusedToAnotherAfterTheWait) {
  ASSERT_TRUE(a_.GoTo(1).ok());
  ASSERT_TRUE(a_.RecLock(0).ok());
  ASSERT_TRUE(b_.GoTo(1).ok());
  const auto start = Clock::now();
  const Status s = b_.RecLock(1);
  EXPECT_TRUE(s.IsLocked()) << s.ToString();
  // The bound is 0.9 rather than 1.0 to leave room for timer granularity.
  EXPECT_GE(SecondsSince(start), 0.9) << "RECLOCK(1) tries for a second";
  EXPECT_NE(s.ToString().find("record 1"), std::string::npos) << s.ToString();
  EXPECT_EQ(b_.Number("EMPRESA"), 1) << "readers are never blocked";
  ASSERT_TRUE(b_.GoTo(2).ok());
  // Record locks cover single rows, so row 2 is free while a_ holds row 1.
  EXPECT_TRUE(b_.RecLock(1).ok()) << "another row is free";
  ASSERT_TRUE(a_.UnlockAll().ok());
  ASSERT_TRUE(b_.GoTo(1).ok());
  EXPECT_TRUE(b_.RecLock(1).ok());
  EXPECT_TRUE(b_.IsLocked());
}

// A table lock shuts out appends and record locks from other table objects. The object that holds
// it can still write any row without a record lock, and can append.
TEST_F(DbfLockTest, TheTableLockShouldExcludeAppendsAndRecordLocks) {
  ASSERT_TRUE(a_.LockTable(0).ok());
  EXPECT_TRUE(b_.AddRec(1, {{"EMPRESA", 3}, {"APARTADO", "B "}}).IsLocked());
  EXPECT_EQ(b_.RecCount(), 2u) << "nothing appended";
  ASSERT_TRUE(b_.GoTo(2).ok());
  EXPECT_TRUE(b_.RecLock(1).IsLocked());
  // The lock holder writes any row and appends.
  ASSERT_TRUE(a_.GoTo(2).ok());
  ASSERT_TRUE(a_.SetField("V01", 5).ok());
  // The holder's append becomes record 3, so b_'s append once the table is free becomes record 4.
  ASSERT_TRUE(a_.AddRec(0, {{"EMPRESA", 4}, {"APARTADO", "B "}}).ok());
  ASSERT_TRUE(a_.UnlockAll().ok());
  EXPECT_TRUE(b_.AddRec(1, {{"EMPRESA", 3}, {"APARTADO", "B "}}).ok());
  EXPECT_EQ(b_.RecCount(), 4u);

  // A record lock held elsewhere keeps the table lock out.
  EXPECT_TRUE(a_.LockTable(1).IsLocked());
  // b_ still holds the lock its own append left on record 4. Only releasing it lets a_ take the
  // table lock.
  ASSERT_TRUE(b_.UnlockAll().ok());
  EXPECT_TRUE(a_.LockTable(1).ok());
}

// The two objects take turns appending, b_ first. Each append must see the rows the other object
// added, so the new row takes the next free number and both objects update the same index.
TEST_F(DbfLockTest, AppendsFromTwoTablesShouldNeverShareARecord) {
  for (int i = 0; i < 20; ++i) {
    DbfTable& t = i % 2 ? a_ : b_;
    ASSERT_TRUE(t.AddRec(0, {{"EMPRESA", 100 + i}, {"APARTADO", "PE"}}).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  ASSERT_EQ(a_.RecCount(), 22u);
  for (int i = 0; i < 20; ++i) {
    bool found = false;
    // For example, i = 5 gives Str(105, 3) + "PE" = "105PE".
    ASSERT_TRUE(b_.Seek(Str(100 + i, 3) + "PE", &found).ok());
    EXPECT_TRUE(found) << i;
    // Record 3 + i shows the appends took consecutive numbers in the order they were made, with no
    // number given out twice.
    EXPECT_EQ(b_.RecNo(), static_cast<uint32_t>(3 + i));
  }
}

// The parent holds row 1 and pauses 0.8 s after the child signals, then writes and unlocks. The
// child must have blocked in RecLock for that time and then see the parent's value. The parent
// must then see the child's own write.
TEST_F(DbfLockTest, AnotherProcessShouldWaitForALockedRowAndSeeItsNewValue) {
  ASSERT_TRUE(a_.GoTo(1).ok());
  ASSERT_TRUE(a_.RecLock(0).ok());
  int ready[2];
  // The pipe is a handshake, so the parent starts its pause only once the child is about to lock.
  // The child's measured wait then covers the whole pause.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = Fork([&] {
    DbfTable t;
    if (!Open(&t).ok()) return 2;
    bool found = false;
    if (!t.Seek("  1B ", &found).ok() || !found) return 3;
    const auto start = Clock::now();  // before the parent starts its pause
    char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) return 8;
    if (!t.RecLock(0).ok()) return 4;  // waits without limit
    if (SecondsSince(start) < 0.7) return 5;  // it did wait
    if (t.Number("V01") != 123.45) return 6;  // the row was read again after the wait
    return t.SetField("V01", 1).ok() && t.UnlockAll().ok() ? 0 : 7;
  });
  char byte = 0;
  // Blocks until the child has sought its row and started its clock.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::usleep(800 * 1000);
  ASSERT_TRUE(a_.SetField("V01", 123.45).ok());
  ASSERT_TRUE(a_.UnlockAll().ok());
  EXPECT_EQ(ExitCodeOf(child), 0);
  // Skip(0) re-reads the current row from the file, so a_ sees the value the child wrote, not the
  // one it cached.
  ASSERT_TRUE(a_.Skip(0).ok());
  EXPECT_EQ(a_.Number("V01"), 1);
  ::close(ready[0]);
  ::close(ready[1]);
}

// Two pipes give a two-way handshake. The child appends key "  9B " and waits. The parent finds
// that row through its already open index and appends "  10B". The child, still open, must then
// find that row in turn.
TEST_F(DbfLockTest, AnotherProcessShouldSeekRowsAppendedHereWithoutReopening) {
  int to_child[2], to_parent[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(to_parent), 0);
  const pid_t child = Fork([&] {
    DbfTable t;
    if (!Open(&t).ok()) return 2;
    if (!t.AddRec(0, {{"EMPRESA", 9}, {"APARTADO", "B "}, {"V01", 9}}).ok()) return 3;
    if (!t.UnlockAll().ok()) return 4;
    char byte = 'x';
    // The child signals that its row is written, then blocks until the parent has appended its own
    // row.
    if (::write(to_parent[1], &byte, 1) != 1 || ::read(to_child[0], &byte, 1) != 1) return 5;
    bool found = false;
    // Str(10, 3) + "B " gives " 10B ".
    if (!t.Seek(" 10B ", &found).ok() || !found) return 6;
    return t.Number("V01") == 10 ? 0 : 7;
  });
  char byte = 0;
  ASSERT_EQ(::read(to_parent[0], &byte, 1), 1);
  bool found = false;
  ASSERT_TRUE(b_.Seek("  9B ", &found).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(b_.Number("V01"), 9);
  ASSERT_TRUE(b_.AddRec(0, {{"EMPRESA", 10}, {"APARTADO", "B "}, {"V01", 10}}).ok());
  ASSERT_TRUE(b_.UnlockAll().ok());
  ASSERT_EQ(::write(to_child[1], &byte, 1), 1);
  EXPECT_EQ(ExitCodeOf(child), 0);
  for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) ::close(fd);
}

// The child holds the table lock until 0.8 s after the parent says go. The parent's AddRec(0) must
// wait that long instead of failing. It then gets record 3 and keeps the new row locked.
TEST_F(DbfLockTest, AnAppendShouldWaitWithoutLimitForAnotherProcessTableLock) {
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = Fork([&] {
    DbfTable t;
    if (!Open(&t).ok() || !t.LockTable(0).ok()) return 2;
    char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) return 3;
    ::usleep(800 * 1000);
    return t.UnlockAll().ok() ? 0 : 4;
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  // The clock starts before `go` is written, so the child's whole pause falls inside the measured
  // interval.
  const auto start = Clock::now();  // before the child starts its pause
  ASSERT_EQ(::write(go[1], &byte, 1), 1);
  ASSERT_TRUE(a_.AddRec(0, {{"EMPRESA", 5}, {"APARTADO", "B "}}).ok());
  EXPECT_GE(SecondsSince(start), 0.7);
  EXPECT_EQ(a_.RecNo(), 3u);
  EXPECT_TRUE(a_.IsLocked());
  EXPECT_EQ(ExitCodeOf(child), 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// While the child lives, the parent's one-second attempt is refused. After SIGKILL, which runs no
// cleanup in the child, the same call succeeds. The lock therefore ends with the process itself.
TEST_F(DbfLockTest, LocksShouldGoAwayWhenAProcessDies) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = Fork([&] {
    DbfTable t;
    if (!Open(&t).ok() || !t.GoTo(2).ok() || !t.RecLock(0).ok()) return 2;
    char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) return 3;
    ::pause();  // killed while holding the lock
    return 4;
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_TRUE(a_.GoTo(2).ok());
  EXPECT_TRUE(a_.RecLock(1).IsLocked());
  ::kill(child, SIGKILL);
  // Reaping the child ensures it is gone before the retry. Its exit code is not checked because it
  // was killed on purpose.
  ExitCodeOf(child);
  EXPECT_TRUE(a_.RecLock(1).ok());
  ::close(ready[0]);
  ::close(ready[1]);
}

// Claims are numbered locks kept apart from row and table locks. Claiming a number you already
// hold succeeds again. UnlockAll leaves claims in place, and only ReleaseClaim frees one. Numbers
// above kDbfMaxClaim are refused as invalid arguments.
TEST_F(DbfLockTest, AClaimShouldBeHeldByOneTableOutsideTheRowAndTableLocks) {
  bool acquired = false;
  ASSERT_TRUE(a_.TryClaim(5, &acquired).ok());
  ASSERT_TRUE(acquired);
  ASSERT_TRUE(a_.TryClaim(5, &acquired).ok());
  EXPECT_TRUE(acquired) << "claiming again what it holds";
  ASSERT_TRUE(b_.TryClaim(5, &acquired).ok());
  EXPECT_FALSE(acquired);
  ASSERT_TRUE(b_.TryClaim(6, &acquired).ok());
  EXPECT_TRUE(acquired) << "another number is another claim";
  // Neither the table lock nor unlocking touches a claim.
  ASSERT_TRUE(b_.LockTable(1).ok());
  ASSERT_TRUE(b_.UnlockAll().ok());
  ASSERT_TRUE(a_.UnlockAll().ok());
  ASSERT_TRUE(b_.TryClaim(5, &acquired).ok());
  EXPECT_FALSE(acquired);
  ASSERT_TRUE(a_.ReleaseClaim(5).ok());
  ASSERT_TRUE(b_.TryClaim(5, &acquired).ok());
  EXPECT_TRUE(acquired);
  EXPECT_TRUE(a_.TryClaim(kDbfMaxClaim + 1, &acquired).IsInvalidArgument());
}

// Same pattern as the record-lock case: a claim held by a process killed with SIGKILL becomes free
// once the process is reaped.
TEST_F(DbfLockTest, AClaimShouldGoAwayWhenItsProcessDies) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = Fork([&] {
    DbfTable t;
    bool claimed = false;
    if (!Open(&t).ok() || !t.TryClaim(7, &claimed).ok() || !claimed) return 2;
    char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) return 3;
    ::pause();  // killed while holding the claim
    return 4;
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  bool acquired = true;
  ASSERT_TRUE(a_.TryClaim(7, &acquired).ok());
  EXPECT_FALSE(acquired);
  ::kill(child, SIGKILL);
  ExitCodeOf(child);
  ASSERT_TRUE(a_.TryClaim(7, &acquired).ok());
  EXPECT_TRUE(acquired);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace talvera
