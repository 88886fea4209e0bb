// The check before filing over declarations built in memory: a complete
// and consistent one raises nothing at any moment; each case spoils one
// thing and must raise exactly its finding, at the moments that look at
// it and at no other, naming where it is put right.
#include "model/filing_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace talvera::testing {
namespace {

// A text row with pieces at 1-based positions, blanks elsewhere.
std::string Row(size_t width, std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::string row(width, ' ');
  for (const auto& [at, text] : pieces) row.replace(at - 1, text.size(), text);
  return row;
}

// Company 7, complete and consistent: a valid company NIF, a period of
// 2016, one administrator who signs everything with the date of his
// appointment, a shareholder, a valid IBAN, balanced balance sheets, the
// corrections opening with the result of the year, a settlement, the
// certificate of an audited universal meeting with its date and pages, the
// memoria and the management report.
CompanySnapshot Complete() {
  CompanySnapshot s;
  s.company = 7;
  s.fields["NIF"] = "B12345674";
  s.fields["ESTADO"] = "L ";
  s.dates["PERINI"] = Date::FromYmd(2016, 1, 1);
  s.dates["PERFIN"] = Date::FromYmd(2016, 12, 31);
  // "I4": NIF 1-10, name 11-45, kind 46, office 47, signs the return 48,
  // the certificate 49; row 2 the date of appointment in 1-8.
  s.text["I4"] = {Row(51, {{1, " 12345678Z"}, {11, "GARCIA LOPEZ ANA"}, {46, "F1++"}}),
                  Row(78, {{1, "15-06-14"}})};
  // "P2": NIF 1-10, name 11-39.
  s.text["P2"] = {Row(71, {{1, "A58818501"}, {11, "HOLDING ALFA SA"}})};
  // "BA": the check digits and the 20 digits of ES9121000418450200051332.
  s.text["BA"] = {Row(37, {{1, "9121000418450200051332"}})};
  Declaration& d = s.declaration;
  d.A_ACTI1[1] = 1500;
  d.A_PASI1[1] = 1000;
  d.A_PASI1[10] = 500;  // the result of the year
  d.A_ACTI2[3] = 800;
  d.A_PASI2[20] = 800;
  d.A_RESU1[1] = 700;
  d.A_RESU1[50] = -200;  // result 500
  s.numeric["A1"].emplace_back()[1] = 500;
  s.numeric["L5"].emplace_back()[19] = 125;
  // "CJ": model 2 (universal, audited), report pages 1 to 12, 100 % approving.
  s.text["CJ"] = {Row(77, {{1, "2MADRID"}, {17, "30-06-17"}, {25, "  1 12"}, {75, "100"}})};
  s.text["CE"] = {Row(78, {{18, "30-06-17"}})};
  s.numeric["M1"].emplace_back()[1] = 10;
  s.text["IG"] = {Row(60, {{1, "LA SOCIEDAD HA TENIDO UN BUEN EJERCICIO"}})};
  return s;
}

std::string Cp850(const char* utf8) { return Utf8ToCp850(utf8); }

constexpr unsigned kFinish = 1, kFile = 2, kDeposit = 4, kAll = 7;

struct Case {
  const char* what;                              // the finding, in UTF-8
  const char* where;                             // where it is put right
  unsigned moments;                              // the moments that raise it
  std::function<void(CompanySnapshot&)> spoil;   // what is wrong
  bool deposit_file = true;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Falta el N.I.F. de la empresa", "Opción 1 Identificación, pág. 1: N.I.F.", kAll,
       [](CompanySnapshot& s) { s.fields["NIF"] = "          "; }},
      {"El N.I.F. B12345675 de la empresa tiene mal el carácter de control",
       "Opción 1 Identificación, pág. 1: N.I.F.", kAll,
       [](CompanySnapshot& s) { s.fields["NIF"] = "B12345675"; }},
      {"El N.I.F. 12345678A de la empresa tiene mal el carácter de control",
       "Opción 1 Identificación, pág. 1: N.I.F.", kAll,
       [](CompanySnapshot& s) { s.fields["NIF"] = " 12345678A"; }},
      {"El N.I.F. B1234 de la empresa no tiene la forma de un N.I.F.",
       "Opción 1 Identificación, pág. 1: N.I.F.", kAll,
       [](CompanySnapshot& s) { s.fields["NIF"] = "B1234"; }},
      {"El N.I.F. 12345678B de una persona tiene mal el carácter de control",
       "Opción 1 Identificación, pág. 4: GARCIA LOPEZ ANA", kFinish | kFile,
       [](CompanySnapshot& s) { s.text["I4"][0].replace(0, 10, " 12345678B"); }},
      {"Falta el N.I.F. de una persona",
       "Opción 1 Identificación, pág. 4: PEREZ RUIZ LUIS", kFinish | kFile,
       [](CompanySnapshot& s) {  // a second administrator without a number
         s.text["I4"].push_back(Row(51, {{11, "PEREZ RUIZ LUIS"}, {46, "F2"}}));
         s.text["I4"].push_back(Row(78, {{1, "01-02-15"}}));
       }},
      {"El N.I.F. A58818502 de un socio tiene mal el carácter de control",
       "Opción 5, [1] Participaciones, socios: HOLDING ALFA SA", kFinish | kFile,
       [](CompanySnapshot& s) { s.text["P2"][0].replace(0, 9, "A58818502"); }},
      {"El N.I.F. X1234567X de un socio tiene mal el carácter de control",
       "Opción 5, [4] Agrup.Int.Econ./UTE, socios: SOCIO EXTRANJERO", kFinish | kFile,
       [](CompanySnapshot& s) {
         s.declaration.M_REGTRIBU = "3";
         s.text["T1"] = {Row(62, {{1, "X1234567X"}, {11, "SOCIO EXTRANJERO"}, {52, " 50.0000FR"}}),
                         Row(62, {{1, "X1234567L"}, {11, "SOCIO BIEN"}, {52, " 50.0000FR"}})};
       }},
      {"Nadie firma la declaración del impuesto",
       "Opción 1 Identificación, pág. 4: Firma I.Sociedades [+]", kFinish | kFile,
       [](CompanySnapshot& s) { s.text["I4"][0][47] = ' '; }},
      {"Falta la fecha de nombramiento de un firmante de la declaración",
       "Opción 1, pág. 4, fecha del cargo: GARCIA LOPEZ ANA", kFinish | kFile,
       [](CompanySnapshot& s) { s.text["I4"][1].replace(0, 8, "        "); }},
      {"El periodo impositivo 01-01-2015 a 31-12-2015 no es posible en 2016",
       "Opción 1 Identificación, pág. 1: Periodo", kFinish | kFile,
       [](CompanySnapshot& s) {
         s.dates["PERINI"] = Date::FromYmd(2015, 1, 1);
         s.dates["PERFIN"] = Date::FromYmd(2015, 12, 31);
       }},
      {"Falta el principio o el final del periodo impositivo",
       "Opción 1 Identificación, pág. 1: Periodo", kFinish | kFile,
       [](CompanySnapshot& s) { s.dates.erase("PERFIN"); }},
      {"El periodo impositivo 01-03-2016 a 02-03-2017 no es posible en 2016",
       "Opción 1 Identificación, pág. 1: Periodo", kFinish | kFile,
       [](CompanySnapshot& s) {  // 366 days after the start
         s.dates["PERINI"] = Date::FromYmd(2016, 3, 1);
         s.dates["PERFIN"] = Date::FromYmd(2017, 3, 2);
       }},
      {"El balance de 2016 no cuadra: el activo menos el pasivo da 0.01",
       "Opción 2 Balance: activo y patrimonio neto y pasivo de 2016", kAll,
       [](CompanySnapshot& s) { s.declaration.A_ACTI1[21] = 0.01; }},
      {"El balance de 2015 no cuadra: el activo menos el pasivo da -800.00",
       "Opción 2 Balance: activo y patrimonio neto y pasivo de 2015", kAll,
       [](CompanySnapshot& s) { s.declaration.A_ACTI2[3] = 0; }},
      {"P. y G. da 600.00; las correcciones parten de 500.00",
       "Opción 5, [8] Liquidación: correcciones y liquidación de nuevo", kFinish | kFile,
       [](CompanySnapshot& s) {
         s.declaration.A_RESU1[1] = 800;  // and the balance follows
         s.declaration.A_PASI1[10] = 600;
         s.declaration.A_ACTI1[1] = 1600;
       }},
      {"No se ha hecho la liquidación del impuesto",
       "Opción 5, [8] Liquidación: correcciones y liquidación de nuevo", kFinish | kFile,
       [](CompanySnapshot& s) { s.numeric.erase("L5"); }},
      {"La liquidación es anterior al último cambio de los datos",
       "Opción 5, [8] Liquidación: correcciones y liquidación de nuevo", kFinish | kFile,
       [](CompanySnapshot& s) { s.fields["ESTADO"] = "  "; }},
      {"Falta la fecha en que se celebró la Junta",
       "Opción 6 Cuentas Anuales, [3] Certificación Junta: La Junta se celebró el", kFinish | kDeposit,
       [](CompanySnapshot& s) { s.text.erase("CE"); }},
      {"La certificación es con auditoría y no da las hojas del informe",
       "Opción 6 Cuentas Anuales, [3] Certificación Junta: Informe de Auditores", kFinish | kDeposit,
       [](CompanySnapshot& s) { s.text["CJ"][0].replace(24, 6, "      "); }},
      {"Los acuerdos de la Junta aparecen adoptados por el 0 % del capital",
       "Opción 6 Cuentas Anuales, [3] Certificación Junta: Acuerdos adoptados", kFinish | kDeposit,
       [](CompanySnapshot& s) { s.text["CJ"][0] = Row(77, {{1, "5MADRID"}, {17, "30-06-17"}}); }},
      {"Falta la memoria (cuadros normalizados)", "Opción 6 Cuentas Anuales, [1] Memoria Anual",
       kDeposit, [](CompanySnapshot& s) { s.numeric.erase("M1"); }},
      {"Falta el informe de gestión", "Opción 6 Cuentas Anuales, [2] Informe de Gestión", kDeposit,
       [](CompanySnapshot& s) { s.text.erase("IG"); }},
      {"Falta la certificación de la Junta", "Opción 6 Cuentas Anuales, [3] Certificación Junta",
       kDeposit,
       [](CompanySnapshot& s) {
         s.text.erase("CJ");
         s.text.erase("CE");
       }},
      {"Falta \\D2_2016\\007\\DEPOSITO.XML, el depósito que se rellena",
       "Lo crea el programa D2_2016 del Registro Mercantil: nuevo depósito 007",
       kDeposit, [](CompanySnapshot&) {}, /*deposit_file=*/false},
      {"El IBAN de la cuenta no tiene 24 caracteres (ES y 22 cifras)",
       "Opción 7 Acabar, datos finales: Código bancario IBAN", kFinish | kFile,
       [](CompanySnapshot& s) { s.text["BA"][0].replace(18, 4, "    "); }},
      {"Los dígitos de control del IBAN ES92 no cuadran con la cuenta",
       "Opción 7 Acabar, datos finales: Código bancario IBAN", kFinish | kFile,
       [](CompanySnapshot& s) { s.text["BA"][0][1] = '2'; }},
  };
  return cases;
}

std::string Listed(const std::vector<Finding>& found) {
  std::string out;
  for (const Finding& f : found) out += "\n  " + f.what + " | " + f.where;
  return out;
}

const std::pair<CheckFor, unsigned> kMoments[] = {
    {CheckFor::kFinishing, kFinish}, {CheckFor::kFilingFile, kFile}, {CheckFor::kDeposit, kDeposit}};

TEST(FilingCheckTest, ACompleteDeclarationRaisesNothing) {
  for (const auto& [moment, bit] : kMoments) {
    EXPECT_EQ(Listed(CheckDeclaration(Complete(), moment)), "") << "moment " << bit;
  }
}

TEST(FilingCheckTest, EachSpoiledItemIsRaisedWhereItMattersAndNamesWhereToPutItRight) {
  for (const Case& c : Cases()) {
    CompanySnapshot s = Complete();
    c.spoil(s);
    CheckFacts facts;
    facts.deposit_file_present = c.deposit_file;
    for (const auto& [moment, bit] : kMoments) {
      const std::vector<Finding> found = CheckDeclaration(s, moment, facts);
      if ((c.moments & bit) == 0) {
        EXPECT_EQ(Listed(found), "") << c.what << ", moment " << bit;
        continue;
      }
      const std::vector<Finding> expected = {{Cp850(c.what), Cp850(c.where)}};
      EXPECT_LE(expected[0].what.size(), kFindingWidth) << c.what;
      EXPECT_LE(expected[0].where.size(), kFindingWidth) << c.where;
      EXPECT_EQ(Listed(found), Listed(expected)) << "moment " << bit;
    }
  }
}

TEST(FilingCheckTest, NoAccountAForeignIdentifierAndABrokenYearAreNotFindings) {
  CompanySnapshot s = Complete();
  s.text.erase("BA");                         // no account: paid in cash
  s.text["P2"][0].replace(0, 10, "FR123456  ");  // a foreign shareholder's own number
  s.text["I4"].push_back(Row(51, {{11, "SOLO SOCIO SIN CARGO"}, {46, "F "}}));  // not filed
  s.text["I4"].push_back(Row(78, {}));
  s.text["T1"] = {Row(62, {{1, "X1234567X"}, {11, "SOCIO"}})};  // regime 0: not filed
  s.dates["PERINI"] = Date::FromYmd(2016, 3, 1);  // a year not matching the calendar
  s.dates["PERFIN"] = Date::FromYmd(2017, 3, 1);
  for (const auto& [moment, bit] : kMoments) {
    EXPECT_EQ(Listed(CheckDeclaration(s, moment)), "") << "moment " << bit;
  }
}

TEST(FilingCheckTest, SeveralFindingsComeInTheOrderOfTheMenu) {
  CompanySnapshot s = Complete();
  s.fields["NIF"] = "";
  s.declaration.A_ACTI1[21] = 1;
  s.text["BA"][0][1] = '2';
  const std::vector<Finding> found = CheckDeclaration(s, CheckFor::kFilingFile);
  ASSERT_EQ(found.size(), 3u) << Listed(found);
  EXPECT_EQ(found[0].where.substr(0, 8), "Opci\xA2n 1");
  EXPECT_EQ(found[1].where.substr(0, 8), "Opci\xA2n 2");
  EXPECT_EQ(found[2].where.substr(0, 8), "Opci\xA2n 7");
  for (const Finding& f : found) {
    EXPECT_LE(f.what.size(), kFindingWidth);
    EXPECT_LE(f.where.size(), kFindingWidth);
  }
}

TEST(FilingCheckTest, TheDepositFileIsNamedByTheProgramsName) {
  EXPECT_EQ(DepositFileName(7), "\\D2_2016\\007\\DEPOSITO.XML");
  EXPECT_EQ(DepositFileName(998), "\\D2_2016\\998\\DEPOSITO.XML");
}

}  // namespace
}  // namespace talvera::testing
