#include "store/locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shell/db.h"
#include "store/sections.h"
#include "support/installation.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::AddCompany;
using testing::Installation;
using testing::Workstation;

std::string Mark(RunContext& ctx, int number) {
  EXPECT_TRUE(LocateCompany(Db(ctx, number)));
  return std::string(ctx.db.EMPRE.Text("CARACTER"));
}

class LocksTest : public ::testing::Test {
 protected:
  LocksTest() : a_(inst_), b_(inst_) {
    AddCompany(a_.ctx(), 5, "CINCO S.A.");
    AddCompany(a_.ctx(), 6, "SEIS S.A.");
  }
  Installation inst_;
  Workstation a_, b_;  // two workstations on one installation
};

TEST_F(LocksTest, ShouldReserveACompanyForOneWorkstationUntilItLeaves) {
  ASSERT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kReserved);
  EXPECT_EQ(a_.ctx().db.EMPRE.Text("NOMBRE").substr(0, 10), "CINCO S.A.");
  EXPECT_EQ(Mark(b_.ctx(), 5), "R ");  // written at once
  EXPECT_EQ(ReserveCompany(Db(b_.ctx(), 5)), Reservation::kInUse);
  EXPECT_EQ(ReserveCompany(Db(b_.ctx(), 6)), Reservation::kReserved);  // other companies are free
  EXPECT_EQ(ReserveCompany(Db(b_.ctx(), 8)), Reservation::kNotFound);
  EXPECT_TRUE(b_.ctx().db.EMPRE.Eof());

  a_.ctx().g.MNUMERO = 5;
  ReleaseCompany(Db(a_.ctx()));
  EXPECT_EQ(Mark(b_.ctx(), 5), "  ");
  EXPECT_EQ(ReserveCompany(Db(b_.ctx(), 5)), Reservation::kReserved);
}

TEST_F(LocksTest, ShouldRefuseWhileAnotherWorkstationHoldsTheRowLock) {
  ASSERT_TRUE(LocateCompany(Db(b_.ctx(), 5)));
  ASSERT_TRUE(b_.ctx().db.EMPRE.RecLock(0).ok());  // not marked, only locked
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kInUse);
  ASSERT_TRUE(b_.ctx().db.EMPRE.UnlockAll().ok());
  EXPECT_EQ(Mark(a_.ctx(), 5), "  ");  // the refused attempt changed nothing
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kReserved);
}

TEST_F(LocksTest, ShouldTellACompanyLeftMarkedByAnInterruptedRunAndLetItBeTakenOver) {
  {
    Workstation crashed(inst_);
    ASSERT_EQ(ReserveCompany(Db(crashed.ctx(), 5)), Reservation::kReserved);
  }  // its tables are closed without leaving the company, as when the process dies
  const std::string before = testing::ReadBytes(inst_.File("SOCEMPRE.DBF"));
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kAbandoned);
  EXPECT_EQ(testing::ReadBytes(inst_.File("SOCEMPRE.DBF")), before) << "not reserved";
  // The refusal releases the lock and the claim it took.
  ASSERT_TRUE(LocateCompany(Db(b_.ctx(), 5)));
  bool acquired = false;
  ASSERT_TRUE(b_.ctx().db.EMPRE.TryRecLock(&acquired).ok());
  EXPECT_TRUE(acquired);
  ASSERT_TRUE(b_.ctx().db.EMPRE.UnlockAll().ok());

  // Taken over by one workstation: the other is refused as by any holder.
  ASSERT_EQ(TakeOverCompany(Db(b_.ctx(), 5)), Reservation::kReserved);
  EXPECT_EQ(Mark(a_.ctx(), 5), "R ");
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kInUse);
  EXPECT_EQ(TakeOverCompany(Db(a_.ctx(), 5)), Reservation::kInUse);
  b_.ctx().g.MNUMERO = 5;
  ReleaseCompany(Db(b_.ctx()));
  EXPECT_EQ(Mark(a_.ctx(), 5), "  ");
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kReserved);
}

TEST_F(LocksTest, TheClaimShouldKeepACompanyReservedWhateverHappensToTheRowLock) {
  ASSERT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kReserved);
  // The holder's row lock goes (the table unlocked by some later save), the
  // claim stays: the workstation is still running.
  ASSERT_TRUE(a_.ctx().db.EMPRE.UnlockAll().ok());
  EXPECT_EQ(ReserveCompany(Db(b_.ctx(), 5)), Reservation::kInUse);
  EXPECT_EQ(TakeOverCompany(Db(b_.ctx(), 5)), Reservation::kInUse);
  // A company not marked but claimed elsewhere is refused too.
  ASSERT_TRUE(LocateCompany(Db(b_.ctx(), 6)));
  bool claimed = false;
  ASSERT_TRUE(b_.ctx().db.EMPRE.TryClaim(6, &claimed).ok());
  ASSERT_TRUE(claimed);
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 6)), Reservation::kInUse);
  EXPECT_EQ(Mark(a_.ctx(), 6), "  ");
  ReleaseClaim(Db(b_.ctx(), 6));
  EXPECT_EQ(ReserveCompany(Db(a_.ctx(), 6)), Reservation::kReserved);
}

// True when workstation `ws` could take the allocation semaphore now.
bool SemaphoreFree(Workstation& ws) {
  DbfTable& t = ws.ctx().db.TEXTO;
  EXPECT_TRUE(t.GoTo(1).ok());
  bool acquired = false;
  EXPECT_TRUE(t.TryRecLock(&acquired).ok());
  if (acquired) {
    EXPECT_TRUE(t.UnlockAll().ok());
  }
  return acquired;
}

TEST_F(LocksTest, ShouldLetOneWorkstationAtATimeHoldTheAllocationSemaphore) {
  EXPECT_TRUE(SemaphoreFree(b_));
  DbfTable& texts = a_.ctx().db.TEXTO;
  bool found = false;
  ASSERT_TRUE(texts.Seek("PE", &found).ok() && found);
  const uint32_t where = texts.RecNo();
  LockAllocation(Db(a_.ctx()));
  EXPECT_EQ(texts.RecNo(), where);  // the page texts keep their place
  EXPECT_FALSE(SemaphoreFree(b_));
  UnlockAllocation(Db(a_.ctx()));
  EXPECT_TRUE(SemaphoreFree(b_));
}

TEST_F(LocksTest, ShouldMakeASecondWorkstationWaitForTheSemaphore) {
  LockAllocation(Db(a_.ctx()));
  std::atomic<bool> taken{false};
  std::thread other([&] {
    LockAllocation(Db(b_.ctx()));  // waits without limit
    taken = true;
    UnlockAllocation(Db(b_.ctx()));
  });
  // Whatever the timing, b cannot hold the semaphore while a does.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(taken);
  UnlockAllocation(Db(a_.ctx()));
  other.join();
  EXPECT_TRUE(taken);
}

TEST_F(LocksTest, ShouldReleaseEveryLockWhenLeavingACompany) {
  ASSERT_EQ(ReserveCompany(Db(a_.ctx(), 5)), Reservation::kReserved);
  a_.ctx().g.MNUMERO = 5;
  LockAllocation(Db(a_.ctx()));
  ReleaseCompany(Db(a_.ctx()));
  EXPECT_TRUE(SemaphoreFree(b_));
  ASSERT_TRUE(LocateCompany(Db(b_.ctx(), 5)));
  bool acquired = false;
  ASSERT_TRUE(b_.ctx().db.EMPRE.TryRecLock(&acquired).ok());
  EXPECT_TRUE(acquired);
}

}  // namespace
}  // namespace talvera
