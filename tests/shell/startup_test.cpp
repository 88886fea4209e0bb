// Start-up on a fresh installation: the title screen, the tables moved into
// place and opened, the first key (Ins edits the dealer line), colour, the
// menu background, and a table that cannot be opened.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/settings_file.h"
#include "support/child_process.h"
#include "support/company_rows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

const char kPressAnyKey[] = "Pulse cualquier tecla para continuar . . .";

MemVar Text(const std::string& name, const std::string& text) {
  MemVar v;
  v.name = name;
  v.text = text;
  return v;
}

void WriteSettings(const std::string& path, const std::vector<MemVar>& vars) {
  std::string bytes;
  ASSERT_TRUE(EncodeMemFile(vars, &bytes).ok());
  WriteBytes(path, bytes);
}

std::string SettingIn(const std::string& path, const std::string& name) {
  std::vector<MemVar> vars;
  EXPECT_TRUE(DecodeMemFile(ReadBytes(path), path, &vars).ok());
  for (const MemVar& v : vars) {
    if (v.name == name) return v.text;
  }
  return "?";
}

class StartUpTest : public ::testing::Test {
 protected:
  // Runs start-up on `d` with `keys` typed.
  Outcome Start(Driver& d, const std::string& keys) {
    UseInstallation(d, inst_);
    d.Type(keys);
    return d.Run([](RunContext& c) { StartUp(c); });
  }

  Installation inst_;
};

TEST_F(StartUpTest, FirstStartShowsTheTitleAndMovesTheTablesIntoPlace) {
  Driver d;
  ASSERT_EQ(Start(d, ""), Outcome::kKeysRanOut) << "waiting for the first key";
  EXPECT_EQ(d.Text(23, 4, 42), kPressAnyKey) << d.Dump();
  EXPECT_EQ(d.Text(23, 1, 3), "   ");
  EXPECT_NE(d.Row(15).find(" Impuesto de Sociedades y Cuentas Anuales PYMES "), std::string::npos);
  EXPECT_EQ(d.Text(2, 0, 3), "╔══");
  EXPECT_EQ(d.Text(22, 0, 3), "║══") << "frame of rows 22-24";
  EXPECT_EQ(d.Bells(), 1) << "the warning before the first key";

  for (const char* table : {"SOCEMPRE", "SOCCARAC", "SOCDATOS"}) {
    EXPECT_TRUE(FileExists(inst_.File(std::string(table) + ".DBF"))) << table;
    EXPECT_TRUE(FileExists(inst_.File(std::string(table) + ".NDX"))) << table;
    EXPECT_FALSE(FileExists(inst_.File(std::string(table) + ".RES"))) << "moved: " << table;
  }
  EXPECT_TRUE(FileExists(inst_.File("SOCMEMOR.MEM"))) << "the template moved into place";
  EXPECT_FALSE(FileExists(inst_.File("SOCMEMOR.RES")));
  const RunContext& c = d.ctx();
  EXPECT_TRUE(c.db.TEXTO.is_open() && c.db.EMPRE.is_open() && c.db.CARAC.is_open() &&
              c.db.DATOS.is_open());
  EXPECT_FALSE(c.db.dbf.deleted_visible);
}

TEST_F(StartUpTest, SetsTheGlobalsOfTheRun) {
  Driver d;
  UseInstallation(d, inst_);
  d.ctx().g.MNUMERO = 12;
  d.ctx().g.MMENSAJE = "x";
  d.ctx().decl.A_ACTI1[3] = 5;
  WriteSettings(inst_.File("SOCMEMOR.RES"), {[] {
                                               MemVar v;
                                               v.name = "MMEMPAGINA";
                                               v.type = MemVar::Type::kNumeric;
                                               v.number = 72;
                                               v.width = 2;
                                               return v;
                                             }(),
                                             [] {
                                               MemVar v;
                                               v.name = "MMEMCURSOR";
                                               v.type = MemVar::Type::kNumeric;
                                               v.number = 3;
                                               v.width = 1;
                                               return v;
                                             }()});
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  const Globals& g = d.ctx().g;
  EXPECT_EQ(g.MFECHA, Today());
  EXPECT_EQ(g.MLONG, 72);
  EXPECT_EQ(g.MCURSOR, 3);
  EXPECT_EQ(g.MPERINI, Date::FromYmd(2016, 1, 1));
  EXPECT_EQ(g.MPERFIN, Date::FromYmd(2016, 12, 31));
  EXPECT_EQ(g.MNUMERO, 0);
  EXPECT_EQ(g.MMENSAJE, "");
  EXPECT_EQ(g.MOPCION, " ");
  EXPECT_EQ(d.ctx().decl.A_ACTI1[3], 0);
  EXPECT_EQ(d.ctx().decl.M_TIPOTRAN, "1");
  EXPECT_EQ(d.screen().cursor_shape(), CursorShape::kBlock);
}

TEST_F(StartUpTest, AnyKeyButInsGoesStraightToTheMenuBackground) {
  Driver d;
  ASSERT_EQ(Start(d, "x"), Outcome::kReturned);
  const std::string settings = ReadBytes(inst_.File("SOCMEMOR.MEM"));
  EXPECT_EQ(d.Text(3, 0, 3), "║░░") << d.Dump();
  EXPECT_EQ(d.Text(3, 29, 20), "░░░░░░░░░░░░░░░░░░░░") << "no title yet";
  EXPECT_EQ(d.Text(4, 0, 3), "║══");
  EXPECT_EQ(d.Text(15, 1, 78), std::string(78, ' ')) << "the body is empty";
  EXPECT_EQ(d.Text(23, 1, 78), std::string(78, ' '));
  ASSERT_FALSE(d.ctx().g.MPANTAMENU.cells.empty());
  EXPECT_EQ(d.AttrAt(3, 10), MakeAttr(1, 7)) << "title colour band";
  EXPECT_EQ(d.AttrAt(15, 10), MakeAttr(0, 7)) << "normal colour body";
  EXPECT_EQ(d.ctx().con.colour(), Scheme::kNormal);
  EXPECT_EQ(ReadBytes(inst_.File("SOCMEMOR.MEM")), settings) << "nothing saved";
}

TEST_F(StartUpTest, InsEditsTheDealerLineInPlaceAndSavesIt) {
  Driver d;
  ASSERT_EQ(Start(d, "{Ins}ASESORIA GARCIA"), Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(21, 21, 16), "ASESORIA GARCIA ") << d.Dump();
  EXPECT_EQ(d.Cursor(), (Pos{21, 36}));
  EXPECT_EQ(d.AttrAt(21, 21), d.ctx().con.colours().enhanced) << "the field being edited";

  Driver d2;
  ASSERT_EQ(Start(d2, "{Ins}ASESORIA GARCIA{Enter}"), Outcome::kReturned);
  const std::string expected = "ASESORIA GARCIA" + std::string(23, ' ');
  EXPECT_EQ(d2.ctx().mem.MMEMDISTRI, expected);
  EXPECT_EQ(SettingIn(inst_.File("SOCMEMOR.MEM"), "MMEMDISTRI"), expected);
  EXPECT_EQ(SettingIn(inst_.File("SOCMEMOR.MEM"), "MMEMLIMI2"), "+") << "the whole set written";

  // The next start shows it on the title screen.
  Driver d3;
  ASSERT_EQ(Start(d3, ""), Outcome::kKeysRanOut);
  EXPECT_EQ(d3.Text(21, 21, 15), "ASESORIA GARCIA");
  EXPECT_EQ(d3.AttrAt(21, 21), d3.ctx().con.colours().enhanced);
}

TEST_F(StartUpTest, TheDealerLineKeepsItsStoredWidth) {
  WriteSettings(inst_.File("SOCMEMOR.RES"), {Text("MMEMDISTRI", "CORTA")});
  Driver d;
  ASSERT_EQ(Start(d, "{Ins}ABCDEFG"), Outcome::kReturned);
  EXPECT_EQ(d.ctx().mem.MMEMDISTRI, "ABCDE") << "typed full, the field is left";
  EXPECT_EQ(d.KeysLeft(), 2u);
  EXPECT_EQ(SettingIn(inst_.File("SOCMEMOR.MEM"), "MMEMDISTRI"), "ABCDE");
}

TEST_F(StartUpTest, AConsoleWithoutColourTurnsColourOff) {
  WriteSettings(inst_.File("SOCMEMOR.RES"), {Text("MMEMCOLOR", "+")});
  Driver d(/*colour=*/false);
  ASSERT_EQ(Start(d, "x"), Outcome::kReturned);
  EXPECT_EQ(d.ctx().mem.MMEMCOLOR, "-");
  EXPECT_TRUE(d.ctx().con.monochrome());
  EXPECT_EQ(d.AttrAt(3, 10), MakeAttr(7, 0)) << "monochrome scheme";

  Driver colour;
  ASSERT_EQ(Start(colour, "x"), Outcome::kReturned);
  EXPECT_EQ(colour.ctx().mem.MMEMCOLOR, "+");
  EXPECT_FALSE(colour.ctx().con.monochrome());
}

TEST_F(StartUpTest, TheOldPreviousYearDirectoryIsReplacedAndARecentOneKept) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"TALV07", "TALV15  "}, Case{"TALV14  ", "TALV14  "}}) {
    Installation inst;
    WriteSettings(inst.File("SOCMEMOR.RES"), {Text("MMEMDIRANT", c.in)});
    Driver d;
    UseInstallation(d, inst);
    d.Type("x");
    ASSERT_EQ(d.Run([](RunContext& ctx) { StartUp(ctx); }), Outcome::kReturned);
    EXPECT_EQ(d.ctx().mem.MMEMDIRANT, c.out);
    EXPECT_EQ(SettingIn(inst.File("SOCMEMOR.MEM"), "MMEMDIRANT"), c.in) << "file unchanged";
  }
}

TEST_F(StartUpTest, AMissingIndexIsRebuiltSilently) {
  AddCompanies(inst_, {{5, "ABACO SA"}, {2, "BETA SL"}});
  {
    Driver first;
    ASSERT_EQ(Start(first, "x"), Outcome::kReturned);
    ASSERT_TRUE(CloseTables(first.ctx().db).ok());
  }
  ASSERT_TRUE(RemoveFile(inst_.File("SOCEMPRE.NDX")).ok());
  ASSERT_TRUE(RemoveFile(inst_.File("SOCDATOS.NDX")).ok());
  Driver d;
  ASSERT_EQ(Start(d, "x"), Outcome::kReturned);
  EXPECT_EQ(d.Bells(), 1) << "only the warning of the first key";
  EXPECT_TRUE(d.ctx().con.A_VENTANA.empty());
  EXPECT_TRUE(FileExists(inst_.File("SOCEMPRE.NDX")));
  EXPECT_TRUE(FileExists(inst_.File("SOCDATOS.NDX")));
  EXPECT_TRUE(LocateCompany(Db(d.ctx(), 5)));
  EXPECT_EQ(d.ctx().db.EMPRE.Text("NOMBRE").substr(0, 8), "ABACO SA");
}

TEST_F(StartUpTest, AFifoInPlaceOfAnIndexOrTheSettingsFileShouldNotHangStartUp) {
  AddCompanies(inst_, {{5, "ABACO SA"}});
  {
    Driver first;
    ASSERT_EQ(Start(first, "x"), Outcome::kReturned);
    ASSERT_TRUE(CloseTables(first.ctx().db).ok());
  }
  // An index: read as missing, built again in its place.
  ASSERT_TRUE(RemoveFile(inst_.File("SOCEMPRE.NDX")).ok());
  ASSERT_EQ(::mkfifo(inst_.File("SOCEMPRE.NDX").c_str(), 0644), 0);
  EXPECT_EQ(RunInChild(
                [&] {
                  Driver d;
                  if (Start(d, "x") != Outcome::kReturned) return 1;
                  return LocateCompany(Db(d.ctx(), 5)) ? 0 : 2;
                },
                30),
            0);
  // The settings file: the error window names it.
  ASSERT_TRUE(RemoveFile(inst_.File("SOCMEMOR.MEM")).ok());
  ASSERT_EQ(::mkfifo(inst_.File("SOCMEMOR.MEM").c_str(), 0644), 0);
  EXPECT_EQ(RunInChild(
                [&] {
                  Driver d;
                  if (Start(d, "") != Outcome::kKeysRanOut) return 1;
                  if (d.Row(9).find(" ERROR DE FICHERO ") == std::string::npos) return 2;
                  return d.Row(12).find("SOCMEMOR.MEM") != std::string::npos ? 0 : 3;
                },
                30),
            0);
}

TEST_F(StartUpTest, ATableThatCannotBeOpenedIsReportedAndRetried) {
  ASSERT_TRUE(RenameFile(inst_.File("SOCEMPRE.RES"), inst_.File("GUARDADO.RES")).ok());
  Driver d;
  ASSERT_EQ(Start(d, ""), Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(9).find(" ERROR DE FICHERO "), std::string::npos) << d.Dump();
  EXPECT_NE(d.Row(12).find("SOCEMPRE.DBF"), std::string::npos) << d.Dump();
  EXPECT_NE(d.Row(16).find("[R] Reintentar / [S] Salir del programa"), std::string::npos);
  EXPECT_EQ(d.Row(16).find("Abandonar"), std::string::npos) << "no giving up on a table";
  EXPECT_EQ(d.Text(23, 4, 16), "PROCESANDO . . .") << "over the title screen";
  EXPECT_TRUE(d.ctx().db.TEXTO.is_open()) << "the tables before it are open";

  // "R" again while the cause remains keeps the window; once fixed it opens.
  Driver d2;
  UseInstallation(d2, inst_);
  d2.Type("r");
  d2.keys().Call([&] {
    ASSERT_TRUE(RenameFile(inst_.File("GUARDADO.RES"), inst_.File("SOCEMPRE.RES")).ok());
  });
  d2.Type("Rx");
  ASSERT_EQ(d2.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned) << d2.Dump();
  EXPECT_TRUE(d2.ctx().db.EMPRE.is_open());
  EXPECT_TRUE(d2.ctx().db.DATOS.is_open());
  EXPECT_TRUE(FileExists(inst_.File("SOCEMPRE.DBF")));
  EXPECT_TRUE(d2.ctx().con.A_VENTANA.empty());
}

TEST_F(StartUpTest, EndingTheProgramFromTheErrorWindowClosesTheTables) {
  ASSERT_TRUE(RemoveFile(inst_.File("SOCDATOS.RES")).ok());
  Driver d;
  UseInstallation(d, inst_);
  d.Type("S");
  int code = -1;
  ASSERT_EQ(d.Run([&](RunContext& c) { code = RunProgram(c); }), Outcome::kReturned);
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(d.ctx().db.TEXTO.is_open());
  EXPECT_FALSE(d.ctx().db.EMPRE.is_open());
  EXPECT_FALSE(FileExists(inst_.File("SOCDATOS.DBF")));
}

}  // namespace
}  // namespace talvera::testing
