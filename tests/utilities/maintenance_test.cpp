// File maintenance (ENTRAMAN): "Restaurar Indices", "Eliminar una
// Declaración" and "Configuraciones" through the headless driver, with what
// they leave in the files.  The transfer has its own tests
// (transfer_test.cpp).
#include "utilities/maintenance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/renta.h"
#include "menus/main_menu.h"
#include "platform/dbf_index.h"
#include "platform/dbf_table.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/locks.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/settings_file.h"
#include "store/store.h"
#include "store/table_structures.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/temp_dir.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

class MaintenanceTest : public ::testing::Test {
 protected:
  MaintenanceTest() {
    RunContext& c = w_.ctx();
    AddCompany(c, 5, "CINCO S.A.", {{"CARACTER", "R "}});  // left by an ended run
    AddCompany(c, 15, "QUINCE S.L.");
    AddCompany(c, 105, "CIENTO CINCO S.L.", {{"CARACTER", "R "}});
    for (int n : {15, 5, 105}) {
      AddDatosRow(c, n, "B ", {{1, 100.0 + n}});
      AddDatosRow(c, n, "B ", {{1, 200.0 + n}});
      AddCaracRow(c, n, "I3", "0");
      AddCaracRow(c, n, "I2", "ACTIVIDAD");
    }
    AddDatosRow(c, 5, "PE", {{1, 5.0}});
  }

  Outcome Task(char option, const std::string& keys) {
    w_.ctx().g.MOPCION = std::string(1, option);  // as the maintenance menu leaves it
    w_.ResetBells();
    return w_.Run(keys, [option](RunContext& c) { ENTRAMAN(c, option, F_RENTA); });
  }

  std::string Message() const {
    std::string line = w_.Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  // Whether the company's rows in a table file are marked deleted: one
  // flag per row of the company, in record order.
  std::vector<bool> DeletedFlags(const std::string& file, int company) const {
    std::vector<bool> flags;
    DbfTable t;
    EXPECT_TRUE(t.Open(inst_.File(file), DbfOpenMode::kReadOnly).ok());
    const int field = t.FieldNumber(file == "SOCEMPRE.DBF" ? "NUMERO" : "EMPRESA");
    for (uint32_t r = 1; r <= t.RecCount(); ++r) {
      EXPECT_TRUE(t.GoTo(r).ok());
      if (static_cast<int>(t.Number(field)) == company) flags.push_back(t.Deleted());
    }
    return flags;
  }

  Installation inst_;
  Workstation w_{inst_};
};

// ---- Restaurar Indices ----------------------------------------------------------

// True when the index file of a table holds a valid index of the table on
// its key, covering every row.
bool IndexMatches(const Installation& inst, const TableDefinition& def) {
  DbfTable t;
  if (!t.Open(inst.File(def.file), DbfOpenMode::kReadOnly).ok()) return false;
  BoundKey key;
  if (!BoundKey::Bind(def.key, t.layout(), def.file, &key).ok()) return false;
  DbfIndex index(key);
  bool vouched = false;
  const Status s = index.Load(inst.File(def.index_file), t.layout().StructureHash(), t.RecCount(),
                              FileStamp{}, &vouched);
  return s.ok() && index.covered() == t.RecCount();
}

TEST_F(MaintenanceTest, RestoringTheIndexesShouldShowItsTextAndAskFirst) {
  const std::string before = ReadBytes(inst_.File("SOCEMPRE.DBF"));
  ASSERT_EQ(Task('1', ""), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(3, 27, 25), " 3.1.- RESTAURAR INDICES ") << w_.Dump();
  EXPECT_EQ(w_.Text(8, 17, 41), "¡ ATENCION ! con esta opción se restauran");
  EXPECT_EQ(w_.Text(11, 17, 37), "             correcto funcionamiento.");
  EXPECT_EQ(w_.Text(13, 17, 39), "IMPORTANTE : esta opción es conveniente");
  EXPECT_EQ(w_.Text(16, 17, 35), "             el orden de los menús.");
  EXPECT_EQ(w_.Text(23, 4, 37), "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir");
  EXPECT_EQ(w_.Cursor(), (Pos{23, 19}));
  EXPECT_EQ(w_.Bells(), 1);
  EXPECT_EQ(Task('1', "-"), Outcome::kReturned);
  EXPECT_EQ(ReadBytes(inst_.File("SOCEMPRE.DBF")), before) << "nothing changed";
  EXPECT_EQ(CompanyField(inst_, 5, "CARACTER"), "R ");
}

TEST_F(MaintenanceTest, RestoringTheIndexesShouldRebuildThemAndFreeEveryReservation) {
  // Index files lost or damaged since start-up.
  fs::remove(inst_.File("SOCDATOS.NDX"));
  WriteBytes(inst_.File("SOCCARAC.NDX"), "damaged");
  WriteBytes(inst_.File("SOCTEXTO.NDX"), "");
  w_.ctx().mem.MMEMDOS = "-";
  EXPECT_EQ(Task('1', "+"), Outcome::kReturned) << w_.Dump();
  for (int n : {5, 15, 105}) EXPECT_EQ(CompanyField(inst_, n, "CARACTER"), "  ") << n;
  for (const TableDefinition* def : InstallationTables()) {
    EXPECT_TRUE(IndexMatches(inst_, *def)) << def->index_file;
  }
  EXPECT_EQ(Message(), "");
  // A company freed this way opens at once, without the offer to take it over.
  Workstation other(inst_);
  EXPECT_EQ(ReserveCompany(Db(other.ctx(), 5)), Reservation::kReserved);
}

TEST_F(MaintenanceTest, RestoringTheIndexesShouldWaitForCompaniesOpenElsewhere) {
  Workstation other(inst_);
  ASSERT_EQ(ReserveCompany(Db(other.ctx(), 15)), Reservation::kReserved);
  std::string shown;
  w_.Type("+");
  w_.keys().Call([&] { shown = w_.Text(23, 4, 69); });
  w_.Type("-");  // gives up waiting
  w_.ctx().g.MOPCION = "1";
  EXPECT_EQ(w_.Run([](RunContext& c) { ENTRAMAN(c, '1', F_RENTA); }), Outcome::kReturned);
  EXPECT_EQ(shown, "¡ HAY EMPRESAS ABIERTAS EN OTROS PUESTOS ! ESPERANDO . . .  [-] Salir");
  EXPECT_EQ(CompanyField(inst_, 15, "CARACTER"), "R ") << "still held by the other";
  EXPECT_EQ(CompanyField(inst_, 5, "CARACTER"), "R ") << "nothing freed without the lock";
  // Once the other leaves its company the task goes through.
  other.ctx().g.MNUMERO = 15;
  ReleaseCompany(Db(other.ctx()));
  EXPECT_EQ(Task('1', "+"), Outcome::kReturned);
  EXPECT_EQ(CompanyField(inst_, 5, "CARACTER"), "  ");
}

// ---- Eliminar una Declaración ---------------------------------------------------

TEST_F(MaintenanceTest, DeletingShouldAskForTheCompanyThenConfirm) {
  ASSERT_EQ(Task('2', ""), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(3, 23, 32), " 3.2.- ELIMINAR UNA DECLARACION ") << w_.Dump();
  EXPECT_NE(w_.Row(23).find("(-) Salir /  ELIJA LA EMPRESA DE TRABAJO"), std::string::npos)
      << w_.Dump();
  ASSERT_EQ(Task('2', "15{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(1, 4, 28), "Empresa    :  15 QUINCE S.L.");
  EXPECT_EQ(w_.Text(8, 17, 39), "¡ ATENCION ! con esta opción se elimina");
  EXPECT_EQ(w_.Text(9, 17, 39), "             del fichero la Declaración");
  EXPECT_EQ(w_.Text(10, 17, 29), "             que especifique.");
  EXPECT_EQ(w_.Text(23, 4, 37), "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir");
  EXPECT_EQ(CompanyField(inst_, 15, "CARACTER"), "R ") << "reserved while it asks";
}

TEST_F(MaintenanceTest, DeletingShouldMarkTheCompanyAndItsRowsDeletedAndNothingElse) {
  const std::vector<DatosRow> before_105 = DatosRows(inst_, 105, "B ");
  ASSERT_EQ(Task('2', "15{Enter}+"), Outcome::kReturned) << w_.Dump();
  EXPECT_EQ(DeletedFlags("SOCEMPRE.DBF", 15), (std::vector<bool>{true}));
  EXPECT_EQ(DeletedFlags("SOCDATOS.DBF", 15), (std::vector<bool>{true, true}));
  EXPECT_EQ(DeletedFlags("SOCCARAC.DBF", 15), (std::vector<bool>{true, true}));
  for (int n : {5, 105}) {
    EXPECT_EQ(DeletedFlags("SOCDATOS.DBF", n).size(), n == 5 ? 3u : 2u);
    for (bool d : DeletedFlags("SOCDATOS.DBF", n)) EXPECT_FALSE(d) << n;
    for (bool d : DeletedFlags("SOCCARAC.DBF", n)) EXPECT_FALSE(d) << n;
  }
  EXPECT_EQ(DatosRows(inst_, 105, "B ").size(), before_105.size());
  // Hidden everywhere: the company is no more, its number is free.
  EXPECT_FALSE(LocateCompany(Db(w_.ctx(), 15)));
  EXPECT_EQ(w_.ctx().g.MNUMERO, 0);
  EXPECT_EQ(w_.Text(1, 4, 28), Pad("", 28)) << "the company line cleared";
  ASSERT_EQ(Task('2', "15{Enter}"), Outcome::kKeysRanOut);
  EXPECT_NE(w_.Row(23).find("¡ NO EXISTE !"), std::string::npos);
}

TEST_F(MaintenanceTest, MinusAfterChoosingShouldReleaseTheCompanyAtOnce) {
  const std::string before = ReadBytes(inst_.File("SOCDATOS.DBF"));
  ASSERT_EQ(Task('2', "15{Enter}-"), Outcome::kReturned);
  EXPECT_EQ(CompanyField(inst_, 15, "CARACTER"), "  ");
  EXPECT_EQ(ReadBytes(inst_.File("SOCDATOS.DBF")), before);
  Workstation other(inst_);
  EXPECT_EQ(ReserveCompany(Db(other.ctx(), 15)), Reservation::kReserved) << "selectable again";
  EXPECT_EQ(w_.ctx().g.MNUMERO, 0);
}

TEST_F(MaintenanceTest, LeavingOrAskingForANewCompanyShouldDeleteNothing) {
  const std::string empre = ReadBytes(inst_.File("SOCEMPRE.DBF"));
  const std::string datos = ReadBytes(inst_.File("SOCDATOS.DBF"));
  const std::string carac = ReadBytes(inst_.File("SOCCARAC.DBF"));
  EXPECT_EQ(Task('2', "-"), Outcome::kReturned);
  EXPECT_EQ(w_.ctx().g.MMENSAJE, "");
  ASSERT_EQ(Task('2', "+"), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "¡ NO SE HA ELEGIDO NINGUNA EMPRESA ! NO SE ELIMINA NADA");
  EXPECT_EQ(w_.ctx().g.MNUMERO, 0);
  EXPECT_EQ(w_.ctx().g.MMENSAJE, "");
  EXPECT_EQ(ReadBytes(inst_.File("SOCEMPRE.DBF")), empre);
  EXPECT_EQ(ReadBytes(inst_.File("SOCDATOS.DBF")), datos);
  EXPECT_EQ(ReadBytes(inst_.File("SOCCARAC.DBF")), carac);
}

TEST_F(MaintenanceTest, ACompanyLeftByAnEndedRunCanBeTakenOverAndDeleted) {
  ASSERT_EQ(Task('2', "5{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(23, 4, 45), "RESERVADA POR UN PUESTO QUE YA NO ESTA ACTIVO");
  ASSERT_EQ(Task('2', "5{Enter}++"), Outcome::kReturned);
  EXPECT_EQ(DeletedFlags("SOCEMPRE.DBF", 5), (std::vector<bool>{true}));
  EXPECT_EQ(DeletedFlags("SOCDATOS.DBF", 5), (std::vector<bool>{true, true, true}));
}

// Through the program itself: started, main menu "3", restoring the indexes
// then deleting a company, each back in the maintenance menu.
TEST(MaintenanceMenuTest, RestoringAndDeletingShouldRunFromTheMainMenu) {
  Installation inst;
  {
    Workstation w(inst);
    AddCompany(w.ctx(), 5, "CINCO S.A.", {{"CARACTER", "R "}});  // left by an ended run
    AddCompany(w.ctx(), 15, "QUINCE S.L.");
    AddDatosRow(w.ctx(), 15, "B ", {{1, 115.0}});
    AddCaracRow(w.ctx(), 15, "I3", "0");
  }
  Driver d;
  UseInstallation(d, inst);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned) << d.Dump();
  ASSERT_EQ(d.Run("31+", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(3).find(" 3.- MANTENIMIENTO DE FICHEROS "), std::string::npos) << d.Dump();
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "  ") << "freed";

  ASSERT_EQ(d.Run("32" "15{Enter}+", [](RunContext& c) { MainMenu(c); }),
            Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(3).find(" 3.- MANTENIMIENTO DE FICHEROS "), std::string::npos) << d.Dump();
  EXPECT_EQ(d.ctx().g.MNUMERO, 0);
  // Company 5 opens at once; 15 is no more.
  ASSERT_EQ(d.Run("1" "15{Enter}", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(23).find("¡ NO EXISTE !"), std::string::npos) << d.Dump();
  EXPECT_FALSE(LocateCompany(Db(d.ctx(), 15)));
  EXPECT_TRUE(LocateCompany(Db(d.ctx(), 5)));
  (void)CloseTables(d.ctx().db);
}

// ---- Configuraciones --------------------------------------------------------------

TEST_F(MaintenanceTest, TheSettingsShouldBeShownThenEditedOnRequest) {
  RunContext& c = w_.ctx();
  c.mem.MMEMAVISO = "\a";
  c.mem.MMEMCONFIR = "-";
  c.g.MCURSOR = 2;
  c.mem.MMEMCOLOR = "+";
  ASSERT_EQ(Task('3', ""), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(3, 28, 23), " 3.3.- CONFIGURACIONES ") << w_.Dump();
  EXPECT_EQ(w_.Text(7, 11, 29), "Avisos Sonoros     : +  (+/-)");
  EXPECT_EQ(w_.Text(8, 11, 29), "Confirmar Entradas : -  (+/-)");
  EXPECT_EQ(w_.Text(9, 11, 49), "Tipo de Cursor     : 2  (1='_'/2='▄'/3='█'/4='▀')");
  EXPECT_EQ(w_.Text(10, 11, 29), "Monitor en Color   : +  (+/-)");
  EXPECT_EQ(w_.Text(12, 11, 18), "Datos de visor del");
  EXPECT_EQ(w_.Text(13, 11, 19), "Programa de Windows");
  EXPECT_EQ(w_.Text(14, 11, 61), "\\Ruta\\Programa Win.: " + Pad("C:\\WINDOWS\\NOTEPAD", 40));
  EXPECT_EQ(w_.Text(23, 4, 30), "¿ CORRECTO ?  [ ]  [+] Revisar");
  EXPECT_EQ(w_.Cursor(), (Pos{23, 19}));
  // "+": the fields are edited, from the first.
  ASSERT_EQ(Task('3', "+"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Cursor(), (Pos{7, 32}));
  // Only "+" and "-", and cursors 1 to 4, are taken.
  ASSERT_EQ(Task('3', "+x"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Cursor(), (Pos{7, 32}));
  EXPECT_GE(w_.Bells(), 2);
  ASSERT_EQ(Task('3', "+{Enter}{Enter}5"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Cursor(), (Pos{9, 32}));
}

TEST_F(MaintenanceTest, ChangedSettingsShouldTakeEffectAtOnceAndBeSaved) {
  RunContext& c = w_.ctx();
  c.mem.MMEMAVISO = "\a";
  c.mem.MMEMCONFIR = "-";
  c.g.MCURSOR = 1;
  c.mem.MMEMCOLOR = "+";
  // Sound off, confirm on, cursor 3, no colour, another viewer (typed in
  // lower case over the old one); then the question again, answered blank.
  ASSERT_EQ(Task('3', "+-+3-c:\\util\\less{Del*10}{Enter} "), Outcome::kReturned) << w_.Dump();
  EXPECT_EQ(c.mem.MMEMAVISO, "");
  EXPECT_TRUE(c.con.confirm());
  EXPECT_EQ(c.g.MCURSOR, 3);
  EXPECT_EQ(c.con.screen().cursor_shape(), CursorShape::kBlock);
  EXPECT_TRUE(c.con.monochrome());
  EXPECT_EQ(c.mem.MMEMDIRWIN, Pad("C:\\UTIL\\LESS", 40));
  EXPECT_EQ(w_.Text(3, 28, 23), " 3.3.- CONFIGURACIONES ") << "redrawn";
  EXPECT_EQ(w_.Text(7, 11, 29), "Avisos Sonoros     : -  (+/-)");
  EXPECT_EQ(c.g.MPANTAMENU.cells.size(), 25u * 80u) << "the new background saved";
  EXPECT_EQ(w_.Bells(), 1) << "the question after the change makes no sound";
  Settings saved;
  ASSERT_TRUE(LoadSettings(inst_.File("SOCMEMOR.MEM"), &saved).ok());
  EXPECT_EQ(saved.MMEMAVISO, "");
  EXPECT_EQ(saved.MMEMCONFIR, "+");
  EXPECT_EQ(saved.MMEMCURSOR, 3);
  EXPECT_EQ(saved.MMEMCOLOR, "-");
  EXPECT_EQ(saved.MMEMDIRWIN, Pad("C:\\UTIL\\LESS", 40));
}

TEST(SettingsAfterRestart, ChangedSettingsShouldBeSeenAgainAfterARestart) {
  Installation inst;
  {
    Driver d;
    UseInstallation(d, inst);
    d.Type("x");
    ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    // Main menu "3", "3": sound off, confirm off (the delivered settings
    // have it on, so each field is left with Enter), cursor 4; saved; back
    // to the maintenance menu.
    ASSERT_EQ(d.Run("33+-{Enter}-{Enter}4{Enter}{Enter}{Enter} ",
                    [](RunContext& c) { MainMenu(c); }),
              Outcome::kKeysRanOut);
    EXPECT_NE(d.Row(3).find(" 3.- MANTENIMIENTO DE FICHEROS "), std::string::npos) << d.Dump();
    (void)CloseTables(d.ctx().db);
  }
  Driver again;
  UseInstallation(again, inst);
  again.Type("x");
  ASSERT_EQ(again.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  EXPECT_EQ(again.Bells(), 0) << "no warning sound";
  EXPECT_EQ(again.ctx().mem.MMEMAVISO, "");
  EXPECT_FALSE(again.ctx().con.confirm());
  EXPECT_EQ(again.ctx().g.MCURSOR, 4);
  (void)CloseTables(again.ctx().db);
}

// The settings file is replaced whole (written beside it, then renamed in):
// a save cut short leaves the previous file, never a part of the new one.
// A link to the old file keeps the old bytes; no temporary file stays.
TEST_F(MaintenanceTest, SavingTheSettingsShouldReplaceTheFileWhole) {
  const std::string file = inst_.File("SOCMEMOR.MEM");
  const std::string old_link = inst_.File("OLDMEMOR.LNK");
  ASSERT_TRUE(SaveSettings(file, w_.ctx().mem).ok());
  const std::string before = ReadBytes(file);
  ASSERT_EQ(::link(file.c_str(), old_link.c_str()), 0);
  const auto entries = [&] {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(inst_.install_dir())) n += e.exists() ? 1 : 0;
    return n;
  };
  const size_t files_before = entries();
  ASSERT_EQ(Task('3', "+-{Enter}{Enter}{Enter}{Enter} "), Outcome::kReturned) << w_.Dump();
  EXPECT_EQ(ReadBytes(old_link), before) << "the old file was not written over";
  Settings saved;
  ASSERT_TRUE(LoadSettings(file, &saved).ok());
  EXPECT_EQ(saved.MMEMAVISO, "");
  EXPECT_EQ(entries(), files_before);
}

// A settings file that cannot be written is named in the error window, and
// giving up leaves the task with the settings of the run in effect.
TEST_F(MaintenanceTest, ASettingsFileThatCannotBeWrittenShouldBeNamed) {
  const std::string file = inst_.File("SOCMEMOR.MEM");
  fs::remove(file);
  fs::create_directory(file);  // the rename into place fails
  w_.ctx().mem.MMEMAVISO = "\a";
  ASSERT_EQ(Task('3', "+-{Enter}{Enter}{Enter}{Enter} "), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(9, 30, 18), " ERROR DE FICHERO ") << w_.Dump();
  EXPECT_NE(w_.Row(12).find("SOCMEMOR.MEM"), std::string::npos) << w_.Dump();
  ASSERT_EQ(Task('3', "+-{Enter}{Enter}{Enter}{Enter} a"), Outcome::kReturned) << w_.Dump();
  EXPECT_EQ(w_.ctx().mem.MMEMAVISO, "") << "applied at once";
  for (const auto& e : fs::directory_iterator(inst_.install_dir())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

TEST_F(MaintenanceTest, TheMarkerFileShouldFollowTheSetting) {
  RunContext& c = w_.ctx();
  const std::string marker = inst_.File("SOCSOLO1.POS");
  c.mem.MMEMSOLO1 = "+";
  ASSERT_EQ(Task('3', " "), Outcome::kReturned);
  EXPECT_EQ(ReadBytes(marker), ReadBytes(inst_.File("SOCSOLO1.NEG")));
  EXPECT_TRUE(fs::exists(marker));
  c.mem.MMEMSOLO1 = "-";
  ASSERT_EQ(Task('3', " "), Outcome::kReturned);
  EXPECT_FALSE(fs::exists(marker));
  ASSERT_EQ(Task('3', " "), Outcome::kReturned);  // nothing to erase
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace talvera::testing
