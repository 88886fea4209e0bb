// A save the drive refuses (the file may not grow: a full disk, a size
// limit): the error window names the table by its own name, says what is
// wrong in Spanish, offers no retry that could not succeed without a change
// made outside, and waits with no lock of the save held; giving up puts the
// user back in the pages, with nothing of the save written.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "entry/balance.h"
#include "platform/dbf_table.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "support/child_process.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/temp_dir.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

TEST(FailedSave, TheWindowNamesTheTableSaysWhatIsWrongAndGivingUpWritesNothing) {
  Installation inst;
  {
    Workstation ws(inst);
    OpenCompany(ws, 7, "SIETE S.L.");
    for (int row = 1; row <= 4; ++row) AddDatosRow(ws.ctx(), 7, "B ", {{1, 10.0 * row}});
  }
  const std::string before = ReadBytes(inst.File("SOCDATOS.DBF"));
  const std::string report = inst.drive_dir() + "/window.txt";
  const int code = RunInChild(
      [&] {
        Workstation ws(inst);
        RunContext& ctx = ws.ctx();
        ctx.g.MNUMERO = 7;
        F_DATOSINI(ctx, 7);
        // Files may grow no further than the company row: the journal of
        // the save (a few thousand bytes) is refused by the system.
        const DbfLayout& empre = ctx.db.EMPRE.layout();
        rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = empre.header_length + 2 * empre.record_length;
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string window;
        ws.Type("+111{PgDn}{Enter}" + AcceptPages(6));
        ws.keys().Call([&] { window = ws.Dump(); });
        ws.Type("A");  // given up: page 1 again, with the edit
        std::string again;
        ws.keys().Call([&] { again = ws.Text(8, 49, 13); });
        ws.Type("-");
        const Outcome outcome = ws.Run([](RunContext& c) { ENTRABAL(c); });
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::ofstream(report) << window << "\n" << again << "\n";
        return outcome == Outcome::kReturned ? 0 : 1;
      },
      30);
  ASSERT_EQ(code, 0);
  std::string shown;
  ASSERT_TRUE(ReadFileToString(report, &shown).ok());
  EXPECT_NE(shown.find("ERROR DE FICHERO"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Fichero : SOCDATOS.DBF "), std::string::npos) << "the table, not its journal";
  EXPECT_NE(shown.find("Problema: Fichero demasiado grande"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[A] Abandonar / [S] Salir del programa"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Reintentar"), std::string::npos) << "no retry that cannot succeed";
  EXPECT_EQ(shown.find("File too large"), std::string::npos) << "no system text in English";
  EXPECT_NE(shown.find("       111.00"), std::string::npos) << "back in the pages with the edit";
  EXPECT_EQ(ReadBytes(inst.File("SOCDATOS.DBF")), before) << "nothing of the save written";
  for (const fs::directory_entry& e : fs::directory_iterator(inst.install_dir())) {
    EXPECT_EQ(e.path().string().find(".JNL"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace talvera::testing
