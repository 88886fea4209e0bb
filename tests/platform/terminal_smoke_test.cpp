// The real program in a real terminal: TALVERA_PROGRAM runs from a fresh
// installation in a tmux pane of 80 x 25, keys are typed into it and the
// pane is read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal.h"
#include "support/company_rows.h"
#include "support/tmux_session.h"

namespace talvera {
namespace {

using testing::Installation;
using testing::TmuxSession;

const std::string kProgram = TALVERA_PROGRAM;
const std::string kPrompt = "prompt> ";       // a captured pane drops the trailing space
const std::string kShade = "\xe2\x96\x91";    // ░
const std::string kTopLeft = "\xe2\x95\x94";  // ╔

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// "╔══...══╗", "╚══...══╝": the top and bottom lines of the main frame.
const std::string kFrameTop = kTopLeft + Repeat("\xe2\x95\x90", 78) + "\xe2\x95\x97";
const std::string kFrameBottom = "\xe2\x95\x9a" + Repeat("\xe2\x95\x90", 78) + "\xe2\x95\x9d";
const std::string kSide = "\xe2\x95\x91";  // ║
const std::string kPressAnyKey = "Pulse cualquier tecla para continuar . . .";
// "Salida de TALVERA-16. Gracias por su utilización"
const std::string kFarewell = "Salida de TALVERA-16. Gracias por su utilizaci\xc3\xb3n";

// A row of the main frame: the sides and `inside` (78 columns) between them.
std::string FrameRow(const std::string& inside) { return kSide + inside + kSide; }

class TerminalSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    dir_ = inst_.install_dir();
  }

  // Starts an interactive shell with a known prompt and waits for it.
  void StartShell(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.Start("env -u ENV PS1='" + kPrompt + "' /bin/sh -i", 80, 25, dir_));
    ASSERT_TRUE(tmux.WaitFor("prompt>")) << tmux.Capture();
  }

  // Types a command line into the shell.
  void Command(TmuxSession& tmux, const std::string& line) {
    ASSERT_TRUE(tmux.SendText(line));
    ASSERT_TRUE(tmux.SendKey("Enter"));
  }

  // Passes the title screen's first key and waits for the main menu.
  void ToMainMenu(TmuxSession& tmux) {
    std::string pane;
    ASSERT_TRUE(tmux.WaitFor(kPressAnyKey, TmuxSession::kDefaultWait, &pane)) << pane;
    ASSERT_TRUE(tmux.SendText("x"));
    ASSERT_TRUE(tmux.WaitFor("OPCION", TmuxSession::kDefaultWait, &pane)) << pane;
  }

  // "-" at the main menu and "+" at "¿ SEGURO ?": the program ends.
  void ExitProgram(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.SendText("-"));
    ASSERT_TRUE(tmux.WaitFor("SEGURO")) << tmux.Capture();
    ASSERT_TRUE(tmux.SendText("+"));
  }

  // The shell prompt is back after the program, the terminal mode is the one
  // saved in before.txt, and nothing of the program's screen is left.
  void ExpectShellBackUnchanged(TmuxSession& tmux) {
    // S''AME prints SAME: the typed line itself does not match.
    Command(tmux, "echo rc=$?; stty -g | cmp -s - before.txt && echo S''AME");
    std::string pane;
    EXPECT_TRUE(tmux.WaitFor("\nSAME", TmuxSession::kDefaultWait, &pane))
        << "terminal mode not restored:\n"
        << pane;
    EXPECT_EQ(pane.find(kShade), std::string::npos) << pane;
    EXPECT_EQ(pane.find(kTopLeft), std::string::npos) << pane;
    EXPECT_EQ(pane.find("OPCION"), std::string::npos) << pane;
    EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag}"), "0 1")
        << "main screen back, cursor shown";
  }

  Installation inst_;
  std::string dir_;
};

TEST_F(TerminalSmokeTest, ShouldShowTheTitleAndTheMenuAndGiveTheShellBackOnExit) {
  TmuxSession tmux;
  StartShell(tmux);
  Command(tmux, "stty -g > before.txt; " + kProgram);
  std::string pane;
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey, TmuxSession::kDefaultWait, &pane)) << pane;

  std::vector<std::string> rows = tmux.Rows();
  ASSERT_EQ(rows.size(), 25u) << pane;
  EXPECT_EQ(rows[2], kFrameTop);
  EXPECT_NE(rows[7].find("\xe2\x96\x88\xe2\x96\x88"), std::string::npos) << "block letters";
  EXPECT_NE(rows[15].find(" Impuesto de Sociedades y Cuentas Anuales PYMES "), std::string::npos)
      << pane;
  EXPECT_EQ(rows[22], FrameRow(Repeat("\xe2\x95\x90", 78)));
  EXPECT_EQ(rows[23], FrameRow("   " + kPressAnyKey + std::string(78 - 3 - 42, ' ')));
  EXPECT_EQ(rows[24], kFrameBottom);
  const std::string colours = tmux.Capture(/*colours=*/true);
  EXPECT_NE(colours.find("\x1b[34m"), std::string::npos) << "blue frame";
  EXPECT_NE(colours.find("\x1b[47m"), std::string::npos) << "on white";

  ASSERT_TRUE(tmux.SendText("x"));
  ASSERT_TRUE(tmux.WaitFor("OPCION", TmuxSession::kDefaultWait, &pane)) << pane;
  rows = tmux.Rows();
  EXPECT_EQ(rows[3], FrameRow(Repeat(kShade, 28) + " MENU DE TALVERA-16 " + Repeat(kShade, 30)))
      << "title centred on the shaded band";
  EXPECT_EQ(rows[8],
            FrameRow(std::string(16, ' ') + "[1] Preparar Declaraciones" + std::string(36, ' ')));
  EXPECT_EQ(rows[12].substr(0, 3 + 16 + 29),
            kSide + std::string(16, ' ') + "[3] Mantenimiento de Ficheros");
  EXPECT_EQ(rows[23], FrameRow("   \xc2\xbf OPCION ?   [ ]  [-] Salir" + std::string(48, ' ')));
  EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag} #{cursor_x},#{cursor_y}"), "1 1 18,23")
      << "alternate screen, cursor in the answer field";

  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("SALIR DEL PROGRAMA", TmuxSession::kDefaultWait, &pane)) << pane;
  EXPECT_NE(pane.find("\xc2\xbf SEGURO ?    [ ]  [+] S\xc3\xad / [-] Volver al Men\xc3\xba"),
            std::string::npos)
      << pane;
  EXPECT_EQ(tmux.Format("#{cursor_x},#{cursor_y}"), "19,23");
  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("MENU DE TALVERA-16", TmuxSession::kDefaultWait, &pane))
      << "back to the menu:\n"
      << pane;

  ExitProgram(tmux);
  ASSERT_TRUE(tmux.WaitFor(kFarewell, TmuxSession::kDefaultWait, &pane))
      << "the farewell stays in the shell:\n"
      << pane;
  ExpectShellBackUnchanged(tmux);
  EXPECT_TRUE(tmux.WaitFor("rc=0")) << "the program ended normally";
}

TEST_F(TerminalSmokeTest, RunShShouldPrepareANewDirectoryAsAnInstallation) {
  // run.sh builds first (nothing to do after the test build) and then
  // prepares the new directory, named as the user likes, beside its drive
  // folders.
  const std::string dir = inst_.drive_dir() + "/CLIENTES";
  TmuxSession tmux;
  StartShell(tmux);
  Command(tmux, std::string(TALVERA_SOURCE_DIR) + "/run.sh " + dir);
  std::string pane;
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey, std::chrono::seconds(300), &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("x"));
  ASSERT_TRUE(tmux.WaitFor("OPCION", TmuxSession::kDefaultWait, &pane)) << pane;
  ExitProgram(tmux);
  ASSERT_TRUE(tmux.WaitFor(kFarewell, TmuxSession::kDefaultWait, &pane)) << pane;
  for (const char* file : {"SOCTEXTO.DBF", "SOCTEXTO.NDX", "SOCEMPRE.DBF", "SOCDATOS.DBF",
                           "SOCMEMOR.MEM", "MEMORIAS", "CERTIFIC"}) {
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + file)) << file;
  }
  EXPECT_TRUE(std::filesystem::is_directory(inst_.drive_dir() + "/AEAT/200"));
  EXPECT_TRUE(std::filesystem::is_directory(inst_.drive_dir() + "/D2_2016"));
}

TEST_F(TerminalSmokeTest, RunShSampleShouldStartOnFiveFinishedDeclarations) {
  // The build prepared the sample (the tests depend on it): run.sh has
  // nothing to compile and copies it into the new folder given.
  const std::string drive = inst_.drive_dir() + "/MUESTRA";
  TmuxSession tmux;
  StartShell(tmux);
  Command(tmux, std::string(TALVERA_SOURCE_DIR) + "/run.sh --sample " + drive);
  std::string pane;
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey, std::chrono::seconds(300), &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("x"));
  ASSERT_TRUE(tmux.WaitFor("MENU DE TALVERA-16", TmuxSession::kDefaultWait, &pane)) << pane;
  // "1", then "." and Enter at the company prompt: every company by name.
  ASSERT_TRUE(tmux.SendText("1"));
  ASSERT_TRUE(tmux.WaitFor("EMPRESA", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("."));
  ASSERT_TRUE(tmux.WaitFor("LOCALIZACION DE EMPRESAS", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(tmux.SendKey("Enter"));
  ASSERT_TRUE(tmux.WaitFor("DELTA INVERSIONES SA", TmuxSession::kDefaultWait, &pane)) << pane;
  for (const char* name : {"ALFA DISTRIBUCIONES SL", "BETA OBRAS Y REFORMAS SL",
                           "COOP AGRICOLA SAN ISIDRO", "UTE GAMMA AUTOVIA A-5",
                           "DELTA INVERSIONES SA"}) {
    EXPECT_NE(pane.find(name), std::string::npos) << name << "\n" << pane;
  }
  EXPECT_TRUE(std::filesystem::exists(drive + "/D2_2016/001/DEPOSITO.XML"))
      << "the deposit can be tried at once";
  EXPECT_TRUE(std::filesystem::exists(drive + "/TALV16/SOCEMPRE.DBF"));
  // Out of the list, the prompt and the menu; the program ends and the
  // shell shows what run.sh said it was doing.
  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("EMPRESA", TmuxSession::kDefaultWait, &pane)) << pane;
  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("MENU DE TALVERA-16", TmuxSession::kDefaultWait, &pane)) << pane;
  ExitProgram(tmux);
  ASSERT_TRUE(tmux.WaitFor(kFarewell, TmuxSession::kDefaultWait, &pane)) << pane;
  EXPECT_NE(pane.find("run.sh: starting TALVERA-16 on the sample installation "), std::string::npos)
      << pane;
}

TEST_F(TerminalSmokeTest, ShouldEndFromTheErrorWindowGivingTheShellBack) {
  ASSERT_TRUE(std::filesystem::remove(inst_.File("SOCEMPRE.RES")));
  TmuxSession tmux;
  StartShell(tmux);
  Command(tmux, "stty -g > before.txt; " + kProgram);
  std::string pane;
  ASSERT_TRUE(tmux.WaitFor("ERROR DE FICHERO", TmuxSession::kDefaultWait, &pane)) << pane;
  EXPECT_NE(pane.find("SOCEMPRE.DBF"), std::string::npos) << pane;
  EXPECT_NE(pane.find("PROCESANDO . . ."), std::string::npos) << pane;
  ASSERT_TRUE(tmux.SendText("s"));
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& p) {
    return p.find("ERROR DE FICHERO") == std::string::npos;
  })) << tmux.Capture();
  ExpectShellBackUnchanged(tmux);
  EXPECT_TRUE(tmux.WaitFor("rc=1")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Salida de"), std::string::npos) << "no farewell";
}

TEST_F(TerminalSmokeTest, ShouldAskForABiggerWindowUntilItGrows) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(kProgram, 60, 20, dir_));
  std::string pane;
  ASSERT_TRUE(tmux.WaitFor(Terminal::kSizeMessage, TmuxSession::kDefaultWait, &pane)) << pane;
  EXPECT_EQ(pane.find(kShade), std::string::npos) << "no broken screen:\n" << pane;
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");

  ASSERT_TRUE(tmux.Resize(80, 25));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey, TmuxSession::kDefaultWait, &pane)) << pane;
  EXPECT_EQ(tmux.Rows().at(2), kFrameTop);
  EXPECT_EQ(pane.find("ventana"), std::string::npos) << "message gone:\n" << pane;

  ASSERT_TRUE(tmux.Resize(100, 30));
  ASSERT_TRUE(tmux.WaitUntil(
      [](const std::string& p) { return p.find(kFrameBottom) != std::string::npos; }));
  const std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[2], kFrameTop) << "top-left corner of a bigger window";
  EXPECT_EQ(rows[24], kFrameBottom);

  ASSERT_TRUE(tmux.SendText("x"));
  ASSERT_TRUE(tmux.WaitFor("OPCION", TmuxSession::kDefaultWait, &pane)) << pane;
  ExitProgram(tmux);
  const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kDefaultWait;
  while (tmux.Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(tmux.Running()) << "the program ended on the confirmed exit";
}

TEST_F(TerminalSmokeTest, ShouldGiveTheTerminalBackWhenKilled) {
  TmuxSession tmux;
  StartShell(tmux);
  Command(tmux, "stty -g > before.txt; /bin/sh -c 'echo $$ > pid.txt; exec " + kProgram + "'");
  ToMainMenu(tmux);
  pid_t pid = 0;
  std::ifstream(std::filesystem::path(dir_) / "pid.txt") >> pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& p) {
    return p.find("OPCION") == std::string::npos;
  })) << tmux.Capture();
  ExpectShellBackUnchanged(tmux);
  EXPECT_TRUE(tmux.WaitFor("rc=143")) << "ended by SIGTERM itself";
}

TEST_F(TerminalSmokeTest, ShouldGiveTheTerminalBackWhileStopped) {
  TmuxSession tmux;
  StartShell(tmux);
  Command(tmux, "stty -g > before.txt; /bin/sh -c 'echo $$ > pid.txt; exec " + kProgram + "'");
  ToMainMenu(tmux);
  std::string pane;
  pid_t pid = 0;
  std::ifstream(std::filesystem::path(dir_) / "pid.txt") >> pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& p) {
    return p.find("OPCION") == std::string::npos;
  })) << tmux.Capture();
  Command(tmux, "stty -g | cmp -s - before.txt && echo STOP''PED");
  EXPECT_TRUE(tmux.WaitFor("\nSTOPPED", TmuxSession::kDefaultWait, &pane))
      << "cooked mode while stopped:\n"
      << pane;

  Command(tmux, "fg");
  ASSERT_TRUE(tmux.WaitFor("OPCION", TmuxSession::kDefaultWait, &pane)) << pane;
  EXPECT_EQ(tmux.Rows().at(2), kFrameTop) << "redrawn whole";
  ASSERT_TRUE(tmux.SendText("1"));
  EXPECT_TRUE(tmux.WaitFor("EMPRESA ?", TmuxSession::kDefaultWait, &pane))
      << "raw keys again: one key answers the menu:\n"
      << pane;
  ASSERT_TRUE(tmux.SendText("-"));
  ASSERT_TRUE(tmux.WaitFor("MENU DE TALVERA-16")) << tmux.Capture();
  ExitProgram(tmux);
  ASSERT_TRUE(
      tmux.WaitUntil([](const std::string& p) { return p.find("OPCION") == std::string::npos; }));
  ExpectShellBackUnchanged(tmux);
}

}  // namespace
}  // namespace talvera
