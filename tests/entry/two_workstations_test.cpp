// Two workstations as two processes: the real program runs twice, each in
// its own terminal, on one installation.  The company one of them has open
// is refused to the other until the first leaves its declaration menu; a
// company left by a workstation killed in its declaration menu is taken
// over, or freed by restoring the indexes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <string>

#include "support/company_rows.h"
#include "support/tmux_session.h"

namespace talvera::testing {
namespace {

const std::string kProgram = TALVERA_PROGRAM;
const std::string kCompanyLine = "Empresa    :   5 ABACO SA";
// "(+) Alta  ¡ RESERVADA !": the company prompt reached from the main menu
// carries the hint "(+) Alta ".
const std::string kReserved = "(+) Alta  \xc2\xa1 RESERVADA !";

// Starts the program in `tmux` and opens company 5 from the main menu,
// waiting until `expected` shows.
void OpenCompany(TmuxSession& tmux, const std::string& expected) {
  std::string pane;
  ASSERT_TRUE(tmux.WaitFor("Pulse cualquier tecla", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("x"));
  ASSERT_TRUE(tmux.WaitFor("OPCION", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("1"));
  ASSERT_TRUE(tmux.WaitFor("EMPRESA ?", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("5"));
  ASSERT_TRUE(tmux.SendKey("Enter"));
  ASSERT_TRUE(tmux.WaitFor(expected, TmuxSession::kDefaultWait, &pane)) << pane;
}

// From the company prompt: leaves it, and the program.
void Quit(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("MENU DE TALVERA-16")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("SEGURO")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("+"));
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) { return !tmux.Running(); }))
      << tmux.Capture();
}

TEST(TwoWorkstationsTest, TheCompanyOneHasOpenIsRefusedToTheOtherUntilItLeaves) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Installation inst;
  AddCompanies(inst, {{5, "ABACO SA"}});
  TmuxSession first, second;
  ASSERT_TRUE(first.Start(kProgram, 80, 25, inst.install_dir()));
  ASSERT_TRUE(second.Start(kProgram, 80, 25, inst.install_dir()));

  OpenCompany(first, "[1] Datos de Identificaci");
  EXPECT_EQ(first.Rows().at(1).substr(0, 4 + kCompanyLine.size()), "    " + kCompanyLine);
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "R ");

  OpenCompany(second, kReserved);
  EXPECT_EQ(second.Capture().find("Datos de Identificaci"), std::string::npos)
      << "refused: no declaration menu";

  ASSERT_TRUE(first.SendText("-"));
  ASSERT_TRUE(first.WaitFor("EMPRESA ?")) << first.Capture();
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "  ") << "released on leaving the menu";

  ASSERT_TRUE(second.SendText("5"));
  ASSERT_TRUE(second.SendKey("Enter"));
  std::string pane;
  ASSERT_TRUE(second.WaitFor("[1] Datos de Identificaci", TmuxSession::kDefaultWait, &pane))
      << pane;
  EXPECT_NE(pane.find(kCompanyLine), std::string::npos) << pane;
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "R ");

  ASSERT_TRUE(second.SendText("-"));
  ASSERT_TRUE(second.WaitFor("EMPRESA ?")) << second.Capture();
  Quit(second);
  Quit(first);
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "  ");
}

// The pid of the program a session runs (started with "exec").
pid_t ProgramPid(const TmuxSession& tmux) {
  return static_cast<pid_t>(std::stol(tmux.Format("#{pane_pid}")));
}

TEST(TwoWorkstationsTest, ACompanyLeftByAWorkstationKilledInItsMenuCanBeTakenOver) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Installation inst;
  AddCompanies(inst, {{5, "ABACO SA"}});
  TmuxSession first, second;
  ASSERT_TRUE(first.Start("exec " + kProgram, 80, 25, inst.install_dir()));
  OpenCompany(first, "[1] Datos de Identificaci");
  ASSERT_EQ(::kill(ProgramPid(first), SIGKILL), 0);
  ASSERT_TRUE(first.WaitUntil([&](const std::string&) { return !first.Running(); }));
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "R ") << "the mark stays behind";

  ASSERT_TRUE(second.Start(kProgram, 80, 25, inst.install_dir()));
  OpenCompany(second, "RESERVADA POR UN PUESTO QUE YA NO ESTA ACTIVO");
  ASSERT_TRUE(second.SendText("+"));
  std::string pane;
  ASSERT_TRUE(second.WaitFor("[1] Datos de Identificaci", TmuxSession::kDefaultWait, &pane))
      << pane;
  EXPECT_NE(pane.find(kCompanyLine), std::string::npos) << pane;
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "R ");
  ASSERT_TRUE(second.SendText("-"));
  ASSERT_TRUE(second.WaitFor("EMPRESA ?")) << second.Capture();
  Quit(second);
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "  ");
}

TEST(TwoWorkstationsTest, RestoringTheIndexesFreesACompanyLeftByAWorkstationKilledInItsMenu) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Installation inst;
  AddCompanies(inst, {{5, "ABACO SA"}});
  TmuxSession first, second;
  ASSERT_TRUE(first.Start("exec " + kProgram, 80, 25, inst.install_dir()));
  OpenCompany(first, "[1] Datos de Identificaci");
  ASSERT_EQ(::kill(ProgramPid(first), SIGKILL), 0);
  ASSERT_TRUE(first.WaitUntil([&](const std::string&) { return !first.Running(); }));
  ASSERT_EQ(CompanyField(inst, 5, "CARACTER"), "R ");

  // Main menu "3", "[1] Restaurar Indices", "+".
  ASSERT_TRUE(second.Start(kProgram, 80, 25, inst.install_dir()));
  std::string pane;
  ASSERT_TRUE(second.WaitFor("Pulse cualquier tecla", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(second.SendText("x"));
  ASSERT_TRUE(second.WaitFor("OPCION")) << second.Capture();
  ASSERT_TRUE(second.SendText("3"));
  ASSERT_TRUE(second.WaitFor("[1] Restaurar Indices")) << second.Capture();
  ASSERT_TRUE(second.SendText("1"));
  ASSERT_TRUE(second.WaitFor("CONTINUAR")) << second.Capture();
  ASSERT_TRUE(second.SendText("+"));
  ASSERT_TRUE(second.WaitFor("MANTENIMIENTO DE FICHEROS")) << second.Capture();
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "  ");
  ASSERT_TRUE(second.SendText("-"));
  ASSERT_TRUE(second.WaitFor("MENU DE TALVERA-16")) << second.Capture();
  ASSERT_TRUE(second.SendText("1"));
  ASSERT_TRUE(second.WaitFor("EMPRESA ?")) << second.Capture();
  ASSERT_TRUE(second.SendText("5"));
  ASSERT_TRUE(second.SendKey("Enter"));
  ASSERT_TRUE(second.WaitFor("[1] Datos de Identificaci", TmuxSession::kDefaultWait, &pane))
      << pane;
  ASSERT_TRUE(second.SendText("-"));
  ASSERT_TRUE(second.WaitFor("EMPRESA ?")) << second.Capture();
  Quit(second);
}

}  // namespace
}  // namespace talvera::testing
