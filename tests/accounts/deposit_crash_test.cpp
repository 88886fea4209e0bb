// A workstation killed (SIGKILL) while it writes the deposit files through
// the real screens, its writes slowed as on a busy shared drive: afterwards
// DEPOSITO.XML and the two text exports are each a whole file, the previous
// one or the new one, never empty or cut short.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "menus/declaration_menu.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "store/locks.h"
#include "store/sections.h"
#include "support/company_rows.h"
#include "support/installation.h"
#include "support/print_stand_ins.h"
#include "support/slow_writes.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kCompany = 4;

class DepositCrashTest : public ::testing::Test {
 protected:
  DepositCrashTest() {
    TestCompany c{kCompany, "DELTA SA"};
    c.estado = c.cuenta = c.memoria = "- ";
    AddCompanies(inst_, {c});
    fs::create_directories(inst_.drive_dir() + "/D2_2016/004");
    std::ofstream(Deposit()) << "registry's own file";
  }

  std::string Deposit() const { return inst_.drive_dir() + "/D2_2016/004/DEPOSITO.XML"; }
  std::vector<std::string> Files() const {
    return {Deposit(), inst_.File("MEMORIAS/MEM16004.TXT"), inst_.File("CERTIFIC/CER16004.TXT")};
  }

  // The content of each file now ("" when it does not exist).
  std::vector<std::string> Contents() const {
    std::vector<std::string> out;
    for (const std::string& f : Files()) {
      std::string text;
      if (FileExists(f)) {
        EXPECT_TRUE(ReadFileToString(f, &text).ok()) << f;
      }
      out.push_back(text);
    }
    return out;
  }

  // Removes what a write killed under a temporary name left; true when
  // there was some (the kill landed while a file was being written).
  bool RemoveTemporaries() const {
    bool found = false;
    for (const std::string& f : Files()) {
      const std::string base = fs::path(f).filename().string();
      for (const fs::directory_entry& e : fs::directory_iterator(fs::path(f).parent_path())) {
        const std::string name = e.path().filename().string();
        if (name != base && name.rfind(base, 0) == 0) {
          found = true;
          fs::remove(e.path());
        }
      }
    }
    return found;
  }

  Installation inst_;
};

// Writes the three files through option 9 of the declaration menu ("S",
// continue, mark printed), the company's registry volume (which the
// document carries) one of two in turn starting with `variant`; `rounds`
// times, or for ever with 0.
int WriteDeposits(const Installation& inst, int variant, int rounds) {
  Workstation ws(inst);
  RunContext& ctx = ws.ctx();
  OutsideProgram editor(inst, ctx);
  ctx.g.MNUMERO = kCompany;
  // The company a killed workstation left marked is taken over.
  Reservation reserved = ReserveCompany(Db(ctx));
  if (reserved == Reservation::kAbandoned) reserved = TakeOverCompany(Db(ctx));
  if (reserved != Reservation::kReserved) return 2;
  ctx.g.MREGISLIS = ctx.db.EMPRE.RecNo();  // as the company prompt leaves it
  F_DATOSINI(ctx, kCompany);
  for (int n = 0; rounds == 0 || n < rounds; ++n) {
    const std::string tomo = (variant + n) % 2 == 0 ? "111" : "222";
    if (!LocateCompany(Db(ctx))) return 4;
    UpdateCompanyRow(Db(ctx), [&](DbfTable& t) { (void)t.SetField("TOMO", tomo); });
    if (ws.Run("9S{Enter}+", [](RunContext& c) { F_SOCENTRA(c); }) != Outcome::kKeysRanOut) {
      return 3;
    }
  }
  return 0;
}

TEST_F(DepositCrashTest, AKilledWriteLeavesEveryFileWhollyOldOrWhollyNew) {
  if (!CanSlowWrites()) GTEST_SKIP() << "strace is needed to slow the writes";
  // The two documents a round may leave, and the registry's own file.
  std::set<std::string> valid[3];
  const std::vector<std::string> before = Contents();
  for (size_t i = 0; i < before.size(); ++i) valid[i].insert(before[i]);
  for (int variant : {0, 1}) {
    ASSERT_EQ(WriteDeposits(inst_, variant, 1), 0);
    const std::vector<std::string> written = Contents();
    for (size_t i = 0; i < written.size(); ++i) valid[i].insert(written[i]);
  }
  ASSERT_EQ(valid[0].size(), 3u) << "the two variants differ";

  std::mt19937 random(20170630);
  int inside = 0;
  for (int round = 0; round < 12 || (inside < 6 && round < 200); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    SlowedChild child([this, round] { return WriteDeposits(inst_, round, 0); }, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 400));
    ASSERT_TRUE(child.Kill()) << "the child kept writing until killed";
    if (RemoveTemporaries()) ++inside;
    const std::vector<std::string> now = Contents();
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(valid[i].count(now[i]), 1u)
          << Files()[i] << " is neither the old nor a new file: " << now[i].size() << " bytes";
    }
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GE(inside, 6) << "kills landed inside the writing of a file";
}

}  // namespace
}  // namespace talvera::testing
