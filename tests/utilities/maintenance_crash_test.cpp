// "Eliminar una Declaración" killed (SIGKILL) at any moment through the real
// menus, its writes slowed as on a busy shared drive: afterwards the
// declaration is either all there (its company row and every row of its
// sections) or all deleted, never a mix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "menus/main_menu.h"
#include "platform/dbf_table.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/installation.h"
#include "support/slow_writes.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

bool JournalPresent(const Installation& inst) {
  for (const fs::directory_entry& e : fs::directory_iterator(inst.install_dir())) {
    if (e.path().extension() == ".JNL") return true;
  }
  return false;
}

// The deletion flags of every row of `company` in a table file, record
// order (NUMERO for SOCEMPRE, EMPRESA for the others).
std::vector<bool> DeletedFlags(const Installation& inst, const std::string& file, int company) {
  std::vector<bool> flags;
  DbfTable t;
  EXPECT_TRUE(t.Open(inst.File(file), DbfOpenMode::kReadOnly).ok());
  const int field = t.FieldNumber(file == "SOCEMPRE.DBF" ? "NUMERO" : "EMPRESA");
  for (uint32_t r = 1; r <= t.RecCount(); ++r) {
    EXPECT_TRUE(t.GoTo(r).ok());
    if (t.Number(field) == company) flags.push_back(t.Deleted());
  }
  return flags;
}

// Main menu "3", "2": deletes the declaration of `company`.
int DeleteDeclaration(const Installation& inst, int company) {
  Driver d;
  UseInstallation(d, inst);
  d.Type("x");
  if (d.Run([](RunContext& c) { StartUp(c); }) != Outcome::kReturned) return 1;
  d.Run("32" + std::to_string(company) + "{Enter}+", [](RunContext& c) { MainMenu(c); });
  return 0;
}

TEST(MaintenanceCrashTest, ADeletionKilledAtAnyMomentLeavesTheDeclarationWholeOrWhollyDeleted) {
  if (!CanSlowWrites()) GTEST_SKIP() << "strace is needed to slow the writes";
  Installation inst;
  std::mt19937 random(20170101);
  int inside = 0, deleted = 0;
  for (int round = 0; round < 12 || (inside < 5 && round < 150); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int company = 10 + round;
    {
      Workstation ws(inst);
      AddCompany(ws.ctx(), company, "BORRABLE SL");
      for (int row = 1; row <= 4; ++row) AddDatosRow(ws.ctx(), company, "B ", {{1, 10.0 * row}});
      AddDatosRow(ws.ctx(), company, "PE", {{1, 5}});
      for (const char* code : {"I2", "I3", "I4"}) AddCaracRow(ws.ctx(), company, code, "TEXTO");
    }
    {
      SlowedChild child([&inst, company] { return DeleteDeclaration(inst, company); }, 20000);
      std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 500));
      child.Kill();
    }
    if (JournalPresent(inst)) ++inside;
    { Workstation next(inst); }  // the next start rolls a dead save forward
    EXPECT_FALSE(JournalPresent(inst));
    const std::vector<bool> row = DeletedFlags(inst, "SOCEMPRE.DBF", company);
    ASSERT_EQ(row.size(), 1u);
    const std::vector<bool> carac = DeletedFlags(inst, "SOCCARAC.DBF", company);
    const std::vector<bool> datos = DeletedFlags(inst, "SOCDATOS.DBF", company);
    EXPECT_EQ(carac, std::vector<bool>(3, row[0])) << (row[0] ? "deleted" : "kept");
    EXPECT_EQ(datos, std::vector<bool>(5, row[0])) << (row[0] ? "deleted" : "kept");
    deleted += row[0] ? 1 : 0;
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GE(inside, 5) << "kills landed inside the deletion's commit";
  EXPECT_GT(deleted, 0);
}

}  // namespace
}  // namespace talvera::testing
