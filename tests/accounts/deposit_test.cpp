// The deposit road from the declaration menu: option 9, "S" or "T", the
// three files written, the outside program given each text export, and the
// marking of the accounts; the missing deposit; a failed write.
#include "accounts/deposit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The company of these tests has no memoria, report, certificate, NIF...:
// the list of what is missing comes after "¿ CONTINUAR ?", and "+" goes on.
const std::string kPastTheCheck = "+";

std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

class DepositTest : public ::testing::Test {
 protected:
  DepositTest() {
    TestCompany c{4, "DELTA SA"};
    c.estado = "- ";
    c.cuenta = "- ";
    c.memoria = "- ";
    AddCompanies(inst_, {c});
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& ctx) { StartUp(ctx); }), Outcome::kReturned);
    editor_ = std::make_unique<OutsideProgram>(inst_, d_.ctx());
  }

  std::string Deposit() const { return inst_.drive_dir() + "/D2_2016/004/DEPOSITO.XML"; }
  std::string Memoria() const { return inst_.File("MEMORIAS/MEM16004.TXT"); }
  std::string Certificate() const { return inst_.File("CERTIFIC/CER16004.TXT"); }

  void CreateDeposit() {
    std::filesystem::create_directories(inst_.drive_dir() + "/D2_2016/004");
    std::ofstream(Deposit()) << "registry's own file";
  }

  // Main menu "1", company 4, option 9, then `keys`.
  Outcome Road(const std::string& keys) {
    return d_.Run("14{Enter}9" + keys, [](RunContext& c) { MainMenu(c); });
  }

  std::string Field(std::string_view name) const { return CompanyField(inst_, 4, name); }

  Installation inst_;
  Driver d_;
  std::unique_ptr<OutsideProgram> editor_;
};

TEST_F(DepositTest, ShouldWriteTheThreeFilesOpenBothExportsAndMarkThemPrinted) {
  CreateDeposit();
  std::string question;
  d_.Type("14{Enter}9S{Enter}" + kPastTheCheck);
  d_.keys().Call([&] { question = d_.Text(23, 4, 50); });
  d_.Type("+");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(question, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [");
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Deposit(), &xml).ok());
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"", 0), 0u);
  EXPECT_TRUE(FileExists(Memoria()));
  EXPECT_TRUE(FileExists(Certificate()));
  EXPECT_EQ(editor_->Calls(), (std::vector<std::string>{Memoria(), Certificate()}));
  EXPECT_EQ(Field("CUENTA") + Field("MEMORIA"), "+ + ");
  EXPECT_EQ(Field("CARACTER"), "R ") << "the company stays reserved while its menu is open";
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << d_.Dump();
}

TEST_F(DepositTest, ShouldSayWhereEachExportStaysWhenNoViewerCanShowIt) {
  CreateDeposit();
  d_.ctx().mem.MMEMDIRWIN = "C:\\NOVISOR" + std::string(30, ' ');  // no such program
  std::string memoria, certificate;
  d_.Type("14{Enter}9S{Enter}" + kPastTheCheck);
  d_.keys().Call([&] { memoria = d_.Text(23, 4, 75); });
  d_.Type("x");
  d_.keys().Call([&] { certificate = d_.Text(23, 4, 75); });
  d_.Type("x+");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(Trimmed(memoria), "¡ VISOR NO DISPONIBLE ! EL FICHERO QUEDA EN .\\MEMORIAS\\MEM16004.TXT");
  EXPECT_EQ(Trimmed(certificate), "¡ VISOR NO DISPONIBLE ! EL FICHERO QUEDA EN .\\CERTIFIC\\CER16004.TXT");
  EXPECT_EQ(Field("CUENTA") + Field("MEMORIA"), "+ + ") << "then the marking question as before";
}

TEST_F(DepositTest, ShouldMarkThemPendingOnMinus) {
  CreateDeposit();
  ASSERT_EQ(Road("T{Enter}" + kPastTheCheck + "-"), Outcome::kKeysRanOut);
  EXPECT_EQ(Field("CUENTA") + Field("MEMORIA"), "- - ");
  EXPECT_EQ(editor_->Calls().size(), 2u);
}

TEST_F(DepositTest, ShouldGoStraightToTheQuestionWhenNotContinued) {
  CreateDeposit();
  ASSERT_EQ(Road("S-+"), Outcome::kKeysRanOut);
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Deposit(), &xml).ok());
  EXPECT_EQ(xml, "registry's own file");
  EXPECT_FALSE(FileExists(Memoria()));
  EXPECT_TRUE(editor_->Calls().empty());
  EXPECT_EQ(Field("CUENTA") + Field("MEMORIA"), "+ + ");
}

TEST_F(DepositTest, ShouldRefuseAMissingDepositWritingNothing) {
  std::string message;
  d_.Type("14{Enter}9S{Enter}" + kPastTheCheck);
  d_.keys().Call([&] { message = d_.Text(23, 4, 75); });
  d_.Type("x");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(message, "¡ FALTA \\D2_2016\\004\\DEPOSITO.XML ! CREELO CON EL PROGRAMA D2_2016 DEL R.M.")
      << "the missing file, and where it comes from";
  EXPECT_FALSE(FileExists(Deposit()));
  EXPECT_FALSE(FileExists(Memoria()));
  EXPECT_EQ(Field("CUENTA") + Field("MEMORIA"), "- - ");
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << d_.Dump();
}

TEST_F(DepositTest, ShouldCreateTheInstallationsExportFoldersWhenMissing) {
  CreateDeposit();
  std::filesystem::remove_all(inst_.File("MEMORIAS"));
  std::filesystem::remove_all(inst_.File("CERTIFIC"));
  ASSERT_EQ(Road("S{Enter}" + kPastTheCheck + "+"), Outcome::kKeysRanOut);
  EXPECT_TRUE(FileExists(Memoria()));
  EXPECT_TRUE(FileExists(Certificate()));
}

TEST_F(DepositTest, ShouldNotAskToMarkAfterTheDocumentCouldNotBeWritten) {
  // A deposit "file" that exists but cannot be written over (a folder here,
  // which not even the system's administrator can open as a file).
  std::filesystem::create_directories(Deposit());
  std::string shown;
  d_.Type("14{Enter}9S{Enter}" + kPastTheCheck);
  d_.keys().Call([&] { shown = d_.Dump(); });
  d_.Type("A");  // the error window: go on without the file
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(shown.find("ERROR DE FICHERO"), std::string::npos) << shown;
  EXPECT_NE(shown.find("DEPOSITO.XML"), std::string::npos) << shown;
  EXPECT_FALSE(FileExists(Memoria()));
  EXPECT_TRUE(editor_->Calls().empty());
  EXPECT_EQ(Field("CUENTA") + Field("MEMORIA"), "- - ");
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << d_.Dump();
}

}  // namespace
}  // namespace talvera::testing
