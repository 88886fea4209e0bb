// The check before filing through the program's own menus: at finishing
// (option 7, before "¿ ACABAR ?") and before the filing file (option 8,
// "P ") and the deposit (option 9, "S") are written, the list of what is
// missing, which "-" leaves with nothing changed and "+" goes past; and a
// complete declaration that goes through exactly as before, with no list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menus/main_menu.h"
#include "platform/file_system.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/driver.h"
#include "support/installation.h"

namespace talvera::testing {
namespace {

constexpr char kQuestion[] = "¿ REVISADO ?  [ ]  [+] Continuar / [-] Volver";

std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// Company 4 settled ("L ") on a fresh installation, started on a driver.
// `complete`: a valid NIF, a period of 2016 and an administrator who signs
// the return with the date of his appointment; otherwise none of them.
class Office {
 public:
  explicit Office(bool complete, const std::string& estado = "L ") {
    {
      Workstation ws(inst_);
      std::map<std::string, std::string> fields = {{"ESTADO", estado}, {"CUENTA", "- "},
                                                   {"MEMORIA", "- "}};
      if (complete) {
        fields["NIF"] = "B12345674";
        fields["PERINI"] = "20160101";
        fields["PERFIN"] = "20161231";
      }
      AddCompany(ws.ctx(), 4, "DELTA SA", fields);
      if (complete) {
        std::string person(51, ' ');
        person.replace(0, 10, " 12345678Z");
        person.replace(10, 16, "GARCIA LOPEZ ANA");
        person.replace(45, 4, "F1++");
        AddCaracRow(ws.ctx(), 4, "I4", person);
        AddCaracRow(ws.ctx(), 4, "I4", "15-06-14" + std::string(70, ' '));
      }
      AddDatosRow(ws.ctx(), 4, "L5", {{19, 1500.25}});
    }
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  }

  std::string Field(std::string_view name) const { return CompanyField(inst_, 4, name); }
  std::string FilingFile() const { return inst_.drive_dir() + "/AEAT/200/20016004.SOC"; }
  // Row `row` between the frames, without the blanks around it.
  std::string Line(int row) const {
    std::string text = Trimmed(d_.Text(row, 1, 78));
    return text.erase(0, text.find_first_not_of(' '));
  }

  Installation inst_;
  Driver d_;
};

TEST(FilingReviewRoad, FinishingListsWhatIsMissingBeforeTheQuestionAndMinusGoesBackUnchanged) {
  Office o(/*complete=*/false);
  Driver& d = o.d_;
  std::string title, header, lines[5], question, menu, estado, after_plus;
  Pos cursor{};
  d.Type("14{Enter}7");
  d.keys().Call([&] {
    title = d.Text(3, 1, 78);
    header = d.Text(5, 2, 29);
    for (int i = 0; i < 5; ++i) lines[i] = o.Line(6 + i);
    question = d.Text(23, 4, 45);
    cursor = d.Cursor();
  });
  d.Type("-");
  d.keys().Call([&] {
    menu = d.Text(5, 17, 27);
    estado = o.Field("ESTADO");
  });
  d.Type("7+");
  d.keys().Call([&] { after_plus = d.Text(23, 4, 34); });
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut) << d.Dump();
  EXPECT_NE(title.find(" REVISION ANTES DE ACABAR LA DECLARACION "), std::string::npos) << title;
  EXPECT_EQ(header, "Falta o no cuadra (3 avisos),");
  EXPECT_EQ(lines[0], "» Falta el N.I.F. de la empresa");
  EXPECT_EQ(lines[1], "Opción 1 Identificación, pág. 1: N.I.F.");
  EXPECT_EQ(lines[2], "» Nadie firma la declaración del impuesto");
  EXPECT_EQ(lines[3], "Opción 1 Identificación, pág. 4: Firma I.Sociedades [+]");
  EXPECT_EQ(lines[4], "» Falta el principio o el final del periodo impositivo");
  EXPECT_EQ(question, kQuestion);
  EXPECT_EQ(cursor, (Pos{23, 19}));
  EXPECT_EQ(menu, "[1] Datos de Identificación") << "\"-\": back at the declaration menu";
  EXPECT_EQ(estado, "L ") << "nothing changed";
  EXPECT_EQ(after_plus, "¿ ACABAR ?    [ ]  [+] Si / [-] No") << "\"+\" goes on as before";
}

TEST(FilingReviewRoad, ACompleteDeclarationGoesStraightToTheQuestions) {
  Office o(/*complete=*/true);
  Driver& d = o.d_;
  std::string finish_question, states, mark_question;
  d.Type("14{Enter}7");
  d.keys().Call([&] { finish_question = d.Text(23, 4, 34); });
  d.Type("++{Enter}+--");
  d.keys().Call([&] { states = o.Field("ESTADO") + o.Field("CUENTA"); });
  // The filing file: no list between "¿ IMPRIMIR ?" and the marking question.
  d.Type("8P  ");
  d.keys().Call([&] { mark_question = d.Text(23, 4, 48); });
  d.Type("+");
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut) << d.Dump();
  EXPECT_EQ(finish_question, "¿ ACABAR ?    [ ]  [+] Si / [-] No");
  EXPECT_EQ(states, "+ - ");
  EXPECT_EQ(mark_question, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?");
  EXPECT_TRUE(FileExists(o.FilingFile()));
}

TEST(FilingReviewRoad, TheFilingFileIsWrittenOnlyAfterTheListIsGonePast) {
  Office o(/*complete=*/false, "- ");
  Driver& d = o.d_;
  std::string title, question, menu, estado;
  bool written_on_minus = true;
  d.Type("14{Enter}8P  ");
  d.keys().Call([&] {
    title = d.Text(3, 1, 78);
    question = d.Text(23, 4, 45);
  });
  d.Type("-");
  d.keys().Call([&] {
    written_on_minus = FileExists(o.FilingFile());
    estado = o.Field("ESTADO");
    menu = d.Text(5, 17, 27);
  });
  d.Type("8P  ++");
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut) << d.Dump();
  EXPECT_NE(title.find(" REVISION ANTES DEL FICHERO PARA INTERNET "), std::string::npos) << title;
  EXPECT_EQ(question, kQuestion);
  EXPECT_FALSE(written_on_minus) << "\"-\": nothing written";
  EXPECT_EQ(estado, "- ") << "and nothing marked";
  EXPECT_EQ(menu, "[1] Datos de Identificación");
  EXPECT_TRUE(FileExists(o.FilingFile())) << "\"+\": written";
  EXPECT_EQ(o.Field("ESTADO"), "+ ");
}

TEST(FilingReviewRoad, TheDepositListNamesTheRegistrysFileAndItsProgram) {
  Office o(/*complete=*/true, "- ");
  Driver& d = o.d_;
  std::string page;
  d.Type("14{Enter}9S{Enter}");
  d.keys().Call([&] { page = d.Dump(); });
  d.Type("-");
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut) << d.Dump();
  EXPECT_NE(page.find(" REVISION ANTES DEL DEPOSITO DIGITAL "), std::string::npos) << page;
  EXPECT_NE(page.find("» Falta \\D2_2016\\004\\DEPOSITO.XML, el depósito que se rellena"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Lo crea el programa D2_2016 del Registro Mercantil: nuevo depósito 004"),
            std::string::npos);
  EXPECT_NE(page.find("» Falta la memoria (cuadros normalizados)"), std::string::npos);
  EXPECT_EQ(o.Field("CUENTA") + o.Field("MEMORIA"), "- - ") << "\"-\": nothing marked";
}

}  // namespace
}  // namespace talvera::testing
