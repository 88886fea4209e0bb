// Workstations killed (SIGKILL) at any moment of a save made through the
// real screens: afterwards every section is entirely as it was or entirely
// as saved, and a declaration is never left finished over changed rows.
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "entry/balance.h"
#include "platform/dbf_table.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "support/child_process.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kCompany = 7;

// True while a journal of a save is beside the tables.
bool JournalPresent(const Installation& inst) {
  for (const fs::directory_entry& e : fs::directory_iterator(inst.install_dir())) {
    if (e.path().extension() == ".JNL") return true;
  }
  return false;
}

// A workstation that saves the balance sheet again and again through its
// screen, each save putting `stamp` (counting up from `first`) into lines
// 1 to 8 of both sides and both years.
int SaveBalancesForever(const Installation& inst, double first) {
  Workstation ws(inst);
  RunContext& ctx = ws.ctx();
  for (double stamp = first;; ++stamp) {
    ctx.g.MNUMERO = kCompany;
    F_DATOSINI(ctx, kCompany);
    Declaration& d = ctx.decl;
    for (int n = 1; n <= 8; ++n) {
      d.A_ACTI1[n] = d.A_ACTI2[n] = d.A_PASI1[n] = d.A_PASI2[n] = stamp;
    }
    // Page 1 edited (so the pages are saved), the six others accepted.
    const Outcome out = ws.Run("+{PgDn}{Enter}" + AcceptPages(6), [](RunContext& c) { ENTRABAL(c); });
    if (out != Outcome::kReturned) return 1;
  }
}

TEST(CrashSafeSaves, ABalanceSaveKilledAtAnyMomentLeavesTheSectionWhollyOldOrWhollyNew) {
  Installation inst;
  TestCompany company{kCompany, "SIETE S.L."};
  company.estado = "+ ";
  company.cuenta = "+ ";
  company.memoria = "+ ";
  AddCompanies(inst, {company});
  std::mt19937 random(20161231);
  int saved_rounds = 0, journal_rounds = 0;
  double last_stamp = 0;
  // At least 40 rounds, and more until enough children died with a journal
  // left to roll forward (how often a kill lands inside that short window
  // depends on the machine's load).
  for (int round = 0; round < 40 || (journal_rounds <= 5 && round < 400); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = StartChild([&inst, round] { return SaveBalancesForever(inst, round * 100000.0 + 1); });
    if (round % 2 == 0) {
      // At a random moment.
      std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 60000));
    } else {
      // Right after a journal appears: the rows are in it, not yet all in
      // the table.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!JournalPresent(inst) && std::chrono::steady_clock::now() < until) {
      }
    }
    kill(child, SIGKILL);
    ASSERT_EQ(WaitForChild(child, 20), kChildDidNotEnd) << "the child kept saving until killed";
    journal_rounds += JournalPresent(inst) ? 1 : 0;

    {
      // The next workstation that opens SOCDATOS rolls a dead save's
      // journal forward.
      DbfTable datos;
      ASSERT_TRUE(datos.Open(inst.File("SOCDATOS.DBF"), DbfOpenMode::kShared).ok());
    }
    EXPECT_FALSE(JournalPresent(inst)) << "rolled forward and removed";
    const std::vector<DatosRow> rows = DatosRows(inst, kCompany, "B ");
    ASSERT_TRUE(rows.empty() || rows.size() == 4u) << rows.size() << " rows";
    if (rows.empty()) {
      EXPECT_EQ(last_stamp, 0) << "a whole save was lost";
      continue;
    }
    const double stamp = rows[0].value(1);
    for (size_t r = 0; r < rows.size(); ++r) {
      for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(rows[r].value(n), stamp) << "row " << r + 1 << ", value " << n;
      }
    }
    EXPECT_GE(stamp, last_stamp) << "an older save came back";
    if (stamp != last_stamp) ++saved_rounds;
    last_stamp = stamp;
    EXPECT_EQ(CompanyField(inst, kCompany, "ESTADO"), "  ") << "finished over changed rows";
    EXPECT_EQ(CompanyField(inst, kCompany, "CUENTA"), "  ");
    EXPECT_EQ(CompanyField(inst, kCompany, "MEMORIA"), "  ");
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GT(saved_rounds, 10) << "the children saved";
  EXPECT_GT(journal_rounds, 5) << "some were killed with a journal to roll forward";
}

}  // namespace
}  // namespace talvera::testing
