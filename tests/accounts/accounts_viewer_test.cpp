// The accounts viewer's menu through the declaration menu (option 9): the
// pages offered and refused, the switch to printing, the presentation
// question, and "0" printing every marked page into the Windows print file
// handed to the outside program.
#include "accounts/accounts_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "platform/file_system.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/driver.h"
#include "support/installation.h"
#include "support/print_stand_ins.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 4;

// The lines of a print file that carry a page heading.
std::string Headings(const std::string& text) {
  std::string out;
  size_t at = 0;
  while ((at = text.find("Empresa :", at)) != std::string::npos) {
    out += text.substr(at, text.find('\r', at) - at) + "\n";
    ++at;
  }
  return out;
}

class AccountsViewerTest : public ::testing::Test {
 protected:
  AccountsViewerTest() {
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    AddCompany(d_.ctx(), kCompany, "DELTA SA",
               {{"NIF", "A06123456"}, {"MUNIC", "MERIDA"}, {"ESTADO", "- "}, {"CUENTA", "- "},
                {"MEMORIA", "- "}});
    editor_ = std::make_unique<OutsideProgram>(inst_, d_.ctx());
  }

  // Queues a copy of the screen row before the next key.
  void Look(std::string* out, int row, int col, int len) {
    d_.keys().Call([this, out, row, col, len] {
      *out = d_.Text(row, col, len);
      while (!out->empty() && out->back() == ' ') out->pop_back();
    });
  }
  Outcome Run() {
    return d_.Run([](RunContext& c) { MainMenu(c); });
  }

  Installation inst_;
  Driver d_;
  std::unique_ptr<OutsideProgram> editor_;
};

TEST_F(AccountsViewerTest, ShouldRefuseTheReportAndCertificateOfACompanyWithoutThem) {
  std::string title, report, certificate, prompt;
  d_.Type("14{Enter}9");
  d_.keys().Call([&] {
    title = d_.Row(3);
    report = d_.Text(10, 16, 23);
    certificate = d_.Text(11, 16, 27);
    prompt = d_.Text(23, 4, 48);
  });
  d_.keys().Call([this] { d_.ResetBells(); });
  d_.Type("IC");
  int bells = 0;
  Pos cursor{};
  d_.keys().Call([&] {
    bells = d_.Bells();
    cursor = d_.Cursor();
  });
  d_.Type("-");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_NE(title.find(" 1.9.- CUENTAS VISUALIZAR POR PANTALLA "), std::string::npos) << title;
  EXPECT_EQ(report, " [I] Informe de Gestión");
  EXPECT_EQ(certificate, " [C] Certificación de Junta");
  EXPECT_EQ(prompt, "¿ PAGINA ?    [ ]  [-] Salir / [+] Por Impresora");
  EXPECT_EQ(bells, 2) << "I and C refused";
  EXPECT_EQ(cursor, (Pos{23, 19})) << "still at the page prompt";
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << "\"-\" leaves the viewer";
}

TEST_F(AccountsViewerTest, ShouldAcceptAReportOfBlankLinesAndShowItsPage) {
  for (int i = 0; i < 8; ++i) AddCaracRow(d_.ctx(), kCompany, "IG", "");
  std::string mark, message;
  d_.Type("14{Enter}9");
  Look(&mark, 10, 16, 4);
  d_.Type("I");
  Look(&message, 23, 4, 70);
  d_.Type("{End}");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(mark, "»[I]");
  EXPECT_EQ(message, "VISUALIZANDO INFORME DE GESTION  / [Fin] FINALIZA");
  EXPECT_EQ(d_.Text(23, 4, 10), "¿ PAGINA ?") << "End at the first pause: back at the menu "
                                              << d_.Dump();
}

TEST_F(AccountsViewerTest, ShouldSwitchToPrintingWhereZeroIsAcceptedAndNotOnTheScreen) {
  std::string title, prompt;
  int refused = 0;
  d_.Type("14{Enter}9");
  d_.keys().Call([this] { d_.ResetBells(); });
  d_.Type("0");
  d_.keys().Call([&] { refused = d_.Bells(); });
  d_.Type("+");
  d_.keys().Call([&] {
    title = d_.Row(3);
    prompt = d_.Text(23, 4, 67);
  });
  d_.Type("+");  // back to the screen
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(refused, 1) << "\"0\" is refused on the screen";
  EXPECT_NE(title.find(" 1.9.- CUENTAS VISUALIZAR POR IMPRESORA "), std::string::npos) << title;
  EXPECT_EQ(prompt,
            "¿ PAGINA ?    [ ]  [-] Salir / [+] Por Pantalla / [0] Todas con \"»\"");
  EXPECT_NE(d_.Row(3).find(" 1.9.- CUENTAS VISUALIZAR POR PANTALLA "), std::string::npos);
}

TEST_F(AccountsViewerTest, ShouldAskThePresentationBeforeTheCertificate) {
  AddCaracRow(d_.ctx(), kCompany, "CJ", "1MERIDA");
  std::string question;
  d_.Type("14{Enter}9C");
  Look(&question, 23, 4, 70);
  d_.Type("2");
  std::string message;
  Look(&message, 23, 4, 70);
  d_.Type("{End}");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(question, "PRESENTACION  [ ]  [1] Soporte Digital / [2] Telemática");
  EXPECT_EQ(message, "VISUALIZANDO CERTIFICADO DE JUNTA  / [Fin] FINALIZA");
  EXPECT_EQ(d_.ctx().g.MDEPODIGI, "2");
}

// "0" prints every page marked "»" in menu order into VISSOCIE.TXT, each
// after its heading, the pages separated and ended by a line of 79 "-",
// and the file goes to the outside program once, after the run.
TEST_F(AccountsViewerTest, ShouldPrintEveryMarkedPageIntoThePrintFileWithZero) {
  AddCaracRow(d_.ctx(), kCompany, "IG", "BUENA MARCHA");
  AddCaracRow(d_.ctx(), kCompany, "CJ", "1MERIDA");
  std::string question;
  d_.Type("14{Enter}9+0");
  Look(&question, 23, 4, 12);
  d_.Type("1");
  ASSERT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_EQ(question, "PRESENTACION");
  const std::string file = inst_.File("VISSOCIE.TXT");
  ASSERT_EQ(editor_->Calls(), std::vector<std::string>{file});
  std::string text;
  ASSERT_TRUE(ReadFileToString(file, &text).ok());
  const std::string dashes(79, '-');
  size_t at = 0;
  for (const char* page : {"1", "2", "3", "M", "I", "C", "R"}) {
    // MNOMBREVIS holds the name as stored, 35 characters.
    const std::string heading =
        "Empresa :   4 DELTA SA" + std::string(27, ' ') + "  PAGINA " + page;
    const size_t found = text.find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading << "\n" << Headings(text);
    if (std::string(page) != "1") {
      EXPECT_NE(text.rfind(dashes + "\r\n", found), std::string::npos) << "separator before " << page;
      EXPECT_GT(text.rfind(dashes, found), at) << "separator before " << page;
    }
    at = found + heading.size();
  }
  EXPECT_EQ(text.substr(text.size() - 79), dashes) << "the run ends with a separator";
  EXPECT_EQ(d_.Text(23, 4, 10), "¿ PAGINA ?") << d_.Dump();
}

}  // namespace
}  // namespace talvera::testing
