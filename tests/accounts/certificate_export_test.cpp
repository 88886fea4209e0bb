// The text exports of the deposit road (option 9, "S" or "T", continue):
// the certificate of the general meeting in CERTIFIC\CER16nnn.TXT and the
// memoria in MEMORIAS\MEM16nnn.TXT, compared byte for byte with files
// written by hand: a public limited company's convened, audited meeting in
// the support wording, a sole-partner company in the telematic wording, and
// the memoria of a company with a few figures in its tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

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

std::string Golden(std::string_view name) {
  std::string bytes;
  const std::string path = std::string(TALVERA_SOURCE_DIR) + "/tests/golden/" + std::string(name);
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
                {"PERFIN", "20161231"}, {"CODIGPOS", "06800"}, {"CODIGVIA", "CL"},
                {"NOMBRVIA", "MAYOR"}, {"NUMERVIA", "7"}, {"CNAE", "6920"}, {"ESTADO", "- "}, {"CUENTA", "- "}, {"MEMORIA", "- "}});
    AddCaracRow(ctx, kCompany, "I3", std::string(69, ' ') + "31-03-17");
    AddCaracRow(ctx, kCompany, "I4", Person("GARCIA LOPEZ, JUAN", '1', '+'));
    AddCaracRow(ctx, kCompany, "I4", "");
    editor_ = std::make_unique<OutsideProgram>(inst_, ctx);
    std::filesystem::create_directories(inst_.drive_dir() + "/D2_2016/004");
    std::ofstream(inst_.drive_dir() + "/D2_2016/004/DEPOSITO.XML") << "registry's own file";
  }

  // The deposit road with presentation "S" or "T"; the file written.
  std::string Export(std::string_view presentation,
                     std::string_view file = "CERTIFIC/CER16004.TXT") {
    d_.Type("14{Enter}9" + std::string(presentation) + "{Enter}+");
    EXPECT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(inst_.File(file), &bytes).ok());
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
  EXPECT_EQ(Export("S"), Golden("certificate/model4_support.txt"));
}

TEST_F(CertificateExportTest, ShouldWriteTheSolePartnerCompanyInTheTelematicWording) {
  RunContext& ctx = d_.ctx();
  AddCaracRow(ctx, kCompany, "CJ",
              "7MERIDA         15-07-17  0  0                 -  -    -  -  1  0  0  0  0  0");
  AddCaracRow(ctx, kCompany, "CJ", "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.56 EUROS,");
  AddCaracRow(ctx, kCompany, "CJ", "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.");
  EXPECT_EQ(Export("T"), Golden("certificate/model7_telematic.txt"));
}

// The memoria: the company data in its heading, the activity ("I2"), the
// distribution of the result (1,000.00 from the profit of the year), the
// opening gross value of intangible assets (100.00 / 80.00) with its sums,
// and the average staff (3.50 / 2.25); every other figure is 0 and writes
// nothing.
TEST_F(CertificateExportTest, ShouldWriteTheMemoriaWithItsTablesBetweenItsTexts) {
  RunContext& ctx = d_.ctx();
  AddCaracRow(ctx, kCompany, "I2", "ASESORIA FISCAL Y CONTABLE");
  AddDatosRow(ctx, kCompany, "PE", {{51, 1000}});
  AddDatosRow(ctx, kCompany, "PE");
  AddDatosRow(ctx, kCompany, "M1", {{1, 100}});
  AddDatosRow(ctx, kCompany, "M1", {{1, 80}});
  AddDatosRow(ctx, kCompany, "M6", {{1, 3.5}});
  AddDatosRow(ctx, kCompany, "M6", {{1, 2.25}});
  EXPECT_EQ(Export("S", "MEMORIAS/MEM16004.TXT"), Golden("memoria/memoria.txt"));
}

}  // namespace
}  // namespace talvera::testing
