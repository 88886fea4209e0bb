// Listings of declarations (ENTRALIS): the limits and their texts, the
// confirmation, the four selections with their status words and counters,
// the listing file with its single heading, the printer with a heading per
// page and its page breaks, the printer readiness loop and the viewer
// program.  The expected bytes are written out here from the layout of a
// listing: heading rows 1, 3, 5 and 6, one row per company (number at
// column 8, name at 13, words at 50), the closing line with the counters at
// 56, 66 and 76.
#include "utilities/listings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/settings.h"
#include "store/settings_file.h"
#include "support/company_rows.h"
#include "support/installation.h"
#include "support/print_stand_ins.h"
#include "support/temp_dir.h"

namespace talvera::testing {
namespace {

const std::string kCrLf = "\r\n";

std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Num3(int n) {
  std::string s = std::to_string(n);
  return Sp(3 - static_cast<int>(s.size())) + s;
}

// The heading rows 0 to 6 as lines (row 0 is empty: the first value stands
// at row 1).
std::vector<std::string> HeadingLines(const std::string& title) {
  return {"",
          Sp(5) + "Fecha : 15-03-17",
          "",
          Sp(13) + title,
          "",
          Sp(5) + "NUMERO  NOMBRE " + Sp(30) + "I.SOCIED. BAL./PER. MEM./I.G.",
          Sp(5) + std::string(74, '-')};
}

std::string CompanyLine(int number, const std::string& name, const std::string& words) {
  return Sp(8) + Num3(number) + Sp(2) + Pad(name, 35) + Sp(2) + words;
}

std::string ClosingLine(int count, int c1, int c2, int c3) {
  return Sp(8) + Num3(count) + Sp(2) + "DECLARACIONES LISTADAS" + Sp(21) + Num3(c1) + Sp(7) +
         Num3(c2) + Sp(7) + Num3(c3);
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += kCrLf;
    out += lines[i];
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find(kCrLf, start);
    lines.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

const std::string kInacabada = "INACABADA";
const std::string kPte = "PTE.IMPR.";
const std::string kImpresa = "IMPRESA  ";
const std::string kBlank = Sp(9);

std::string Words(const std::string& a, const std::string& b, const std::string& c) {
  return a + " " + b + " " + c;
}

class ListingsTest : public ::testing::Test {
 protected:
  ListingsTest() {
    RunContext& c = w_.ctx();
    c.g.MFECHA = Date::FromYmd(2017, 3, 15);
    c.g.MLONG = 66;
    c.mem.MMEMIMPWIN = "+";
    c.mem.MMEMIMPRE = "+";
    c.mem.MMEMDIRWIN = Pad("C:\\NOVISOR", 40);  // no such program: the file stays
  }

  void Add(int number, const std::string& name, const std::string& estado = "  ",
           const std::string& cuenta = "  ", const std::string& memoria = "  ") {
    AddCompany(w_.ctx(), number, name,
               {{"ESTADO", estado}, {"CUENTA", cuenta}, {"MEMORIA", memoria}});
  }

  // Runs listing `option` with `keys` typed.
  Outcome Listing(char option, const std::string& keys) {
    w_.ctx().g.MOPCION = std::string(1, option);  // as the listings menu leaves it
    w_.ResetBells();
    return w_.Run(keys, [option](RunContext& c) { ENTRALIS(c, option); });
  }

  std::string ListingFile() const { return ReadBytes(inst_.File(kListingFile)); }
  bool ListingFileExists() const {
    struct stat st;
    return ::stat(inst_.File(kListingFile).c_str(), &st) == 0;
  }
  std::string Message() const {
    std::string line = w_.Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  Installation inst_;
  Workstation w_{inst_};
  FakePrinter* printer_ = UseFakePrinter(w_.ctx());
};

// Every limit kept (0 and 999), the answer blank: the listing is written.
const char kAllAndPrint[] = "{Enter}{Enter} ";

TEST_F(ListingsTest, TheTotalListingFileShouldHoldOneHeadingTheLinesAndTheClosingLine) {
  Add(7, "BETA S.L.", "L ", "  ", "  ");
  Add(3, "ALFA S.A.", "  ", "- ", "+ ");
  Add(12, "GAMMA S.A.", "+ ", "+ ", "- ");
  ASSERT_EQ(Listing('4', kAllAndPrint), Outcome::kKeysRanOut);  // the viewer message waits

  std::vector<std::string> lines = HeadingLines(" 2.4.- LISTADO TOTAL DE DECLARANTES ");
  lines.push_back(CompanyLine(3, "ALFA S.A.", Words(kInacabada, kPte, kImpresa)));
  lines.push_back(CompanyLine(7, "BETA S.L.", Words(kInacabada, kInacabada, kInacabada)));
  lines.push_back(CompanyLine(12, "GAMMA S.A.", Words(kImpresa, kImpresa, kPte)));
  lines.push_back(ClosingLine(3, 0, 0, 0));
  EXPECT_EQ(ListingFile(), Join(lines));
  EXPECT_EQ(w_.Text(3, 21, 36), " 2.4.- LISTADO TOTAL DE DECLARANTES ") << w_.Dump();
  EXPECT_EQ(Message(), "\xc2\xa1 VISOR NO DISPONIBLE ! EL LISTADO QUEDA EN LISSOCIE.TXT");
  EXPECT_EQ(w_.ctx().mem.MMEMLASER, "-");
}

// The same five companies through listings 1 to 3.
struct SelectionCase {
  char option;
  const char* title;
  std::vector<std::string> lines;  // company lines
  std::string closing;
};

TEST_F(ListingsTest, EachListingShouldSelectItsCompaniesWithTheirWordsAndCountThem) {
  Add(1, "UNO S.A.", "  ", "  ", "  ");
  Add(2, "DOS S.A.", "L ", "- ", "+ ");   // settled, not finished
  Add(3, "TRES S.A.", "- ", "- ", "  ");  // accounts figures finished, texts not
  Add(4, "CUATRO S.A.", "+ ", "+ ", "+ ");
  Add(5, "CINCO S.A.", "+ ", "- ", "- ");
  const std::vector<SelectionCase> cases = {
      {'1',
       " 2.1.- LISTADO DE DECLARACIONES INACABADAS ",
       {CompanyLine(1, "UNO S.A.", Words(kInacabada, kInacabada, kInacabada)),
        CompanyLine(2, "DOS S.A.", Words(kInacabada, kBlank, kBlank)),
        CompanyLine(3, "TRES S.A.", Words(kBlank, kBlank, kInacabada))},
       ClosingLine(3, 2, 1, 2)},
      {'2',
       " 2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR ",
       {CompanyLine(2, "DOS S.A.", Words(kBlank, kPte, kBlank)),
        CompanyLine(3, "TRES S.A.", Words(kPte, kPte, kBlank)),
        CompanyLine(5, "CINCO S.A.", Words(kBlank, kPte, kPte))},
       ClosingLine(3, 1, 3, 1)},
      {'3',
       " 2.3.- LISTADO DE DECLARACIONES IMPRESAS ",
       {CompanyLine(2, "DOS S.A.", Words(kBlank, kBlank, kImpresa)),
        CompanyLine(4, "CUATRO S.A.", Words(kImpresa, kImpresa, kImpresa)),
        CompanyLine(5, "CINCO S.A.", Words(kImpresa, kBlank, kBlank))},
       ClosingLine(3, 2, 1, 2)},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.option);
    Listing(c.option, kAllAndPrint);
    std::vector<std::string> lines = HeadingLines(c.title);
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(c.closing);
    EXPECT_EQ(SplitLines(ListingFile()), lines);
  }
}

TEST_F(ListingsTest, TheLimitsShouldNameWhatTheyStandForAndBoundTheSelection) {
  Add(3, "TRES S.A.");
  Add(7, "SIETE S.L.");
  Add(9, "NUEVE S.L.");
  // Lower 0, upper 999: the two edges.
  ASSERT_EQ(Listing('4', "{Enter}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(8, 10, 60), "Desde la Empresa :   0   DESDE LA EMPRESA INICIAL" + Sp(11));
  EXPECT_EQ(w_.Text(9, 10, 60), "Hasta \"     \"    : 999   HASTA LA EMPRESA FINAL" + Sp(13));
  EXPECT_EQ(w_.Text(23, 4, 68),
            "\xc2\xbf CORRECTO ?  [ ]  [+] Revisar / [-] Salir  \xc2\xa1 PREPARE LA IMPRESORA !");
  EXPECT_EQ(w_.Cursor(), (Pos{23, 19}));

  // Lower 5 is no company: "LIMITE INFERIOR", the listing starts at 7;
  // upper 7 is a company: its name; 9 is left out.
  ASSERT_EQ(Listing('4', "5{Enter}7{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(8, 35, 35), Pad("LIMITE INFERIOR", 35));
  EXPECT_EQ(w_.Text(9, 35, 35), Pad("SIETE S.L.", 35));
  ASSERT_EQ(Listing('4', "5{Enter}7{Enter} "), Outcome::kKeysRanOut);
  std::vector<std::string> lines = SplitLines(ListingFile());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[7], CompanyLine(7, "SIETE S.L.", Words(kInacabada, kInacabada, kInacabada)));
  EXPECT_EQ(lines[8], ClosingLine(1, 0, 0, 0));

  // A company as the lower limit, a number above every company as the upper.
  ASSERT_EQ(Listing('4', "3{Enter}500"), Outcome::kKeysRanOut);  // typed full: the form ends
  EXPECT_EQ(w_.Text(8, 35, 35), Pad("TRES S.A.", 35));
  EXPECT_EQ(w_.Text(9, 35, 35), Pad("LIMITE SUPERIOR", 35));
}

TEST_F(ListingsTest, InvertedLimitsShouldBeRefusedAndAskedAgain) {
  Add(3, "TRES S.A.");
  ASSERT_EQ(Listing('4', "9{Enter}3{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Bells(), 1);
  EXPECT_EQ(w_.Text(10, 10, 22), "\xc2\xa1 LIMITES NO VALIDOS !");
  EXPECT_EQ(w_.Cursor(), (Pos{8, 31})) << "the lower limit again";
  EXPECT_EQ(Message(), "") << "no confirmation yet";

  // Asked again with what was typed: putting the lower limit right goes on.
  ASSERT_EQ(Listing('4', "9{Enter}3{Enter}1{Enter}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Text(10, 10, 22), Sp(22));
  EXPECT_EQ(w_.Text(8, 29, 3), "  1");
  EXPECT_EQ(w_.Text(9, 29, 3), "  3");
  EXPECT_EQ(w_.Cursor(), (Pos{23, 19}));
}

TEST_F(ListingsTest, TheConfirmationShouldLeaveOrAskTheLimitsAgain) {
  Add(3, "TRES S.A.");
  EXPECT_EQ(Listing('4', "{Enter}{Enter}-"), Outcome::kReturned);
  EXPECT_FALSE(ListingFileExists());
  ASSERT_EQ(Listing('4', "{Enter}{Enter}+"), Outcome::kKeysRanOut);
  EXPECT_EQ(w_.Cursor(), (Pos{8, 31}));
  EXPECT_FALSE(ListingFileExists());
  w_.ResetBells();
  ASSERT_EQ(Listing('4', "{Enter}{Enter}x"), Outcome::kKeysRanOut);  // refused
  EXPECT_EQ(w_.Cursor(), (Pos{23, 19}));
  EXPECT_GE(w_.Bells(), 2);  // the question's warning and the refusal
}

TEST_F(ListingsTest, AnEmptySelectionShouldSayItAndWriteNothing) {
  Add(3, "TRES S.A.", "  ", "  ", "  ");
  ASSERT_EQ(Listing('3', kAllAndPrint), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "\xc2\xa1 NO HAY DECLARACIONES IMPRESAS !");
  EXPECT_EQ(w_.Bells(), 2);  // the confirmation and the message
  EXPECT_FALSE(ListingFileExists());
  EXPECT_EQ(Listing('3', std::string(kAllAndPrint) + "x"), Outcome::kReturned);

  // The total listing of an empty range: no word.
  ASSERT_EQ(Listing('4', "100{Enter} "), Outcome::kKeysRanOut);  // 100 typed full
  EXPECT_EQ(Message(), "\xc2\xa1 NO HAY DECLARACIONES  !");
  EXPECT_TRUE(printer_->jobs().empty());
}

// Companies 1 to n named "EMPRESA n".
void AddMany(Workstation& w, int n) {
  for (int i = 1; i <= n; ++i) AddCompany(w.ctx(), i, "EMPRESA " + std::to_string(i));
}

TEST_F(ListingsTest, ThePrinterShouldGetThePageLengthAHeadingPerPageAndPageBreaks) {
  RunContext& c = w_.ctx();
  c.mem.MMEMIMPWIN = "-";
  c.g.MLONG = 20;  // 8 lines a page: the heading's 6 and two companies
  AddMany(w_, 3);
  EXPECT_EQ(Listing('4', kAllAndPrint), Outcome::kReturned);
  ASSERT_EQ(printer_->jobs().size(), 1u);
  const std::string title = " 2.4.- LISTADO TOTAL DE DECLARANTES ";
  const std::string words = Words(kInacabada, kInacabada, kInacabada);
  std::vector<std::string> page1 = HeadingLines(title);
  page1.push_back(CompanyLine(1, "EMPRESA 1", words));
  page1.push_back(CompanyLine(2, "EMPRESA 2", words));
  std::vector<std::string> page2 = HeadingLines(title);
  page2.push_back(CompanyLine(3, "EMPRESA 3", words));
  page2.push_back(ClosingLine(3, 0, 0, 0));
  // ESC "C" and the page length 20, a carriage return, the pages with a
  // page eject (FF CR) after each.
  const std::string expected =
      "\x1B"
      "C"
      "\x14"
      "\r" +
      Join(page1) + "\f\r" + Join(page2) + "\f\r";
  EXPECT_EQ(printer_->jobs()[0], expected);
  EXPECT_FALSE(ListingFileExists());
}

TEST_F(ListingsTest, APageOfSixtySixLinesShouldHoldFortyEightCompaniesAndAFileOneHeading) {
  AddMany(w_, 50);
  RunContext& c = w_.ctx();
  c.mem.MMEMIMPWIN = "-";
  EXPECT_EQ(Listing('1', kAllAndPrint), Outcome::kReturned);
  ASSERT_EQ(printer_->jobs().size(), 1u);
  const std::string& job = printer_->jobs()[0];
  ASSERT_EQ(job.substr(0, 4),
            "\x1B"
            "CB\r");
  std::vector<std::string> pages;
  for (size_t start = 4, end; (end = job.find("\f\r", start)) != std::string::npos;
       start = end + 2) {
    pages.push_back(job.substr(start, end - start));
  }
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> first = SplitLines(pages[0]);
  const std::vector<std::string> second = SplitLines(pages[1]);
  ASSERT_EQ(first.size(), 7u + 48u);
  EXPECT_EQ(first[1], Sp(5) + "Fecha : 15-03-17");
  EXPECT_EQ(first[54].substr(8, 3), " 48");
  ASSERT_EQ(second.size(), 7u + 2u + 1u);
  EXPECT_EQ(second[6], Sp(5) + std::string(74, '-'));
  EXPECT_EQ(second[7].substr(8, 3), " 49");
  EXPECT_EQ(second[9], ClosingLine(50, 50, 50, 50));

  // The same listing in the file: one heading, the fifty lines in a row.
  c.mem.MMEMIMPWIN = "+";
  Listing('1', kAllAndPrint);
  const std::vector<std::string> lines = SplitLines(ListingFile());
  ASSERT_EQ(lines.size(), 7u + 50u + 1u);
  EXPECT_EQ(ListingFile().find('\f'), std::string::npos);
  EXPECT_EQ(lines[7 + 49].substr(8, 3), " 50");
  EXPECT_EQ(printer_->jobs().size(), 1u);
}

TEST_F(ListingsTest, APrinterThatIsNotReadyShouldBeWaitedForOrLeft) {
  Add(3, "TRES S.A.");
  RunContext& c = w_.ctx();
  c.mem.MMEMIMPWIN = "-";
  printer_->set_ready_after(2);
  ASSERT_EQ(Listing('4', std::string(kAllAndPrint)), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "\xc2\xa1 IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua");
  EXPECT_EQ(w_.Bells(), 2);
  // Another key tests again (still not ready), then "-" leaves.
  printer_ = UseFakePrinter(c);
  printer_->set_ready_after(2);
  EXPECT_EQ(Listing('4', std::string(kAllAndPrint) + "x-"), Outcome::kReturned);
  EXPECT_EQ(printer_->readiness_checks(), 2);
  EXPECT_TRUE(printer_->jobs().empty());
  // Ready after one more key: printed.
  printer_ = UseFakePrinter(c);
  printer_->set_ready_after(1);
  EXPECT_EQ(Listing('4', std::string(kAllAndPrint) + "x"), Outcome::kReturned);
  EXPECT_EQ(printer_->jobs().size(), 1u);

  // Without the readiness setting the printer is not asked.
  c.mem.MMEMIMPRE = "-";
  printer_ = UseFakePrinter(c);
  printer_->set_ready_after(-1);
  EXPECT_EQ(Listing('4', kAllAndPrint), Outcome::kReturned);
  EXPECT_EQ(printer_->readiness_checks(), 0);
  EXPECT_EQ(printer_->jobs().size(), 1u);
}

TEST_F(ListingsTest, APrinterJobThatFailsShouldBeSaid) {
  Add(3, "TRES S.A.");
  w_.ctx().mem.MMEMIMPWIN = "-";
  printer_->set_fail_close(true);
  ASSERT_EQ(Listing('4', kAllAndPrint), Outcome::kKeysRanOut);
  EXPECT_EQ(Message(), "\xc2\xa1 NO SE HA PODIDO GRABAR LPT1 !");
}

TEST_F(ListingsTest, TheViewerShouldRunOnTheWholeFile) {
  Add(3, "TRES S.A.");
  // A viewer on the drive that notes its argument and what the file held.
  const std::string viewer = inst_.drive_dir() + "/VISOR";
  WriteBytes(viewer,
             "#!/bin/sh\n"
             "echo \"$1\" > \"$(dirname \"$0\")/visor.log\"\n"
             "cp \"$1\" \"$(dirname \"$0\")/visto.txt\"\n");
  ASSERT_EQ(::chmod(viewer.c_str(), 0755), 0);
  w_.ctx().mem.MMEMDIRWIN = Pad("  C:\\VISOR", 40);
  EXPECT_EQ(Listing('4', kAllAndPrint), Outcome::kReturned);
  EXPECT_EQ(ReadBytes(inst_.drive_dir() + "/visor.log"), inst_.File("LISSOCIE.TXT") + "\n");
  EXPECT_EQ(ReadBytes(inst_.drive_dir() + "/visto.txt"), ListingFile());
  EXPECT_NE(ListingFile().find("TRES S.A."), std::string::npos);
}

TEST_F(ListingsTest, AListingFileThatCannotBeCreatedShouldOfferTheErrorWindow) {
  Add(3, "TRES S.A.");
  ASSERT_EQ(::mkdir(inst_.File(kListingFile).c_str(), 0755), 0);  // a folder in the way
  ASSERT_EQ(Listing('4', kAllAndPrint), Outcome::kKeysRanOut);
  EXPECT_NE(w_.Dump().find("ERROR DE FICHERO"), std::string::npos) << w_.Dump();
  // Giving up prints nothing and runs no viewer.
  EXPECT_EQ(Listing('4', std::string(kAllAndPrint) + "A"), Outcome::kReturned);
  EXPECT_TRUE(printer_->jobs().empty());
}

TEST(ListingsMenuTest, TheListingsMenuShouldRunTheChosenListing) {
  Installation inst;
  AddCompanies(inst, {{5, "ABACO SA", "- ", "- ", "- "}, {8, "NIDO SL"}});
  Driver d;
  UseInstallation(d, inst);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  d.ctx().mem.MMEMDIRWIN = Pad("C:\\NOVISOR", 40);
  // Main menu "2", listing "2", every company, print; the viewer message,
  // a key, then back in the listings menu.
  ASSERT_EQ(d.Run("22{Enter}{Enter} x", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(d.Row(3).find(" 2.- LISTADOS INFORMATIVOS "), std::string::npos) << d.Dump();
  const std::vector<std::string> lines =
      SplitLines(ReadBytes(inst.install_dir() + "/LISSOCIE.TXT"));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], Sp(13) + " 2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR ");
  EXPECT_EQ(lines[7], CompanyLine(5, "ABACO SA", Words(kPte, kPte, kPte)));
}

// A page length in SOCMEMOR.MEM that no page has ("9e9"): the printer is
// given the usual 66 lines and the pages break there, instead of a number
// read out of range.
TEST(ListingsPageLengthTest, APageLengthNoPageCanHaveShouldPrintPagesOfSixtySixLines) {
  Installation inst;
  Settings settings;
  settings.MMEMPAGINA = 9e9;
  settings.MMEMIMPWIN = "-";
  settings.MMEMIMPRE = "+";
  ASSERT_TRUE(SaveSettings(inst.File("SOCMEMOR.MEM"), settings).ok());
  Driver d;
  UseInstallation(d, inst);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  ASSERT_EQ(d.ctx().g.MLONG, 9e9);
  FakePrinter* printer = UseFakePrinter(d.ctx());
  for (int n = 1; n <= 50; ++n) AddCompany(d.ctx(), n, "EMPRESA " + std::to_string(n));
  ASSERT_EQ(d.Run(kAllAndPrint, [](RunContext& c) { ENTRALIS(c, '1'); }), Outcome::kReturned)
      << d.Dump();
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& job = printer->jobs()[0];
  EXPECT_EQ(job.substr(0, 4),
            "\x1B"
            "CB\r");
  const size_t eject = job.find("\f\r");
  ASSERT_NE(eject, std::string::npos);
  EXPECT_EQ(SplitLines(job.substr(4, eject - 4)).size(), 7u + 48u) << "a page of 66 lines";
}

}  // namespace
}  // namespace talvera::testing
