// "Traspaso desde 2015": the previous year's installation written by
// another program (tests/fixtures/talv15, packed by write_talv15.py) carried
// into this year's, through the maintenance screen.  The expected rows are
// written out here from the conversion rules: the period one year on, "I3"
// character by character, every value of the converted numeric sections.
// A refused or failed transfer leaves this year's files byte for byte as
// they were.
#include "utilities/transfer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entry/renta.h"
#include "menus/main_menu.h"
#include "platform/dbf_index.h"
#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "platform/runner.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/settings_file.h"
#include "store/store.h"
#include "store/table_structures.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/temp_dir.h"
#include "utilities/maintenance.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

// The files of this year's installation the transfer may change.
const char* const kThisYearFiles[] = {"SOCEMPRE.DBF", "SOCEMPRE.NDX", "SOCCARAC.DBF",
                                      "SOCCARAC.NDX", "SOCDATOS.DBF", "SOCDATOS.NDX",
                                      "SOCMEMOR.MEM", "SOCTEXTO.DBF", "SOCTEXTO.NDX"};

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// One row of a table file, read with a table of its own.
struct Row {
  bool deleted = false;
  int company = 0;
  std::string code;
  std::string text;
};

std::vector<Row> TextRows(const std::string& path) {
  std::vector<Row> rows;
  DbfTable t;
  const Status s = t.Open(path, DbfOpenMode::kReadOnly);
  EXPECT_TRUE(s.ok()) << s.ToString();
  if (!s.ok()) return rows;
  EXPECT_TRUE(t.Scan([&](uint32_t, const DbfRecordView& r) {
                 rows.push_back({false, static_cast<int>(r.Number("EMPRESA")),
                                 std::string(r.Text("APARTADO")), std::string(r.Text("TEXTO"))});
                 return true;
               }).ok());
  return rows;
}

// Each file of this year's installation and its bytes ("" when missing).
std::map<std::string, std::string> Snapshot(const Installation& inst) {
  std::map<std::string, std::string> files;
  for (const char* name : kThisYearFiles) files[name] = ReadBytes(inst.File(name));
  files["LIBROS.DBF"] = ReadBytes(inst.File("LIBROS.DBF"));
  return files;
}

// The files in the installation directory, sorted.
std::vector<std::string> Listing(const Installation& inst) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(inst.install_dir())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class TransferTest : public ::testing::Test {
 protected:
  TransferTest() {
    // This year's installation already has a company with data.
    {
      Workstation w(inst_);
      AddCompany(w.ctx(), 5, "ACTUAL DE 2016 S.L.", {{"ESTADO", "- "}});
      AddDatosRow(w.ctx(), 5, "B ", {{1, 999.0}});
      AddCaracRow(w.ctx(), 5, "I3", "0");
    }
    SaveSettingsNow();
    const std::string prev = inst_.drive_dir() + "/TALV15";
    fs::create_directories(prev);
    for (const char* name : {"SOCEMPRE.DBF", "SOCCARAC.DBF", "socdatos.dbf", "SOCMEMOR.MEM"}) {
      fs::copy_file(std::string(TALVERA_FIXTURES_DIR) + "/talv15/" + name, prev + "/" + name);
    }
    before_ = Snapshot(inst_);
    files_before_ = Listing(inst_);
  }

  void SaveSettingsNow() {
    Workstation w(inst_);
    ASSERT_TRUE(SaveSettings(inst_.File("SOCMEMOR.MEM"), w.ctx().mem).ok());
  }

  std::string Previous(const std::string& name) const {
    return inst_.drive_dir() + "/TALV15/" + name;
  }

  // Runs the transfer task with `keys`.
  Outcome Transfer(const std::string& keys) {
    w_.reset();  // a workstation of its own: another one would hold the tables
    w_ = std::make_unique<Workstation>(inst_);
    w_->ctx().g.MOPCION = "4";
    return w_->Run(keys, [](RunContext& c) { ENTRAMAN(c, '4', F_RENTA); });
  }

  std::string Message() const {
    std::string line = w_->Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  // A workstation in another process runs the transfer and is killed at
  // `step` of it.
  void TransferKilledAt(std::string_view step) {
    const pid_t child = ::fork();
    if (child == 0) {
      Workstation w(inst_);
      (void)TransferFromPreviousYear(w.ctx(), "TALV15", [&](std::string_view at) {
        if (at == step) ::raise(SIGKILL);
        return Status::Ok();
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  void ExpectUnchanged() {
    const std::map<std::string, std::string> now = Snapshot(inst_);
    for (const auto& [name, bytes] : before_) {
      EXPECT_TRUE(now.at(name) == bytes) << name << " changed";
    }
  }

  Installation inst_;
  std::unique_ptr<Workstation> w_;
  std::map<std::string, std::string> before_;
  std::vector<std::string> files_before_;
};

// The default folder "TALV15  " accepted, the confirmation "+".
const char kTransferKeys[] = "{Enter}+";

TEST_F(TransferTest, TheScreenShouldAskForTheFolderAndNameTheFilesBeforeTheConfirmation) {
  ASSERT_EQ(Transfer(""), Outcome::kKeysRanOut);
  EXPECT_EQ(w_->Text(3, 24, 31), " 3.4.- RECUPERAR DATOS DE 2015 ") << w_->Dump();
  EXPECT_EQ(w_->Text(8, 17, 40), "¡ ATENCION ! con esta opción se borrarán");
  EXPECT_EQ(w_->Text(11, 17, 40), "             añadirán los datos desde el");
  EXPECT_EQ(w_->Text(16, 17, 29), "             de \"TALVERA-15\".");
  EXPECT_EQ(w_->Text(23, 4, 43), "¿ DIRECTORIO ? [TALV15  ]  [        ] Salir");
  EXPECT_EQ(w_->Cursor(), (Pos{23, 20}));

  ASSERT_EQ(Transfer("{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_->Text(14, 17, 40), "IMPORTANTE : Los datos se recuperarán de");
  EXPECT_EQ(w_->Text(15, 17, 35), "             los ficheros de 2015 :");
  EXPECT_EQ(w_->Text(16, 17, 50), Pad("             \"\\TALV15\\SOCEMPRE.DBF\" y", 50));
  EXPECT_EQ(w_->Text(17, 17, 50), Pad("             \"\\TALV15\\SOCDATOS.DBF\",", 50));
  EXPECT_EQ(w_->Text(18, 17, 50), Pad("             \"\\TALV15\\SOCCARAC.DBF\".", 50));
  EXPECT_EQ(w_->Text(23, 4, 37), "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir");
  EXPECT_EQ(w_->Cursor(), (Pos{23, 19}));

  EXPECT_EQ(Transfer("{Enter}-"), Outcome::kReturned);
  EXPECT_EQ(Transfer("        "), Outcome::kReturned) << "a blank folder leaves";
  w_.reset();
  ExpectUnchanged();
}

TEST_F(TransferTest, MinusShouldLeaveTheFolderPromptAsAtEveryPrompt) {
  for (const char* keys : {"-", "TAL-", "{Right}{Right}-"}) {
    ASSERT_EQ(Transfer(keys), Outcome::kReturned) << keys << "\n" << w_->Dump();
    EXPECT_EQ(Message(), "") << keys;
    EXPECT_EQ(w_->Bells(), 0) << keys;
  }
  w_.reset();
  ExpectUnchanged();
}

TEST_F(TransferTest, AFolderWithoutTheTablesShouldBeSaidTwice) {
  ASSERT_EQ(Transfer("NOHAY   "), Outcome::kKeysRanOut);  // typed full: the field is left
  EXPECT_EQ(Message(), "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\NOHAY!");
  EXPECT_EQ(w_->Bells(), 2);
  fs::remove(Previous("SOCCARAC.DBF"));
  ASSERT_EQ(Transfer("{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\TALV15!");
  w_.reset();
  ExpectUnchanged();
}

TEST_F(TransferTest, TheCompaniesShouldBeThePreviousYearsOnesOneYearOnUnfinishedAndFree) {
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  RunContext& c = w_->ctx();
  EXPECT_FALSE(LocateCompany(Db(c, 5))) << "this year's companies are replaced";
  EXPECT_FALSE(LocateCompany(Db(c, 12))) << "a deleted company is not carried";
  struct Expected {
    int number;
    Date ini, fin;
    std::string periodo;
  };
  const std::vector<Expected> expected = {
      {3, Date::FromYmd(2016, 1, 1), Date::FromYmd(2016, 12, 31), "1"},
      {8, Date::FromYmd(2016, 7, 1), Date::FromYmd(2017, 6, 30), "2"},
      {15, Date::FromYmd(2016, 3, 1), Date::FromYmd(2017, 2, 28), "2"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.number);
    ASSERT_TRUE(LocateCompany(Db(c, e.number)));
    DbfTable& t = c.db.EMPRE;
    EXPECT_EQ(t.DateValue("PERINI"), e.ini);
    EXPECT_EQ(t.DateValue("PERFIN"), e.fin);
    EXPECT_EQ(t.Text("PERIODO"), e.periodo);
    for (const char* state : {"ESTADO", "CUENTA", "MEMORIA", "CARACTER"}) {
      EXPECT_EQ(t.Text(state), "  ") << state;
    }
    EXPECT_EQ(t.Text("TOMO"), Pad("", 6)) << "missing in the previous table: blank";
  }
  ASSERT_TRUE(LocateCompany(Db(c, 8)));
  EXPECT_EQ(c.db.EMPRE.Text("NOMBRE"), Pad("BETA EJERCICIO PARTIDO S.L.", 35));
  EXPECT_EQ(c.db.EMPRE.Text("MUNIC"), Pad("ALCAL\xB5 DE HENARES", 25));  // Á in code page 850
  EXPECT_EQ(c.db.EMPRE.Text("HOJA"), Pad("M-22222", 8));
  EXPECT_EQ(c.db.EMPRE.RecCount(), 3u);
  EXPECT_EQ(Message(), "") << "back to the menu";
}

TEST_F(TransferTest, TheTextSectionsShouldBeCarriedInTheirOrderWithI3Converted) {
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  const std::string i3_alfa = std::string("0 ++A CDEFGHIJ") + "111111" + "111111" + "333333" +
                              "333333" + " 8  " + "201+" + " Y " + "abcd" + "    " +
                              "  1.50  2.50" + "30-03-17";
  const std::string i3_beta = std::string("4  +") + std::string(10, ' ') + "7     7     " +
                              std::string(12, ' ') + " 8  " + "121 " + std::string(7, ' ') +
                              "    " + std::string(12, ' ') + "30-03-17";
  ASSERT_EQ(i3_beta.size(), 77u);
  const std::vector<Row> expected = {
      {false, 3, "I3", i3_alfa},
      {false, 8, "I3", i3_beta},
      {false, 3, "I2", Pad("FABRICACION DE PIENSOS", 50) + "1091"},
      {false, 3, "I3", "6     7     8     9     10    "},
      {false, 3, "I3", std::string(76, ' ')},
      {false, 3, "I4", "12345678ZPEREZ GOMEZ, ANA"},
      {false, 3, "I4", "01"},
      {false, 3, "I3", std::string(76, ' ')},
      {false, 3, "P1", "B28999999PARTICIPADA S.L."},
      {false, 15, "P2", "B28777777ACCIONISTA S.L."},
      {false, 3, "T1", "SOCIO TRANSPARENTE"},
  };
  const std::vector<Row> rows = TextRows(inst_.File("SOCCARAC.DBF"));
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].company, expected[i].company);
    EXPECT_EQ(rows[i].code, expected[i].code);
    EXPECT_EQ(rows[i].text, Pad(expected[i].text, kCaracTextWidth));
  }
}

// Every value of the converted rows of a section of company 3, whose value
// n of row r was r * 1000 + n: {new row, first value, last value, old row
// (0: zero), old value of the first}.
struct Span {
  int row, from, to, old_row, old_from;
};

void ExpectSection(const Installation& inst, const char* code, size_t rows,
                   const std::vector<Span>& spans) {
  SCOPED_TRACE(code);
  const std::vector<DatosRow> got = DatosRows(inst, 3, code);
  ASSERT_EQ(got.size(), rows);
  for (const Span& s : spans) {
    for (int n = s.from; n <= s.to; ++n) {
      const double want = s.old_row == 0 ? 0 : s.old_row * 1000 + s.old_from + (n - s.from);
      EXPECT_EQ(got[static_cast<size_t>(s.row - 1)].value(n), want)
          << "row " << s.row << " value " << n;
    }
  }
}

TEST_F(TransferTest, TheNumericSectionsShouldBeConvertedValueByValue) {
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  ExpectSection(inst_, "B ", 4,
                {{1, 1, 21, 0, 0},
                 {2, 1, 32, 0, 0},
                 {3, 1, 21, 1, 1},
                 {4, 1, 32, 2, 1},
                 {1, 22, 70, 1, 22},
                 {3, 22, 70, 3, 22}});
  ExpectSection(
      inst_, "EC", 4,
      {{1, 1, 60, 3, 1}, {2, 1, 60, 4, 1}, {3, 1, 60, 0, 0}, {4, 1, 50, 0, 0}, {4, 51, 70, 4, 51}});
  ExpectSection(inst_, "M1", 2, {{2, 1, 33, 1, 1}, {2, 34, 60, 0, 0}, {1, 1, 60, 0, 0}});
  ExpectSection(inst_, "M2", 2,
                {{1, 1, 18, 0, 0},
                 {1, 19, 24, 1, 24},
                 {1, 25, 29, 0, 0},
                 {1, 30, 35, 1, 35},
                 {1, 36, 61, 0, 0},
                 {2, 1, 18, 1, 1},
                 {2, 19, 24, 2, 24},
                 {2, 25, 29, 0, 0},
                 {2, 30, 35, 2, 35},
                 {2, 36, 61, 0, 0}});
  ExpectSection(inst_, "M3", 2, {{2, 1, 12, 1, 1}, {2, 13, 60, 0, 0}, {1, 1, 60, 0, 0}});
  for (const char* code : {"M4", "M5", "M6"}) {
    ExpectSection(inst_, code, 2, {{2, 1, 60, 1, 1}, {1, 1, 60, 0, 0}});
  }
  ExpectSection(inst_, "PE", 2,
                {{1, 1, 63, 0, 0},
                 {2, 1, 7, 1, 1},
                 {2, 8, 9, 0, 0},
                 {2, 10, 18, 1, 8},
                 {2, 19, 19, 0, 0},
                 {2, 20, 50, 1, 17},
                 {2, 51, 63, 1, 48}});
  // Sections not carried.
  for (const char* code : {"A1", "A6", "D1", "L1", "CO", "T2", "TR"}) {
    EXPECT_TRUE(DatosRows(inst_, 3, code).empty()) << code;
  }
  // Current assets 100 and previous 50 become current 0 and previous 100;
  // the deleted notes row is not carried.
  const std::vector<DatosRow> delta = DatosRows(inst_, 15, "B ");
  ASSERT_EQ(delta.size(), 4u);
  EXPECT_EQ(delta[0].value(1), 0);
  EXPECT_EQ(delta[2].value(1), 100);
  EXPECT_TRUE(DatosRows(inst_, 15, "M1").empty());
  // Sections short of rows get them all, after every other row.
  const std::vector<DatosRow> beta = DatosRows(inst_, 8, "B ");
  ASSERT_EQ(beta.size(), 4u);
  EXPECT_EQ(beta[0].value(1), 0);
  EXPECT_EQ(beta[1].value(1), 0);
  EXPECT_EQ(beta[2].value(1), 100);
  EXPECT_EQ(beta[3].value(1), 70);
  const std::vector<DatosRow> beta_pe = DatosRows(inst_, 8, "PE");
  ASSERT_EQ(beta_pe.size(), 2u);
  EXPECT_EQ(beta_pe[1].value(1), 5000);
  EXPECT_EQ(beta_pe[1].value(51), 5000);
  EXPECT_EQ(beta_pe[0].value(1), 0);
  DbfTable datos;
  ASSERT_TRUE(datos.Open(inst_.File("SOCDATOS.DBF"), DbfOpenMode::kReadOnly).ok());
  EXPECT_EQ(datos.RecCount(), 32u);
  ASSERT_TRUE(datos.GoTo(30).ok());
  EXPECT_EQ(datos.Number("EMPRESA"), 8);
  EXPECT_EQ(datos.Text("APARTADO"), "B ") << "the missing rows at the end";
}

TEST_F(TransferTest, TheDeclarationShouldOpenWithLastYearsFiguresAsComparative) {
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  // The indexes are in place: a workstation started now finds the sections.
  Workstation check(inst_);
  RunContext& c = check.ctx();
  c.g.MNUMERO = 3;
  F_DATOSINI(c, 3);
  EXPECT_EQ(c.decl.A_ACTI1[1], 0);
  EXPECT_EQ(c.decl.A_ACTI2[1], 1001);
  EXPECT_EQ(c.decl.A_PASI2[32], 2032);
  EXPECT_EQ(c.decl.A_RESU2[20], 1017);
  EXPECT_EQ(c.decl.A_DIST2[1], 1048);
  EXPECT_EQ(c.decl.M_REGTRIBU, "0");
  EXPECT_EQ(ReadTextSection(Db(c, 3), "I2").size(), 1u);
  for (const char* ndx : {"SOCEMPRE.NDX", "SOCCARAC.NDX", "SOCDATOS.NDX"}) {
    EXPECT_NE(before_.at(ndx), ReadBytes(inst_.File(ndx))) << ndx << " written anew";
  }
}

TEST_F(TransferTest, TheSettingsShouldBeThePreviousYearsWithTheFolderAsPreviousYear) {
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  Settings saved;
  ASSERT_TRUE(LoadSettings(inst_.File("SOCMEMOR.MEM"), &saved).ok());
  EXPECT_EQ(saved.MMEMDIRANT, "TALV15  ");
  EXPECT_EQ(saved.MMEMDIRWIN, Pad("C:\\UTIL\\VISOR", 40));
  EXPECT_EQ(saved.MMEMPAGINA, 60);
  EXPECT_TRUE(saved.extra.empty()) << "only the MMEM variables are saved";
  const Settings& now = w_->ctx().mem;
  EXPECT_EQ(now.MMEMDIRWIN, Pad("C:\\UTIL\\VISOR", 40));
  EXPECT_EQ(now.MMEMLIMI2, "+") << "forced in memory as at start-up";
}

// The script that reads LIBROS.DBF with python3-dbfread.
constexpr char kReadBooks[] = R"(
import sys, dbfread
sys.stdout.reconfigure(encoding="utf-8")
t = dbfread.DBF(sys.argv[1], load=True, encoding="cp850")
print("fields", ",".join("%s:%s:%d" % (f.name, f.type, f.length) for f in t.fields))
for r in t.records:
    print("|".join(str(v) for v in r.values()))
print("deleted", len(t.deleted))
)";

std::string PythonWithDbfread() {
  for (const char* candidate : {"python3", "/usr/bin/python3"}) {
    std::string python, output;
    int code = -1;
    if (!FindInSearchPath(candidate, &python).ok()) continue;
    const char* probe =
        "import importlib.util, sys; sys.exit(importlib.util.find_spec('dbfread') is None)";
    if (RunCapturingOutput(python, {"-c", probe}, &output, &code).ok() && code == 0) return python;
  }
  return "";
}

TEST_F(TransferTest, TheBooksTableShouldBeARealDbaseTableAnotherReaderReads) {
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  const std::string python = PythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3-dbfread is not installed";
  std::string output;
  int code = -1;
  ASSERT_TRUE(
      RunCapturingOutput(python, {"-c", kReadBooks, inst_.File("LIBROS.DBF")}, &output, &code)
          .ok());
  ASSERT_EQ(code, 0) << output;
  EXPECT_EQ(output,
            "fields NOMBRE:C:35,NIF:C:10,CODIGVIA:C:2,NOMBRVIA:C:30,NUMERVIA:C:3,"
            "CODIGPOS:C:5,MUNIC:C:25,PERFIN:D:8,HOJA:C:8\n"
            "ALFA CALENDARIO S.A.|A28000003|CL|MAYOR|1|28001|MADRID|2016-12-31|M-11111\n"
            "BETA EJERCICIO PARTIDO S.L.|B28000008|CL|ALCALA|25|28014|ALCALÁ DE HENARES|"
            "2017-06-30|M-22222\n"
            "DELTA BISIESTO S.A.|A28000015|AV|CASTELLANA|1|28001|MADRID|2017-02-28|M-33333\n"
            "deleted 0\n");
}

TEST_F(TransferTest, AnotherWorkstationUsingTheTablesShouldStopItBeforeAnythingChanges) {
  Workstation other(inst_);
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "¡ FICHEROS EN USO EN OTRO PUESTO ! NO SE HA CAMBIADO NADA");
  ExpectUnchanged();
  EXPECT_TRUE(LocateCompany(Db(w_->ctx(), 5))) << "the tables are open again";
  EXPECT_TRUE(LocateCompany(Db(other.ctx(), 5)));
  w_.reset();
  ExpectUnchanged();
}

// The other workstation is another process that keeps the program's tables
// open until it is told to end.
TEST_F(TransferTest, AnotherProcessUsingTheTablesShouldStopItUntilItEnds) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    {
      Workstation other(inst_);
      char byte = 'r';
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(done[0], &byte, 1);
    }
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "¡ FICHEROS EN USO EN OTRO PUESTO ! NO SE HA CAMBIADO NADA");
  w_.reset();
  ExpectUnchanged();
  EXPECT_EQ(Listing(inst_), files_before_) << "no file left behind";

  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  EXPECT_TRUE(LocateCompany(Db(w_->ctx(), 3))) << "made once the other has ended";
}

// The whole way a user goes: the program started, main menu "3", the
// transfer, back to the maintenance menu; then main menu "2", the total
// listing shows the carried companies, each unfinished in all three.
TEST_F(TransferTest, TheMainMenuShouldCarryTheYearAndListTheCarriedCompanies) {
  Driver d;
  UseInstallation(d, inst_);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned) << d.Dump();
  ASSERT_EQ(d.Run("34{Enter}+", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(3).find(" 3.- MANTENIMIENTO DE FICHEROS "), std::string::npos) << d.Dump();
  EXPECT_EQ(d.ctx().mem.MMEMDIRANT, "TALV15  ");
  ASSERT_EQ(d.Run("24{Enter}{Enter} x", [](RunContext& c) { MainMenu(c); }),
            Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(3).find(" 2.- LISTADOS INFORMATIVOS "), std::string::npos) << d.Dump();
  const std::string listing = ReadBytes(inst_.File("LISSOCIE.TXT"));
  const std::string words = "INACABADA INACABADA INACABADA";
  for (const std::string& line :
       {"          3  " + Pad("ALFA CALENDARIO S.A.", 35) + "  " + words,
        "          8  " + Pad("BETA EJERCICIO PARTIDO S.L.", 35) + "  " + words,
        "         15  " + Pad("DELTA BISIESTO S.A.", 35) + "  " + words,
        "          3  DECLARACIONES LISTADAS" + std::string(21, ' ') + "  0" +
            std::string(7, ' ') + "  0" + std::string(7, ' ') + "  0"}) {
    EXPECT_NE(listing.find("\r\n" + line), std::string::npos) << line << "\n" << listing;
  }
  EXPECT_EQ(listing.find("ACTUAL DE 2016"), std::string::npos) << "this year's company is gone";
  (void)CloseTables(d.ctx().db);
}

// This year's own folder typed as the previous year's: its tables would be
// read while they are replaced.
TEST_F(TransferTest, ThisInstallationsOwnFolderShouldBeRefused) {
  ASSERT_EQ(Transfer("TALV16{Enter}+"), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "¡ TRASPASO ANULADO ! NO SE HA CAMBIADO NADA") << w_->Dump();
  EXPECT_EQ(w_->Text(20, 17, 17), "Fichero : \\TALV16");
  EXPECT_TRUE(LocateCompany(Db(w_->ctx(), 5))) << "the tables are open";
  w_.reset();
  ExpectUnchanged();
  EXPECT_EQ(Listing(inst_), files_before_);
}

TEST_F(TransferTest, ADamagedPreviousTableShouldBeRefusedWithItsName) {
  const std::string datos = Previous("socdatos.dbf");
  TruncateFile(datos, static_cast<long>(fs::file_size(datos) - 500));  // rows cut off
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "¡ TRASPASO ANULADO ! NO SE HA CAMBIADO NADA");
  EXPECT_EQ(w_->Text(20, 17, 30), "Fichero : \\TALV15\\SOCDATOS.DBF");
  EXPECT_EQ(w_->Text(21, 17, 32), "Problema: El fichero está dañado");
  ExpectUnchanged();
  EXPECT_EQ(Listing(inst_), files_before_) << "no file left behind";

  // A header that is not a table's.
  fs::copy_file(std::string(TALVERA_FIXTURES_DIR) + "/talv15/socdatos.dbf", datos,
                fs::copy_options::overwrite_existing);
  PokeBytes(Previous("SOCEMPRE.DBF"), 8, std::string("\x01\x00", 2));  // header length 1
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kKeysRanOut);
  EXPECT_EQ(w_->Text(20, 17, 30), "Fichero : \\TALV15\\SOCEMPRE.DBF");
  ExpectUnchanged();

  // A settings file that is not one.
  fs::copy_file(std::string(TALVERA_FIXTURES_DIR) + "/talv15/SOCEMPRE.DBF",
                Previous("SOCEMPRE.DBF"), fs::copy_options::overwrite_existing);
  WriteBytes(Previous("SOCMEMOR.MEM"), "MMEMAVISO");
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kKeysRanOut);
  EXPECT_EQ(w_->Text(20, 17, 30), "Fichero : \\TALV15\\SOCMEMOR.MEM");
  ExpectUnchanged();
}

TEST_F(TransferTest, AFailedRenameShouldPutEveryFileBack) {
  w_ = std::make_unique<Workstation>(inst_);
  std::vector<std::string> steps;
  const TransferResult result =
      TransferFromPreviousYear(w_->ctx(), "TALV15", [&](std::string_view step) {
        steps.emplace_back(step);
        if (step == "rename SOCDATOS.DBF") return Status::IOError("SOCDATOS.DBF", "disk full");
        return Status::Ok();
      });
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  EXPECT_EQ(result.failure.context(), "SOCDATOS.DBF");
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "settings", "companies", "books", "texts", "figures", "checked",
                       "rename SOCMEMOR.MEM", "rename SOCEMPRE.NDX", "rename SOCEMPRE.DBF",
                       "rename LIBROS.DBF", "rename SOCCARAC.NDX", "rename SOCCARAC.DBF",
                       "rename SOCDATOS.NDX", "rename SOCDATOS.DBF"}));
  EXPECT_TRUE(LocateCompany(Db(w_->ctx(), 5))) << "the tables are open again";
  w_.reset();
  ExpectUnchanged();
  EXPECT_EQ(Listing(inst_), files_before_) << "no file left behind";
}

TEST_F(TransferTest, ATransferKilledInTheMiddleShouldLeaveThisYearAsItWas) {
  for (const char* step : {"books", "figures", "checked"}) {
    SCOPED_TRACE(step);
    ASSERT_NO_FATAL_FAILURE(TransferKilledAt(step));
    ExpectUnchanged();
    // The installation opens as before and a transfer can be made now.
    Workstation after(inst_);
    EXPECT_TRUE(LocateCompany(Db(after.ctx(), 5)));
  }
  ASSERT_EQ(Transfer(kTransferKeys), Outcome::kReturned) << w_->Dump();
  EXPECT_TRUE(LocateCompany(Db(w_->ctx(), 3)));
}

// Killed while the new files are being renamed into place: some are the new
// year's, some still this year's.  The next start of the program puts this
// year's back, whole, before it opens the tables.
TEST_F(TransferTest, ATransferKilledWhileRenamingShouldBeUndoneByTheNextStart) {
  for (const char* step : {"rename SOCEMPRE.DBF", "rename SOCCARAC.DBF", "rename SOCDATOS.DBF"}) {
    SCOPED_TRACE(step);
    ASSERT_NO_FATAL_FAILURE(TransferKilledAt(step));
    EXPECT_NE(Snapshot(inst_), before_) << "left half replaced";
    Driver d;
    UseInstallation(d, inst_);
    d.Type("x");
    ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned) << d.Dump();
    EXPECT_TRUE(LocateCompany(Db(d.ctx(), 5)));
    EXPECT_FALSE(LocateCompany(Db(d.ctx(), 3)));
    (void)CloseTables(d.ctx().db);
    ExpectUnchanged();
    EXPECT_EQ(Listing(inst_), files_before_) << "nothing left beside";
  }
}

}  // namespace
}  // namespace talvera::testing
