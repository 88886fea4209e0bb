// Workstations killed (SIGKILL) at any moment of a save made through the
// real screens, their writes slowed as on a busy shared drive: afterwards
// every section is entirely as it was or entirely as saved, a declaration
// is never left finished over changed rows, a new company is there whole or
// not at all, and the journal of a workstation that died never undoes a
// later save.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "entry/balance.h"
#include "entry/identification.h"
#include "entry/profit_loss.h"
#include "menus/main_menu.h"
#include "platform/dbf_format.h"
#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/locks.h"
#include "support/child_process.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/identification_keys.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/slow_writes.h"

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
  // The tables in place (their templates moved) before any round: a child
  // killed before its first opening must not leave the table missing.
  { Workstation first(inst); }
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
      const Status opened = datos.Open(inst.File("SOCDATOS.DBF"), DbfOpenMode::kShared);
      ASSERT_TRUE(opened.ok()) << opened.ToString();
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

// How long each call that changes a file takes in the slowed children.
constexpr int kSlowWriteUs = 20000;

// ---- Profit and loss: "B " and "PE" in one save ------------------------------------

// Saves the profit and loss account again and again through its screen,
// each save with `stamp` (counting up from `first`) as the first line of
// both years, so the result of the year written into "B " rows 2 and 4
// and the distribution's "result" in "PE" change together.
int SaveAccountsForever(const Installation& inst, double first) {
  Workstation ws(inst);
  RunContext& ctx = ws.ctx();
  for (double stamp = first;; ++stamp) {
    ctx.g.MNUMERO = kCompany;
    F_DATOSINI(ctx, kCompany);
    ctx.decl.A_RESU1[1] = ctx.decl.A_RESU2[1] = stamp;
    const Outcome out = ws.Run("+{PgDn}{Enter}" + AcceptPages(6), [](RunContext& c) { ENTRAPER(c); });
    if (out != Outcome::kReturned) return 1;
  }
}

TEST(CrashSafeSaves, AProfitAndLossSaveKilledAtAnyMomentLeavesBothSectionsOfOneSave) {
  if (!CanSlowWrites()) GTEST_SKIP() << "strace is needed to slow the writes";
  Installation inst;
  AddCompanies(inst, {{kCompany, "SIETE S.L."}});
  {
    Workstation ws(inst);
    for (int row = 1; row <= 4; ++row) AddDatosRow(ws.ctx(), kCompany, "B ", {{1, 5}});
    AddDatosRow(ws.ctx(), kCompany, "PE", {});
    AddDatosRow(ws.ctx(), kCompany, "PE", {});
  }
  std::mt19937 random(20160630);
  int inside = 0, saved = 0;
  double last = 0;
  for (int round = 0; round < 12 || (inside < 6 && round < 200); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      SlowedChild child([&inst, round] { return SaveAccountsForever(inst, round * 1000.0 + 1); },
                        kSlowWriteUs);
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 900));
      ASSERT_TRUE(child.Kill()) << "the child kept saving until killed";
    }
    // The kill landed inside a commit when its journal is left.
    if (JournalPresent(inst)) ++inside;
    {
      DbfTable datos;  // the next opening rolls it forward
      ASSERT_TRUE(datos.Open(inst.File("SOCDATOS.DBF"), DbfOpenMode::kShared).ok());
    }
    const std::vector<DatosRow> b = DatosRows(inst, kCompany, "B ");
    const std::vector<DatosRow> pe = DatosRows(inst, kCompany, "PE");
    ASSERT_EQ(b.size(), 4u);
    ASSERT_EQ(pe.size(), 2u);
    // The result of the year is in "B " value 10 of rows 2 and 4 and in the
    // distribution ("PE" value 51) of each year: one save wrote them all.
    EXPECT_EQ(b[1].value(10), pe[0].value(51));
    EXPECT_EQ(b[3].value(10), pe[1].value(51));
    EXPECT_EQ(pe[0].value(1), pe[1].value(1));
    EXPECT_GE(pe[0].value(1), last) << "an older save came back";
    if (pe[0].value(1) != last) ++saved;
    last = pe[0].value(1);
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GE(inside, 6) << "kills landed inside a commit";
  EXPECT_GT(saved, 6) << "the children saved";
}

// ---- A new company: one whole row ---------------------------------------------------

// The records the file holds beyond those its header counts: a kill that
// landed inside an append (the record written, the count not yet).
uint32_t RecordsBeyondTheCount(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok());
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint32_t count = LoadLe32(b + kDbfCountOffset);
  const uint32_t header = LoadLe16(b + kDbfHeaderLengthOffset);
  const uint32_t record = LoadLe16(b + kDbfRecordLengthOffset);
  const uint32_t held = static_cast<uint32_t>((bytes.size() - header) / record);
  return held > count ? held - count : 0;
}

// Creates companies one after another through identification page 1 and
// "Alta Número" ("+": the next number), leaving each one.
int CreateCompaniesForever(const Installation& inst) {
  Workstation ws(inst);
  RunContext& ctx = ws.ctx();
  NewCompanyPage1 page;
  page.name = "NUEVA SL";
  page.nif = "B99999999";
  for (;;) {
    ctx.g.MNUMERO = 999;
    bool created = false;
    ws.Run(Page1Keys(page) + "+", [&created](RunContext& c) { created = F_DATOS1(c); });
    if (!created) return 1;
    ReleaseCompany(Db(ctx));
  }
}

TEST(CrashSafeSaves, ACompanyCreationKilledAtAnyMomentLeavesNoRowOrAWholeOne) {
  if (!CanSlowWrites()) GTEST_SKIP() << "strace is needed to slow the writes";
  Installation inst;
  AddCompanies(inst, {{1, "UNO SL"}});
  std::mt19937 random(20161001);
  int inside = 0;
  for (int round = 0; round < 12 || (inside < 4 && round < 200); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      SlowedChild child([&inst] { return CreateCompaniesForever(inst); }, kSlowWriteUs);
      std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 600));
      ASSERT_TRUE(child.Kill()) << "the child kept creating until killed";
    }
    if (RecordsBeyondTheCount(inst.File("SOCEMPRE.DBF")) > 0) ++inside;
    // Every row, the one an unfinished append left included, is a whole
    // company: numbered, named and with its NIF.
    DbfTable t;
    ASSERT_TRUE(t.Open(inst.File("SOCEMPRE.DBF"), DbfOpenMode::kShared).ok());
    for (uint32_t r = 1; r <= t.RecCount(); ++r) {
      ASSERT_TRUE(t.GoTo(r).ok());
      EXPECT_EQ(t.Number("NUMERO"), r) << "record " << r;
      if (r == 1) continue;
      EXPECT_EQ(t.Text("NOMBRE").substr(0, 9), "NUEVA SL ") << "record " << r;
      EXPECT_EQ(t.Text("NIF"), "B99999999 ") << "record " << r;
    }
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GE(inside, 4) << "kills landed inside the append of a company";
}

// ---- A dead workstation's journal never undoes a later save -------------------------

// Workstation A saves company 7's balance and dies once the journal of the
// save is whole, before its rows are applied.  Workstation B, running all
// along, takes the company over, is shown A's figures, types its own and
// saves; then the program starts again: B's figures stay.
TEST(CrashSafeSaves, ALaterSaveIsNeverUndoneByTheJournalOfAWorkstationThatDied) {
  Installation inst;
  AddCompanies(inst, {{kCompany, "SIETE S.L."}});
  Driver b;
  UseInstallation(b, inst);
  b.Type("x");
  ASSERT_EQ(b.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);

  const int code = RunInChild(
      [&inst] {
        Driver a;
        UseInstallation(a, inst);
        a.Type("x");
        if (a.Run([](RunContext& c) { StartUp(c); }) != Outcome::kReturned) return 1;
        a.ctx().db.dbf.journal_written = [] { ::_exit(7); };
        // Company 7, balance sheet, 111 as line 1 of this year, saved.
        a.Run("17{Enter}2+111{PgDn}{Enter}" + AcceptPages(6), [](RunContext& c) { MainMenu(c); });
        return 2;
      },
      60);
  ASSERT_EQ(code, 7) << "A died with the journal of its save whole";
  ASSERT_TRUE(JournalPresent(inst));

  std::string shown, offer;
  b.Type("17{Enter}");
  b.keys().Call([&] { offer = b.Text(23, 4, 45); });
  b.Type("+2");  // taken over; the balance sheet
  b.keys().Call([&] { shown = b.Text(8, 49, 13); });
  b.Type("+222{PgDn}{Enter}" + AcceptPages(6) + "-");
  ASSERT_EQ(b.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut) << b.Dump();
  EXPECT_EQ(offer, "RESERVADA POR UN PUESTO QUE YA NO ESTA ACTIVO");
  EXPECT_EQ(shown, "       111.00") << "A's save was finished before B read the company";
  EXPECT_FALSE(JournalPresent(inst));

  // The next start of the program.
  Workstation c(inst);
  const std::vector<DatosRow> rows = DatosRows(inst, kCompany, "B ");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].value(1), 222) << "B's save stays";
}

}  // namespace
}  // namespace talvera::testing
