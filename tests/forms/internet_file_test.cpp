// The form viewer from the declaration menu (option 8): its page menu, the
// printing of pages through the Windows print file and the outside program,
// and "P ": the filing file written on disk, the two answers of its screen
// and the state they leave, the folder created when missing, a file that
// cannot be written named on row 23 with nothing left behind.
#include "forms/internet_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_viewer.h"
#include "menus/main_menu.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/company_rows.h"
#include "support/driver.h"
#include "support/filing_golden.h"
#include "support/installation.h"
#include "support/print_stand_ins.h"

namespace talvera::testing {
namespace {

constexpr char kPrintQuestion[] = "¿ IMPRIMIR ?  [ ]  [-] Salir";
constexpr char kMarkQuestion[] = "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No";

// The company of these tests has no NIF, signer...: the list of what is
// missing comes after "¿ IMPRIMIR ?", and "+" goes on to write the file.
const std::string kPastTheCheck = "+";

class InternetFileTest : public ::testing::Test {
 protected:
  // Company 4, finished (`estado`), started on a workstation, with a result
  // to pay of 1500.25 and, when `cooperative`, the cooperative regime.
  void SetUpCompany(const std::string& estado, bool cooperative = false) {
    TestCompany c{4, "DELTA SA"};
    c.estado = estado;
    AddCompanies(inst_, {c});
    UseInstallation(d_, inst_);
    d_.Type("x");
    ASSERT_EQ(d_.Run([](RunContext& ctx) { StartUp(ctx); }), Outcome::kReturned);
    AddDatosRow(d_.ctx(), 4, "L5", {{19, 1500.25}});
    if (cooperative) AddCaracRow(d_.ctx(), 4, "I3", "4" + std::string(76, ' '));
  }

  std::string Folder() const { return inst_.drive_dir() + "/AEAT/200"; }
  std::string File() const { return Folder() + "/20016004.SOC"; }
  std::string Estado() const { return CompanyField(inst_, 4, "ESTADO"); }

  // Main menu "1", company 4, option 8, then the keys queued in the driver.
  Outcome Run() {
    return d_.Run([](RunContext& c) { MainMenu(c); });
  }
  void Open() { d_.Type("14{Enter}8"); }

  std::string MessageLine() const {
    std::string line = d_.Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  bool AtDeclarationMenu() const {
    return d_.Text(5, 17, 27) == "[1] Datos de Identificación" && d_.Text(23, 4, 10) == "¿ OPCION ?";
  }

  Installation inst_;
  Driver d_;
};

TEST_F(InternetFileTest, ShouldWriteTheFileInANewFolderAndMarkTheDeclarationPrinted) {
  SetUpCompany("- ");
  std::filesystem::remove_all(inst_.drive_dir() + "/AEAT");
  std::string print_question, mark_question, screen;
  std::vector<std::string> lines;
  Open();
  d_.Type("P ");
  d_.keys().Call([&] {
    print_question = MessageLine();
    for (int row = 6; row <= 14; ++row) {
      std::string line = d_.Text(row, 10, 60);
      lines.push_back(line.erase(line.find_last_not_of(' ') + 1));
    }
  });
  d_.Type(" " + kPastTheCheck);
  d_.keys().Call([&] {
    mark_question = MessageLine();
    screen = d_.Dump();
  });
  d_.Type("+");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(print_question, kPrintQuestion);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Con esta opción se prepara el fichero para Internet",
                       "del Impuesto de Sociedades que se guardará en la",
                       "carpeta \\Aeat\\200 del disco origen del programa",
                       "con el nombre : 20016004.SOC.",
                       "",
                       "Para todas las entidades sujetas al Impuesto sobre",
                       "Sociedades, es obligatoria la presentación por",
                       "Internet mediante el fichero generado con la opción",
                       "del programa \"P \".",
                   }));
  EXPECT_EQ(mark_question, kMarkQuestion);
  EXPECT_NE(screen.find(" 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES "), std::string::npos) << screen;
  EXPECT_NE(screen.find("con el nombre : 20016004.SOC."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Empresa    :   4 DELTA SA"), std::string::npos) << screen;

  std::string bytes;
  ASSERT_TRUE(ReadFileToString(File(), &bytes).ok());
  EXPECT_EQ(bytes.substr(0, 22), "<T200020160A0000><AUX>");
  EXPECT_EQ(bytes.substr(bytes.size() - 20), "</T200020160A0000>\r\n");
  const std::vector<FileRecord> records = SplitFilingFile(bytes);
  std::string tags;
  for (const FileRecord& r : records) tags += r.tag + " ";
  EXPECT_EQ(tags, "010 020 030 040 050 060 070 080 100 110 120 130 140 190 DID ");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().bytes.substr(115, 17), "00000000000150025") << "the result to pay";
  EXPECT_EQ(std::filesystem::directory_iterator(Folder())->path().filename(), "20016004.SOC")
      << "nothing else is left in the folder";
  EXPECT_EQ(Estado(), "+ ");
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

TEST_F(InternetFileTest, ShouldLeaveTheDeclarationPendingOnMinus) {
  SetUpCompany("+ ");
  Open();
  d_.Type("P  " + kPastTheCheck + "-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_TRUE(FileExists(File()));
  EXPECT_EQ(Estado(), "- ");
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

TEST_F(InternetFileTest, ShouldWriteNothingOnMinusAtThePrintQuestionButStillAskToMark) {
  SetUpCompany("- ");
  std::string mark_question;
  Open();
  d_.Type("P -");
  d_.keys().Call([&] { mark_question = MessageLine(); });
  d_.Type("+");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(mark_question, kMarkQuestion);
  EXPECT_FALSE(FileExists(File()));
  EXPECT_EQ(Estado(), "+ ");
}

TEST_F(InternetFileTest, ShouldReplaceAnExistingFileWhole) {
  SetUpCompany("- ");
  std::filesystem::create_directories(Folder());
  std::ofstream(File()) << std::string(100000, 'x');
  Open();
  d_.Type("P  " + kPastTheCheck + "+");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(File(), &bytes).ok());
  EXPECT_LT(bytes.size(), 100000u);
  EXPECT_EQ(bytes.find('x'), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 20), "</T200020160A0000>\r\n");
}

TEST_F(InternetFileTest, ShouldNameAFileThatCannotBeWrittenLeaveNothingBehindAndNotAskToMark) {
  const struct {
    const char* what;
    void (*block)(const std::string& drive, const std::string& file);
  } cases[] = {
      {"a file where the folder should be: \\AEAT NO ES UNA CARPETA",
       [](const std::string& drive, const std::string&) {
         std::filesystem::remove_all(drive + "/AEAT");
         std::ofstream(drive + "/AEAT") << "not a folder";
       }},
      {"a folder where the file should be: ES UNA CARPETA",
       [](const std::string&, const std::string& file) { std::filesystem::create_directories(file); }},
  };
  for (const auto& c : cases) {
    Installation inst;
    Driver d;
    TestCompany company{4, "DELTA SA"};
    company.estado = "+ ";
    AddCompanies(inst, {company});
    UseInstallation(d, inst);
    d.Type("x");
    ASSERT_EQ(d.Run([](RunContext& ctx) { StartUp(ctx); }), Outcome::kReturned);
    const std::string folder = inst.drive_dir() + "/AEAT/200";
    const std::string file = folder + "/20016004.SOC";
    c.block(inst.drive_dir(), file);
    std::string failure, mark_question;
    d.Type("14{Enter}8P  " + kPastTheCheck);
    d.keys().Call([&] { failure = d.Text(23, 4, 75); });
    d.Type("x");
    d.keys().Call([&] { mark_question = d.Text(23, 4, 48); });
    d.Type("-");
    ASSERT_EQ(d.Run([](RunContext& ctx) { MainMenu(ctx); }), Outcome::kKeysRanOut);
    EXPECT_EQ(failure.rfind("¡ NO SE PUEDE GRABAR \\AEAT\\200\\20016004.SOC: ", 0), 0u) << c.what << ": " << failure;
    const std::string reason = std::string(c.what).substr(std::string(c.what).find(": ") + 2);
    EXPECT_NE(failure.find(": " + reason + " !"), std::string::npos)
        << c.what << ": " << failure << " (the reason in the program's words, never the system's)";
    EXPECT_NE(mark_question, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?")
        << c.what << ": nothing new was prepared";
    EXPECT_FALSE(std::filesystem::is_regular_file(file)) << c.what;
    if (std::filesystem::is_directory(folder)) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "20016004.SOC") << c.what << ": nothing but the folder in the way";
      }
    }
    EXPECT_EQ(CompanyField(inst, 4, "ESTADO"), "+ ") << c.what << ": not marked";
  }
}

TEST_F(InternetFileTest, AFileRefusedSetsThePreviousOneAsideSaysSoAndDoesNotAskToMark) {
  SetUpCompany("- ");
  // A telephone number longer than page 1 holds, and a file prepared
  // before with other figures.
  ASSERT_TRUE(LocateCompany(Db(d_.ctx(), 4)));
  ASSERT_TRUE(d_.ctx().db.EMPRE.RecLock(0).ok());
  ASSERT_TRUE(d_.ctx().db.EMPRE.SetField("TELEFONO", "9155512345").ok());
  ASSERT_TRUE(d_.ctx().db.EMPRE.UnlockAll().ok());
  std::filesystem::create_directories(Folder());
  std::ofstream(File()) << "old figures";
  std::string refused, aside, after;
  Open();
  d_.Type("P  " + kPastTheCheck);
  d_.keys().Call([&] { refused = MessageLine(); });
  d_.Type("x");
  d_.keys().Call([&] { aside = MessageLine(); });
  d_.Type("x");
  d_.keys().Call([&] { after = MessageLine(); });
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(refused, "¡ VALOR DEMASIADO GRANDE EN PAGINA 1 POSICION 130 ! FICHERO NO GRABADO");
  EXPECT_EQ(aside, "¡ EL FICHERO ANTERIOR \\AEAT\\200\\20016004.SOC PASA A LLAMARSE 20016004.OLD !");
  EXPECT_NE(after.find("OPCION"), std::string::npos) << "back at the viewer, not asked to mark";
  EXPECT_FALSE(FileExists(File())) << "no stale file left to be sent";
  std::string old;
  ASSERT_TRUE(ReadFileToString(Folder() + "/20016004.OLD", &old).ok());
  EXPECT_EQ(old, "old figures");
  EXPECT_EQ(Estado(), "- ") << "not marked";
}

// ---- The viewer's menu and printing ------------------------------------------

TEST_F(InternetFileTest, TheMenuMarksOnlyThePagesThatApplyAndRefusesTheOthers) {
  SetUpCompany("- ", /*cooperative=*/true);
  std::string menu, title, entry22;
  std::vector<bool> marks(21, false);
  int bells_before = 0, bells_after = 0;
  Open();
  d_.keys().Call([&] {
    menu = d_.Dump();
    title = d_.Text(3, 1, 78);
    entry22 = d_.Text(15, 17, 32);
    for (int row = 5; row <= 20; ++row) marks[static_cast<size_t>(row)] = d_.Text(row, 16, 1) == "»";
    bells_before = d_.Bells();
  });
  d_.Type("15");  // not marked
  d_.Type("00");  // all pages: only when printing
  d_.keys().Call([&] { bells_after = d_.Bells(); });
  d_.Type("-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  for (int row = 5; row <= 20; ++row) {
    if (row == 19) continue;
    const bool marked = row <= 10 || row == 15 || row == 20;
    EXPECT_EQ(marks[static_cast<size_t>(row)], marked) << "row " << row << "\n" << menu;
  }
  EXPECT_EQ(entry22, "[22] Reser.Canarias/Cooperativas");
  EXPECT_NE(title.find(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA "), std::string::npos) << menu;
  EXPECT_EQ(bells_after - bells_before, 2) << "each refused code sounds the warning";
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
  EXPECT_FALSE(FileExists(File()));
}

TEST_F(InternetFileTest, TheMenuListsEveryPageAndPageOneIsDrawnWithItsValues) {
  SetUpCompany("- ");
  std::vector<std::string> entries;
  std::string company, prompt, note, title, name, start;
  Open();
  d_.keys().Call([&] {
    company = d_.Text(1, 4, 25);
    prompt = MessageLine();
    for (int row = 5; row <= 20; ++row) {
      std::string line = d_.Text(row, 17, 55);
      entries.push_back(line.erase(line.find_last_not_of(' ') + 1));
    }
  });
  d_.Type("1 ");
  d_.keys().Call([&] {
    note = MessageLine();
    title = d_.Text(3, 1, 43);
    name = d_.Text(5, 34, 9);
    start = d_.Text(8, 34, 9);
  });
  d_.Type("{End}-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(company, "Empresa    :   4 DELTA SA");
  EXPECT_EQ(prompt, "¿ PAGINA ?   [  ]  [- ] Salir / [+ ] Por Impresora");
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "[1 ] Carátula Declaración",
                         "[2 ] Administr., Participaciones",
                         "[3 ] Balance                    (Pág. 3, 4, 5 y 6)",
                         "[7 ] Pérdidas y Ganancias       (Pág. 7, 8 y 19)",
                         "[10] Estado de Cambios          (Pág. 10 y 11)",
                         "[12] Liquidación                (Pág. 12, 13 y 14)",
                         "[15] Compensaciones/Deducciones  (I)",
                         "[16] Compensaciones/Deducciones  (II)",
                         "[17] Compensaciones/Deducciones  (III)",
                         "[21] Grupos",
                         "[22] Reser.Canarias/Cooperativas",
                         "[23] Fusiones, Escisiones, Canjes",
                         "[24] Agrup.Inter.Econ./UTE",
                         "[26] Tributación Conjunta",
                         "",
                         "[P ] Preparación Fichero Internet",
                     }));
  // Page 1 stops at its first break with the company's identification.
  EXPECT_EQ(note, "VISUALIZANDO PAGINA 1   / [Fin] FINALIZA");
  EXPECT_EQ(title, "CARATULA: IDENTIFICACION Y DEVENGO (PAG. 1)");
  EXPECT_EQ(name, "DELTA SA ");
  EXPECT_EQ(start, "01-01-16 ");
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

TEST_F(InternetFileTest, PrintingAllPagesGoesToThePrintFileAndTheOutsideProgram) {
  SetUpCompany("- ");
  OutsideProgram editor(inst_, d_.ctx());
  d_.ctx().mem.MMEMIMPWIN = "+";
  std::string title;
  Open();
  d_.Type("+");
  d_.keys().Call([&] { title = d_.Text(3, 1, 78); });
  d_.Type("00");
  d_.Type("-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_NE(title.find(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA "), std::string::npos) << title;
  std::string printed;
  ASSERT_TRUE(ReadFileToString(inst_.File("VISSOCIE.TXT"), &printed).ok());
  const std::string dashes(79, '-');
  const std::vector<std::string> pages = {"1 ", "2 ", "3 ", "7 ", "10", "12"};
  size_t at = 0;
  for (const std::string& page : pages) {
    // The heading: MNOMBREVIS (the name as stored, with its blanks), two
    // spaces and the page, trailing blanks removed in the print file.
    const size_t heading = printed.find(" Empresa :   4 DELTA SA ", at);
    ASSERT_NE(heading, std::string::npos) << "page " << page << "\n" << printed;
    const size_t line_end = printed.find("\r\n", heading);
    const std::string pagina = "  PAGINA " + std::string(page[1] == ' ' ? page.substr(0, 1) : page);
    EXPECT_EQ(printed.substr(line_end - pagina.size(), pagina.size()), pagina) << "page " << page;
    const size_t separator = printed.find(dashes, heading);
    ASSERT_NE(separator, std::string::npos) << "after page " << page;
    at = separator + dashes.size();
  }
  EXPECT_EQ(at, printed.size()) << "the last page ends the file with its line of dashes";
  EXPECT_EQ(editor.Calls(), (std::vector<std::string>{inst_.File("VISSOCIE.TXT")}));
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

TEST_F(InternetFileTest, PrintingToThePortSetsThePageLengthFirst) {
  SetUpCompany("- ");
  FakePrinter* port = UseFakePrinter(d_.ctx());
  d_.ctx().mem.MMEMIMPWIN = "-";
  d_.ctx().mem.MMEMIMPRE = "+";
  d_.ctx().g.MLONG = 66;
  Open();
  d_.Type("+10-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  ASSERT_EQ(port->jobs().size(), 1u);
  const std::string& job = port->jobs()[0];
  EXPECT_EQ(job.substr(0, 3), std::string("\x1b" "C") + char(66));
  EXPECT_NE(job.find("Empresa :   4 DELTA SA"), std::string::npos) << job;
  EXPECT_NE(job.find("PAGINA 10"), std::string::npos) << job;
  EXPECT_EQ(job.substr(job.size() - 2), "\f\r") << "the page is ejected at the end";
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

TEST_F(InternetFileTest, APrinterThatIsNotReadyCanBeGivenUpForTheScreen) {
  SetUpCompany("- ");
  FakePrinter* port = UseFakePrinter(d_.ctx());
  port->set_ready_after(-1);
  d_.ctx().mem.MMEMIMPWIN = "-";
  d_.ctx().mem.MMEMIMPRE = "+";
  std::string warning, title;
  Open();
  d_.Type("+10");
  d_.keys().Call([&] { warning = d_.Text(23, 4, 43); });
  d_.Type("-");
  d_.keys().Call([&] { title = d_.Text(3, 1, 78); });
  d_.Type("-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(warning, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir");
  EXPECT_NE(title.find(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA "), std::string::npos) << title;
  EXPECT_TRUE(port->jobs().empty());
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

TEST_F(InternetFileTest, EndAtAScreenBreakEndsThePage) {
  SetUpCompany("- ");
  std::string at_break, after;
  Open();
  d_.Type("3 ");  // the balance sheet: more lines than one screen
  d_.keys().Call([&] { at_break = d_.Text(23, 4, 40); });
  d_.Type("{End}");
  d_.keys().Call([&] { after = d_.Text(23, 4, 10); });
  d_.Type("-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(at_break.rfind("VISUALIZANDO PAGINA 3", 0), 0u) << at_break;
  EXPECT_EQ(after, "¿ PAGINA ?") << "back at the page menu";
  EXPECT_TRUE(AtDeclarationMenu()) << d_.Dump();
}

}  // namespace
}  // namespace talvera::testing
