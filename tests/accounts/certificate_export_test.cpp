// The certificate of the general meeting exported by the deposit road
// (option 9, "S" or "T", continue) into CERTIFIC\CER16nnn.TXT, compared
// byte for byte with files written by hand: a public limited company's
// convened, audited meeting in the support wording, and a sole-partner
// company in the telematic wording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "shell/main_menu.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/driver.h"
#include "support/installation.h"
#include "support/print_stand_ins.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 4;

std::string Golden(std::string_view name) {
  std::string bytes;
  const std::string path =
      std::string(TALVERA_SOURCE_DIR) + "/tests/golden/certificate/" + std::string(name);
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// A row of "I4": NIF, name (columns 11-45), position code (47), signs the
// certificate (49), signs the accounts (51).
std::string Person(std::string_view name, char code, char signs_accounts) {
  return "12345678Z " + Padded(name, 35) + " " + code + " + " + signs_accounts;
}

class CertificateExportTest : public ::testing::Test {
 protected:
  CertificateExportTest() {
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    RunContext& ctx = d_.ctx();
    AddCompany(ctx, kCompany, "DELTA SA",
               {{"NIF", "A06123456"}, {"MUNIC", "MERIDA"}, {"PERINI", "20160101"},
                {"PERFIN", "20161231"}, {"ESTADO", "- "}, {"CUENTA", "- "}, {"MEMORIA", "- "}});
    AddCaracRow(ctx, kCompany, "I3", std::string(69, ' ') + "31-03-17");
    AddCaracRow(ctx, kCompany, "I4", Person("GARCIA LOPEZ, JUAN", '1', '+'));
    AddCaracRow(ctx, kCompany, "I4", "");
    editor_ = std::make_unique<OutsideProgram>(inst_, ctx);
    std::filesystem::create_directories(inst_.drive_dir() + "/D2_2016/004");
    std::ofstream(inst_.drive_dir() + "/D2_2016/004/DEPOSITO.XML") << "registry's own file";
  }

  // The deposit road with presentation "S" or "T"; the certificate written.
  std::string Export(std::string_view presentation) {
    d_.Type("14{Enter}9" + std::string(presentation) + "{Enter}+");
    EXPECT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(inst_.File("CERTIFIC/CER16004.TXT"), &bytes).ok());
    return bytes;
  }

  Installation inst_;
  Driver d_;
  std::unique_ptr<OutsideProgram> editor_;
};

TEST_F(CertificateExportTest, ShouldWriteTheConvenedAuditedMeetingInTheSupportWording) {
  RunContext& ctx = d_.ctx();
  AddCaracRow(ctx, kCompany, "I4", Person("PEREZ RUIZ, ANA", '7', ' '));
  AddCaracRow(ctx, kCompany, "I4", "");
  AddCaracRow(ctx, kCompany, "CE", std::string(17, ' ') + "30-06-17");
  AddCaracRow(ctx, kCompany, "CJ",
              "4MERIDA         15-07-17  3  9HOY            01-06-1702-06-172 12 60  5 20 80");
  AddCaracRow(ctx, kCompany, "CJ", "A RESERVAS VOLUNTARIAS");
  AddCaracRow(ctx, kCompany, "CJ", "");
  AddCaracRow(ctx, kCompany, "CJ", "APROBADA AL FINAL DE LA JUNTA");
  AddCaracRow(ctx, kCompany, "CJ", "POR UNANIMIDAD");
  AddCaracRow(ctx, kCompany, "IG", "BUENA MARCHA");
  EXPECT_EQ(Export("S"), Golden("model4_support.txt"));
}

TEST_F(CertificateExportTest, ShouldWriteTheSolePartnerCompanyInTheTelematicWording) {
  RunContext& ctx = d_.ctx();
  AddCaracRow(ctx, kCompany, "CJ",
              "7MERIDA         15-07-17  0  0                 -  -    -  -  1  0  0  0  0  0");
  AddCaracRow(ctx, kCompany, "CJ", "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.56 EUROS,");
  AddCaracRow(ctx, kCompany, "CJ", "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.");
  EXPECT_EQ(Export("T"), Golden("model7_telematic.txt"));
}

}  // namespace
}  // namespace talvera::testing
