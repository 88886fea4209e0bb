// Every marked page of four crafted declarations printed into VISSOCIE.TXT
// ("00"): a cooperative, a transparent entity with twelve members, a
// company with deductions of every family, a group under joint taxation
// with a merger.  The print files are compared line by line with golden
// files worked out by hand (tests/fixtures/forms/write_print_goldens.py
// holds the derivation), and every amount a printed page shares with the
// filing file is the same number in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/form_viewer.h"
#include "output/filing_file.h"
#include "output/filing_pages.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/snapshot.h"
#include "support/filing_golden.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/print_stand_ins.h"
#include "support/text_row.h"

namespace talvera::testing {
namespace {

// An "I4" person: row 1 (identification, name, type, office, signs the
// return, signs the certificate) and row 2 (appointment, notary).
void AddPerson(RunContext& c, int company, const std::string& nif, const std::string& name,
               const std::string& type, char office, bool signs, const std::string& appointment = "",
               const std::string& notary = "") {
  AddCaracRow(c, company, "I4",
              Row(78, {{1, nif}, {11, name}, {46, type}, {47, std::string(1, office)},
                       {48, signs ? "+" : " "}, {49, signs ? "+" : " "}}));
  AddCaracRow(c, company, "I4", Row(78, {{1, appointment}, {11, notary}}));
}

// The bank row: IBAN check digits and account, the previous receipt, cash.
void AddBank(RunContext& c, int company, const std::string& receipt = "", bool cash = false) {
  AddCaracRow(c, company, "BA", Row(37, {{1, "2121000418450200051332"}, {23, receipt}, {36, cash ? "+" : " "}}));
}

// The balance sheet of the year: assets (row 1) and equity and liabilities (row 2).
void AddBalance(RunContext& c, int company, const std::map<int, double>& assets,
                const std::map<int, double>& equity) {
  AddDatosRow(c, company, "B ", assets);
  AddDatosRow(c, company, "B ", equity);
  AddDatosRow(c, company, "B ");
  AddDatosRow(c, company, "B ");
}

const std::map<std::string, std::string> Company(const std::string& nif, const std::string& cnae,
                                                  const std::string& telephone) {
  return {{"NIF", nif},           {"PERINI", "20160101"}, {"PERFIN", "20161231"}, {"PERIODO", "1"},
          {"CNAE", cnae},         {"TELEFONO", telephone}, {"ESTADO", "- "}};
}

// ---- The four declarations (the amounts are explained in the golden files' writer) ----

struct Declaration {
  const char* golden;
  int number;
  const char* name;
  void (*craft)(RunContext&);
};

void CraftCooperative(RunContext& c) {
  AddCompany(c, 31, "OLIVAR DEL SUR S.COOP.", Company("F41234567", "0126", "954123456"));
  AddCaracRow(c, 31, "I3", Row(77, {{1, "4"}, {4, "+"}, {15, "    12"}, {27, "     3"}, {43, "20"}, {45, "1"}}));
  AddPerson(c, 31, "24111111A", "MARTIN RUIZ, JUAN", "F", '5', true, "15-06-14", "SEVILLA");
  AddPerson(c, 31, "24222222B", "LOPEZ GIL, ANA", "F", '7', false);
  AddBank(c, 31);
  AddBalance(c, 31, {{3, 50000}, {21, 10000}}, {{1, 40000}, {10, 5000}, {30, 15000}});
  AddDatosRow(c, 31, "PE", {{1, 100000}, {4, -70000}, {13, -23750}, {50, -1250}, {51, 5000}, {54, 1000}, {57, 4000}});
  AddDatosRow(c, 31, "PE");
  AddDatosRow(c, 31, "A1", {{1, 5000}, {2, 1250}, {40, 6250}});
  AddDatosRow(c, 31, "A6", {{1, 6250}, {40, 6250}});
  AddDatosRow(c, 31, "CO", {{1, 80000}, {2, 75000}, {5, 20000}, {6, 18750}, {9, 5000}, {15, 1250},
                            {21, 5000}, {22, 1250}});
  AddDatosRow(c, 31, "D5", {{1, 500}, {2, 300}, {30, 800}});
  AddDatosRow(c, 31, "L1", {{1, 6250}, {2, 5000}, {3, 1250}, {7, 20}, {8, 1312.5}, {9, 600}, {11, 800},
                            {12, 600}, {20, 712.5}});
  AddDatosRow(c, 31, "L4", {{1, 712.5}, {25, 712.5}});
  AddDatosRow(c, 31, "L5", {{1, 712.5}, {2, 62.5}, {3, 650}, {11, 650}, {19, 650}});
}

void CraftTransparent(RunContext& c) {
  AddCompany(c, 32, "AIE REGADIOS DEL EBRO", Company("V50123456", "0161", ""));
  AddCaracRow(c, 32, "I3", Row(77, {{1, "3"}, {45, "3"}}));
  AddPerson(c, 32, "B50999999", "GESTORA EBRO S.L.", "J", 'R', true, "01-02-15", "ZARAGOZA");
  AddBank(c, 32, "", true);
  AddCaracRow(c, 32, "P1", Row(63, {{1, "A50111111"}, {11, "RIEGOS ARAGON S.A."}, {46, "50"},
                                    {48, "  12000.00"}, {58, " 15.00"}}));
  for (int i = 1; i <= 12; ++i) {
    char nif[16];
    std::snprintf(nif, sizeof nif, "B5010%04d", i);
    AddCaracRow(c, 32, "T1", Row(62, {{1, nif}, {11, "SOCIO NUMERO " + std::to_string(i) + " S.L."}, {40, "50"},
                                      {42, i < 12 ? "   1600.00" : "   1400.00"},
                                      {52, i < 12 ? "  8.0000" : "  7.0000"}, {60, "J"},
                                      {61, i <= 10 ? "R" : "X"}, {62, i == 1 ? "X" : " "}}));
  }
  AddBalance(c, 32, {{21, 30000}}, {{1, 10000}, {10, 20000}});
  AddDatosRow(c, 32, "PE", {{1, 20000}, {51, 20000}, {57, 20000}});
  AddDatosRow(c, 32, "PE");
  AddDatosRow(c, 32, "A1", {{1, 20000}, {40, 20000}});
  AddDatosRow(c, 32, "A6", {{1, 20000}, {40, 20000}});
  AddDatosRow(c, 32, "T2", {{5, 100}, {8, 100}, {13, 300}, {16, 5000}, {17, 20000}, {18, 20000}});
  AddDatosRow(c, 32, "L1", {{1, 20000}, {4, 16000}, {5, 3000}, {6, 1000}, {7, 25}, {8, 750}, {20, 750}});
  AddDatosRow(c, 32, "L4", {{1, 750}, {25, 750}});
  AddDatosRow(c, 32, "L5", {{1, 750}, {2, 300}, {3, 705}, {11, 705}, {19, 705}});
}

void CraftDeductions(RunContext& c) {
  AddCompany(c, 33, "INDUSTRIAS DEDUCTA S.A.", Company("A33123456", "2511", "985111222"));
  AddCaracRow(c, 33, "I3", Row(77, {{1, "0"}, {8, "+"}, {48, "+"}, {53, "1"}}));
  AddPerson(c, 33, "05111111K", "RUIZ SANZ, PEDRO", "F", '1', true, "10-01-15", "MADRID");
  AddBank(c, 33, "2001234567890");
  const auto participation = [&c](const char* nif, const char* name, const char* province, const char* amount,
                                  const char* percentage) {
    AddCaracRow(c, 33, "P1", Row(63, {{1, nif}, {11, name}, {46, province}, {48, amount}, {58, percentage}}));
  };
  participation("A28111111", "FILIAL UNO S.A.", "28", "  50000.00", " 60.00");
  participation("A28222222", "FILIAL DOS S.L.", "28", "  10000.00", " 25.50");
  participation("B08333333", "PARTICIPADA TRES S.L.", "08", "   3000.00", "  5.00");
  AddCaracRow(c, 33, "P2", Row(71, {{1, "A28999999"}, {11, "HOLDING DEDUCTA S.A."}, {40, "28"},
                                    {42, " 600000.00"}, {52, " 60.00"}, {58, "J"}, {59, "X"},
                                    {60, " 30.00"}, {66, " 10.00"}}));
  AddCaracRow(c, 33, "P2", Row(71, {{1, "05444444L"}, {11, "SANZ MORA, LUISA"}, {40, "05"},
                                    {42, " 100000.00"}, {52, " 10.00"}, {58, "F"}}));
  AddBalance(c, 33, {{3, 100000}, {21, 20000}}, {{1, 90000}, {10, 20000}, {30, 10000}});
  AddDatosRow(c, 33, "PE", {{1, 200000}, {4, -120000}, {13, -50000}, {50, -10000}, {51, 20000}, {54, 500},
                            {57, 19500}});
  AddDatosRow(c, 33, "PE");
  AddDatosRow(c, 33, "A1", {{1, 20000}, {2, 10000}, {6, 1500}, {40, 31500}});
  AddDatosRow(c, 33, "A6", {{1, 31500}, {3, 900}, {4, 600}, {25, 2500}, {29, 200}, {30, 200}, {40, 28200}});
  AddDatosRow(c, 33, "D5", {{1, 1000}, {3, 2000}, {29, 3000}});
  AddDatosRow(c, 33, "D7", {{1, 10000}, {12, 1000}, {23, 10}, {30, 10}, {39, 600}});
  AddDatosRow(c, 33, "D8", {{1, 5000}, {15, 1000}, {27, 20}, {39, 1000}});
  AddDatosRow(c, 33, "D1", {{2, 800}, {3, 400}, {9, 1500}, {27, 2000}, {34, 1000}, {35, 2500}});
  AddDatosRow(c, 33, "D2", {{1, 1000}, {54, 1234.57}, {62, 3000}, {63, 987.66}});
  AddDatosRow(c, 33, "D3", {{1, 600}, {2, 400}, {13, 250}, {14, 700}, {31, 600}, {32, 100}, {44, 700}});
  AddDatosRow(c, 33, "D4", {{1, 500}, {8, 300}, {25, 500}, {32, 100}});
  AddDatosRow(c, 33, "D6", {{15, 3000}, {16, 2000}, {20, 1000}, {21, 500}, {25, 500}});
  AddDatosRow(c, 33, "L1", {{1, 28200}, {7, 25}, {8, 7050}, {20, 7050}});
  AddDatosRow(c, 33, "L4", {{1, 7050}, {13, 1000}, {14, 700}, {15, 700}, {16, 500}, {17, 3000}, {18, 600},
                            {25, 550}});
  AddDatosRow(c, 33, "L5", {{1, 550}, {2, 500}, {3, 50}, {11, 50}, {19, 50}});
}

void CraftGroup(RunContext& c) {
  AddCompany(c, 34, "GRUPO NORTE INVERSIONES S.A.", Company("A48000001", "6420", "944000111"));
  AddCaracRow(c, 34, "I3", Row(77, {{1, "0"}, {2, "+"}, {3, "+"}, {46, "+"}}));
  for (int i = 1; i <= 6; ++i) {
    AddPerson(c, 34, "3011111" + std::to_string(i) + "A", "CONSEJERO " + std::to_string(i) + " GARCIA", "F",
              i == 1 ? '5' : '8', i == 1, i == 1 ? "20-05-16" : "", i == 1 ? "BILBAO" : "");
  }
  AddPerson(c, 34, "30999999Z", "SOCIO SIN CARGO", "F", ' ', false);  // after the sixth: a further sheet
  AddBank(c, 34);
  AddCaracRow(c, 34, "P2", Row(71, {{1, "A48555555"}, {11, "INVERSORA CANTABRICA S.A."}, {40, "48"},
                                    {42, " 600000.00"}, {52, "100.00"}, {58, "J"}, {60, " 40.00"}}));
  std::string pieces;
  for (int p = 1; p <= 14; ++p) pieces += "B481000" + std::string(p < 10 ? "0" : "") + std::to_string(p);
  AddCaracRow(c, 34, "GR", pieces.substr(0, 63) + "   " + "     5000.00");
  AddCaracRow(c, 34, "GR", pieces.substr(63, 63) + "  3" + "     1250.50");
  AddCaracRow(c, 34, "FU", Row(75, {{1, "F"}, {2, "B48111111"}, {11, "ABSORBIDA NORTE S.L."}, {56, "15-06-16"},
                                    {64, "   250000.00"}}));
  AddCaracRow(c, 34, "FU", Row(79, {{2, "A48000001"}, {11, "GRUPO NORTE INVERSIONES S.A."},
                                    {56, "     1000.00"}, {68, "       99.99"}}));
  AddBalance(c, 34, {{11, 400000}, {21, 600000}}, {{1, 600000}, {10, 75000}, {30, 325000}});
  AddDatosRow(c, 34, "PE", {{1, 500000}, {4, -300000}, {13, -100000}, {50, -25000}, {51, 75000}, {57, 75000}});
  AddDatosRow(c, 34, "PE");
  AddDatosRow(c, 34, "A1", {{1, 75000}, {2, 25000}, {40, 100000}});
  AddDatosRow(c, 34, "A6", {{1, 100000}, {40, 100000}});
  AddDatosRow(c, 34, "TR", {{1, 1000000}, {4, 300000}, {8, 700000}, {9, 3000}, {13, 7000}});
  AddDatosRow(c, 34, "L1", {{1, 100000}, {7, 25}, {8, 25000}, {20, 25000}});
  AddDatosRow(c, 34, "L4", {{1, 25000}, {25, 25000}});
  AddDatosRow(c, 34, "L5", {{1, 25000}, {3, 17500}, {4, 7500}, {11, 17500}, {12, 7500}, {19, 17500}, {20, 7500}});
}

const Declaration kCooperative{"cooperative", 31, "OLIVAR DEL SUR S.COOP.", CraftCooperative};
const Declaration kTransparent{"transparent", 32, "AIE REGADIOS DEL EBRO", CraftTransparent};
const Declaration kDeductions{"deductions", 33, "INDUSTRIAS DEDUCTA S.A.", CraftDeductions};
const Declaration kGroup{"group", 34, "GRUPO NORTE INVERSIONES S.A.", CraftGroup};

class PrintGoldensTest : public ::testing::Test {
 protected:
  PrintGoldensTest() : ws_(inst_) {}

  // Crafts the declaration, opens it and prints every marked page into
  // VISSOCIE.TXT; its lines (CR LF between them).
  std::vector<std::string> PrintAll(const Declaration& d) {
    d.craft(ws_.ctx());
    RunContext& c = ws_.ctx();
    c.g.MNUMERO = d.number;
    c.g.MNOMBRE = std::string(d.name) + std::string(35 - std::string(d.name).size(), ' ');
    F_DATOSINI(c, d.number);
    c.mem.MMEMIMPWIN = "+";
    OutsideProgram editor(inst_, c);
    EXPECT_EQ(ws_.Run("+00", VISUASOC), Outcome::kKeysRanOut);
    EXPECT_EQ(editor.Calls(), (std::vector<std::string>{inst_.File("VISSOCIE.TXT")}));
    return PrintFileLines(inst_.File("VISSOCIE.TXT"));
  }

  CompanySnapshot Snapshot(int number) {
    CompanySnapshot s;
    ws_.Run([&](RunContext& c) { s = LoadCompanySnapshot(c, number); });
    return s;
  }

  Installation inst_;
  Workstation ws_;
};

// ---- The golden files ------------------------------------------------------------

// The printed lines against the golden file's, line by line (the first
// twenty differences named by their line).
void ExpectGolden(const std::vector<std::string>& printed, const std::string& name) {
  const std::vector<std::string> golden =
      PrintFileLines(std::string(TALVERA_FIXTURES_DIR) + "/forms/VISSOCIE_" + name + ".TXT");
  int differences = 0;
  for (size_t i = 0; i < std::max(printed.size(), golden.size()) && differences < 20; ++i) {
    const std::string p = i < printed.size() ? printed[i] : "(no line)";
    const std::string g = i < golden.size() ? golden[i] : "(no line)";
    if (p != g) ++differences;
    EXPECT_EQ(p, g) << name << " line " << i + 1;
  }
  EXPECT_EQ(printed.size(), golden.size()) << name;
}

TEST_F(PrintGoldensTest, ACooperativePrintsItsGoldenPages) {
  ExpectGolden(PrintAll(kCooperative), kCooperative.golden);
}

TEST_F(PrintGoldensTest, ATransparentEntityWithTwelveMembersPrintsTwoSheetsOfMembers) {
  ExpectGolden(PrintAll(kTransparent), kTransparent.golden);
}

TEST_F(PrintGoldensTest, ACompanyWithDeductionsOfEveryFamilyPrintsItsGoldenPages) {
  ExpectGolden(PrintAll(kDeductions), kDeductions.golden);
}

TEST_F(PrintGoldensTest, AGroupUnderJointTaxationWithAMergerPrintsItsGoldenPages) {
  ExpectGolden(PrintAll(kGroup), kGroup.golden);
}

// ---- The amounts a page prints and the filing file writes ---------------------------

// The printed lines of each page, by the code of its heading ("PAGINA 12").
std::map<std::string, std::vector<std::string>> Pages(const std::vector<std::string>& lines) {
  std::map<std::string, std::vector<std::string>> pages;
  std::string page;
  for (const std::string& line : lines) {
    const size_t at = line.find("PAGINA ");
    if (line.rfind(" Empresa : ", 0) == 0 && at != std::string::npos) {
      page = line.substr(at + 7);
    } else if (!page.empty() && line != std::string(79, '-')) {
      pages[page].push_back(line);
    }
  }
  return pages;
}

// The amount printed at `column` on the `nth` line (from 0) of a page that
// starts with `start` (its first character is column 0); 0 when blank.
double PrintedAmount(const std::vector<std::string>& page, const std::string& start, int column, int nth) {
  for (const std::string& line : page) {
    if (line.rfind(start, 0) != 0 || nth-- > 0) continue;
    const std::string text = line.size() > static_cast<size_t>(column) ? line.substr(column, 13) : "";
    std::string digits;
    for (const char ch : text) {
      if (ch != ',' && ch != ' ') digits += ch;
    }
    return digits.empty() ? 0 : std::stod(digits);
  }
  ADD_FAILURE() << "no printed line " << start;
  return -1;
}

// The amount of 17 characters a filing page writes at `position` (counted
// from 1 at its opening tag, the data from 13) of sheet `sheet`.
double FiledAmount(const CompanySnapshot& s, std::string_view code, int sheet, int position) {
  const FilingPageWriter* w = FindFilingPage(code);
  if (w == nullptr) return -1;
  const std::string field = WriteFields(w->fields({}, sheet), s).substr(static_cast<size_t>(position - 13), 17);
  const bool negative = field[0] == 'N';
  return (negative ? -1 : 1) * std::stod(field.substr(negative ? 1 : 0)) / 100;
}

// Amount k of a page of amounts.
constexpr int Amount(int k) { return 13 + 17 * (k - 1); }

struct Shared {
  const char* page;   // the printed page ("12" holds pages 12, 13 and 14)
  const char* start;  // how its line starts
  int column;
  int nth;            // which of the lines that start so
  const char* filed;  // the filing page
  int sheet;
  int position;       // where the amount stands in the filing page
  double by_hand;
};

// Each amount the printed pages share with the filing file: worked out by
// hand, the same in both.
void ExpectShared(const std::vector<std::string>& lines, const CompanySnapshot& s,
                  const std::vector<Shared>& cases) {
  const std::map<std::string, std::vector<std::string>> pages = Pages(lines);
  for (const Shared& k : cases) {
    const std::string what = std::string(k.page) + " \"" + k.start + "\" at " + std::to_string(k.column);
    const auto page = pages.find(k.page);
    ASSERT_NE(page, pages.end()) << what;
    EXPECT_EQ(PrintedAmount(page->second, k.start, k.column, k.nth), k.by_hand) << what;
    EXPECT_EQ(FiledAmount(s, k.filed, k.sheet, k.position), k.by_hand) << what << ", filed";
  }
}

// The balance totals, the results and the base of the distribution.
std::vector<Shared> Accounts(double non_current, double total, double operating, double before_tax,
                             double result) {
  return {
      {"3", " A) ACTIVO NO CORRIENTE", 52, 0, "3 ", 1, Amount(1), non_current},
      {"3", " TOTAL ACTIVO (A + B)", 52, 0, "4 ", 1, Amount(32), total},
      {"3", " TOTAL PATRIMONIO NETO Y PASIVO", 51, 0, "6 ", 1, Amount(27), total},
      {"7", " A) RESULTADO DE EXPLOTACION", 52, 0, "7 ", 1, Amount(51), operating},
      {"7", " C) RESULTADO ANTES DE IMPUESTOS", 52, 0, "8 ", 1, Amount(33), before_tax},
      {"7", " D) RESULTADO DEL EJERCICIO", 52, 0, "8 ", 1, Amount(35), result},
      {"7", "    Total base de reparto", 52, 0, "19", 1, Amount(32), result},
      {"12", " Resultado de la cuenta", 66, 0, "12", 1, Amount(1), result},
  };
}

// The tax base and the result to pay or refund (page 14 and page D).
std::vector<Shared> Settlement(double base, double quota, double state_result) {
  return {
      {"12", " Base imponible ......", 66, 0, "13", 1, Amount(54), base},
      {"12", " Cuota \xEDntegra ajustada", 66, 0, "14", 1, Amount(1), quota},
      {"12", " L\xEDquido a ingresar", 53, 0, "14", 1, Amount(58), state_result},
      {"12", " L\xEDquido a ingresar", 53, 0, "D ", 1, 116, state_result},
  };
}

std::vector<Shared> Join(std::vector<std::vector<Shared>> parts) {
  std::vector<Shared> out;
  for (const std::vector<Shared>& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(PrintGoldensTest, ACooperativePrintsTheAmountsItFiles) {
  const std::vector<std::string> lines = PrintAll(kCooperative);
  ExpectShared(lines, Snapshot(31), Join({
      Accounts(50000, 60000, 6250, 6250, 5000),
      Settlement(6250, 712.5, 650),
      {
          {"7", "       Reserva legal", 49, 0, "19", 1, Amount(34), 1000},
          {"12", " Impuesto sobre Sociedades", 53, 0, "12", 1, Amount(2), 1250},
          {"12", " Resultado antes del Impuesto", 66, 0, "12", 1, Amount(4), 6250},
          {"12", " Base imponible antes de reserva", 66, 0, "13", 1, Amount(48), 6250},
          {"12", " Cooperativas: B.I. resultados cooperativos", 66, 0, "13", 1, Amount(55), 5000},
          {"12", " Cooperativas: B.I. resultados extracoop", 66, 0, "13", 1, Amount(56), 1250},
          {"12", " Cuota l\xEDquida positiva", 66, 0, "14", 1, Amount(30), 712.5},
          {"12", "  Retenciones e ingresos a cuenta", 53, 0, "14", 1, Amount(31), 62.5},
          // page 22: the cooperative's columns and its negative quotas
          {"22", "  Ingresos", 53, 0, "22", 1, 653, 80000},
          {"22", "  Ingresos", 66, 0, "22", 1, 653 + 17, 20000},
          {"22", "  Resultado", 53, 0, "22", 1, 653 + 17 * 4, 0},
          {"22", "  Fondo de reserva obligatorio", 66, 0, "22", 1, 653 + 17 * 6, 0},
          {"22", "  Base imponible positiva", 53, 0, "22", 1, 653 + 17 * 9, 5000},
          {"22", "  Base imponible positiva", 66, 0, "22", 1, 653 + 17 * 10, 1250},
          {"22", " Base imponible cooperativa", 66, 0, "22", 1, 653 + 17 * 20, 5000},
          {"22", " Base imponible extracooperativa", 66, 0, "22", 1, 653 + 17 * 21, 1250},
          {"22", "  Cuota negativa pendiente n   1", 40, 0, "22", 1, 1027, 500},
          {"22", "  Cuota negativa pendiente n   2", 53, 0, "22", 1, 1027 + 17 * 4, 100},
          {"22", "  Cuota negativa pendiente n   2", 66, 0, "22", 1, 1027 + 17 * 5, 200},
          {"22", " Total cuotas negativas", 40, 0, "22", 1, 1027 + 17 * 51, 800},
          {"22", " Total cuotas negativas", 53, 0, "22", 1, 1027 + 17 * 52, 600},
          {"22", " Total cuotas negativas", 66, 0, "22", 1, 1027 + 17 * 53, 200},
      },
  }));
}

TEST_F(PrintGoldensTest, ATransparentEntityPrintsTheSharesItFiles) {
  const std::vector<std::string> lines = PrintAll(kTransparent);
  // A member slot of page 24 from 295, 72 characters each; its share after
  // 48 of them.
  const auto share = [](int slot) { return 295 + 72 * (slot - 1) + 48; };
  ExpectShared(lines, Snapshot(32), Join({
      Accounts(0, 30000, 20000, 20000, 20000),
      Settlement(20000, 750, 705),
      {
          // the participation of page 2 and its total (at most two entries)
          {"2", "  A50111111", 58, 0, "2 ", 1, 433 + 15 + 30 + 2 + 5, 12000},
          {"2", "  Total valor nominal", 58, 0, "2 ", 1, 1201, 12000},
          {"12", " Transparencia: base socios residentes", 66, 0, "13", 1, Amount(57), 16000},
          {"12", " Transparencia: base socios no residentes", 66, 0, "13", 1, Amount(58), 3000},
          {"12", "  Retenciones e ingresos a cuenta", 53, 0, "14", 1, Amount(31), 45},
          // page 24, both sheets
          {"24", "  Resultado de la cuenta", 66, 1, "24", 2, 20, 20000},
          {"24", "  Base imponible antes de la reserva", 66, 0, "24", 1, 20 + 17 * 3, 20000},
          {"24", "  Base imponible ....", 66, 1, "24", 2, 20 + 17 * 4, 20000},
          {"24", "  Retenciones ....", 53, 0, "24", 1, 105, 300},
          {"24", "  Cuota \xEDntegra ....", 53, 0, "24", 1, 105 + 22 * 3, 5000},
          {"24", "  Retenciones e ingresos a cuenta de la entidad", 66, 0, "24", 1, 244, 300},
          {"24", "  Resultado contable declarado", 66, 0, "24", 1, 261, 20000},
          {"24", "  Base imponible antes de su imputaci", 66, 0, "24", 1, 278, 20000},
          {"24", "  B50100001", 57, 0, "24", 1, share(1), 1600},
          {"24", "  B50100011", 57, 0, "24", 1, share(11), 1600},
          {"24", "  B50100012", 57, 0, "24", 2, share(1), 1400},
      },
  }));
}

TEST_F(PrintGoldensTest, ACompanyWithDeductionsOfEveryFamilyPrintsWhatItApplies) {
  const std::vector<std::string> lines = PrintAll(kDeductions);
  ExpectShared(lines, Snapshot(33), Join({
      Accounts(100000, 120000, 30000, 30000, 20000),
      Settlement(28200, 7050, 50),
      {
          {"12", "  Gastos no deducibles", 53, 0, "12", 1, Amount(15), 1500},
          {"12", " Total correcciones al resultado", 53, 0, "13", 1, Amount(41), 1500},
          {"12", " Reserva de capitalizaci\xF3n", 66, 0, "13", 1, Amount(49), 800},
          {"12", " Compensaci\xF3n de bases imponibles negativas", 66, 0, "13", 1, Amount(50), 2500},
          {"12", " Cuota l\xEDquida positiva", 66, 0, "14", 1, Amount(30), 550},
          {"12", "  Incentivos a la inversi\xF3n (cap. IV)", 66, 0, "14", 1, Amount(22), 3000},
          {"12", "  Deducciones pendientes (D.T. 24", 66, 0, "14", 1, Amount(27), 500},
          // page 15: losses, group A of "D7", the first "D8" line
          {"15", "  Base negativa pendiente n   3", 53, 0, "15", 1, Amount(8), 1500},
          {"15", "  Base negativa pendiente n   3", 66, 0, "15", 1, Amount(9), 500},
          {"15", " Total bases negativas", 40, 0, "15", 1, Amount(61), 3000},
          {"15", " Total bases negativas", 53, 0, "15", 1, Amount(62), 2500},
          {"15", "  Deducci\xF3n A n  1", 38, 0, "15", 1, 1139, 1000},
          {"15", "  Deducci\xF3n A n  1", 52, 0, "15", 1, 1156, 600},
          {"15", "  Deducci\xF3n A n  1", 66, 0, "15", 1, 1173, 400},
          {"15", " Total grupo A", 52, 0, "15", 1, 1118 + 72 * 7 + 17 * 2, 600},
          {"15", "  Deducci\xF3n n   1", 52, 0, "15", 1, 2018 + 17 + 4 + 17, 1000},
          // page 16 and 6B: the fifth family, the first, the sixth
          {"16", "  Doble imposici\xF3n pendiente n   1", 53, 0, "16", 1, 385 + 17 * 6 + 17, 700},
          {"16", "  Deducci\xF3n pendiente n  1", 53, 0, "16", 1, 1252 + 17, 800},
          {"16", "  Deducci\xF3n pendiente n  2", 53, 0, "16", 1, 1252 + 17 * 3, 200},
          {"16", "  Deducci\xF3n pendiente n  2", 66, 0, "16", 1, 1252 + 17 * 4, 200},
          {"16", " Total deducciones", 53, 0, "16", 1, 1252 + 17 * 21, 1000},
          {"16", "  Incentivo n  1", 53, 0, "6B", 1, Amount(2), 500},
          {"16", "  Incentivo n   8", 66, 0, "6B", 1, Amount(35), 200},
          {"16", " Total incentivos", 53, 0, "6B", 1, Amount(85), 600},
          // page 17: the second family over pages 17 and 18, the third, the
          // fourth, the capitalisation reserve of page 2B
          {"17", "  Ejercicio 1999", 53, 0, "17", 1, Amount(2), 1500},
          {"17", "  Ejercicio 2015: I+D+i", 53, 0, "17", 1, Amount(55), 1000},
          {"17", "  Ejercicio 2015: I+D+i", 66, 0, "17", 1, Amount(56), 1000},
          {"17", "  L\xEDnea  1", 53, 0, "17", 1, Amount(73), 500},
          {"17", "  L\xEDnea  1", 66, 0, "17", 1, Amount(74), 500},
          {"17", "  Total incentivos", 40, 0, "18", 1, Amount(43), 4500},
          {"17", "  Total incentivos", 53, 0, "18", 1, Amount(44), 3000},
          {"17", "  Total incentivos", 66, 0, "18", 1, Amount(45), 1500},
          {"17", "  Ejercicio 2008", 27, 1, "18", 1, Amount(46), 1234.57},
          {"17", "  Ejercicio 2008", 53, 1, "18", 1, Amount(48), 500},
          {"17", "  Ejercicio 2008", 66, 1, "18", 1, Amount(49), 487.66},
          {"17", "  Reinversi\xF3n ejercicio 2005", 66, 0, "18", 1, Amount(86), 300},
          {"17", " Total reinversi\xF3n", 53, 0, "18", 1, Amount(118), 700},
          {"17", "  Otras deducciones por reinversi", 40, 0, "18", 1, Amount(120), 250},
          {"17", "  Del periodo", 66, 0, "2B", 1, Amount(3), 300},
          {"17", " Total  ", 53, 1, "2B", 1, Amount(11), 800},
          {"17", "  Reserva legal", 66, 0, "2B", 1, Amount(13), 500},
          // page 22: the Canary Islands reserve
          {"22", "  Ejercicio 2013", 27, 0, "22", 1, 13 + 17 * 3, 2000},
          {"22", "  Ejercicio 2013", 66, 0, "22", 1, 13 + 17 * 6, 1500},
      },
  }));
}

TEST_F(PrintGoldensTest, AGroupUnderJointTaxationPrintsItsTerritoriesAsFiled) {
  const std::vector<std::string> lines = PrintAll(kGroup);
  // The table of page 26 after its seven amounts and five percentages; its
  // rows of five (the members and the total), five zero amounts before row 10.
  const auto cell = [](int row_index, int k) { return 13 + 17 * 7 + 5 * 5 + 17 * (5 * row_index + k - 1); };
  ExpectShared(lines, Snapshot(34), Join({
      Accounts(0, 1000000, 100000, 100000, 75000),
      Settlement(100000, 25000, 17500),
      {
          {"2", "  A48555555", 58, 0, "2 ", 1, 1405 + 15 + 1 + 1 + 37 + 2, 600000},
          {"12", " Cuota diferencial", 66, 0, "14", 1, Amount(43), 7500},
          {"21", "  Importe de la base del grupo", 64, 0, "21", 1, 13, 5000},
          {"21", "  Importe de la cuota del grupo", 64, 0, "21", 1, 111, 1250.5},
          {"23", " Importe de la operaci\xF3n (1)", 66, 0, "23", 1, 13 + 1 + 9 + 40 + 9 + 40 + 8, 250000},
          {"23", " Importe de la operaci\xF3n (3)", 66, 0, "23", 1, 13 + 107 + 34, 99.99},
          {"26", " Volumen de operaciones total", 66, 0, "26", 1, 13, 1000000},
          {"26", "  Territorio foral de", 66, 0, "26", 1, 13 + 17 * 2, 300000},
          {"26", " Volumen atribuido", 66, 0, "26", 1, 13 + 17 * 6, 700000},
          {"26", " Cuota", 14, 0, "26", 1, cell(0, 1), 7500},
          {"26", " Cuota", 66, 0, "26", 1, cell(0, 5), 7500},
          {"26", " Diferencial", 14, 0, "26", 1, cell(4, 1), 7500},
          {"26", " Resultado", 66, 0, "26", 1, cell(8, 5) + 17 * 5, 7500},
      },
  }));
}

// The group's six administrators are followed by a shareholder without an
// office: the filing file, like the printed page, has a second page-2
// record, "C", with its administrator slots empty.
TEST_F(PrintGoldensTest, TheGroupFilesTheFurtherSheetOfPageTwoItPrints) {
  CraftGroup(ws_.ctx());
  F_DATOSINI(ws_.ctx(), 34);
  const std::vector<FileRecord> records = SplitFilingFile(F_CREAFICH(Snapshot(34), {}).bytes);
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[1].tag + records[1].bytes.substr(11, 1), "020 ");
  EXPECT_EQ(records[2].tag + records[2].bytes.substr(11, 1), "020C");
  EXPECT_EQ(records[3].tag, "030");
  const std::string empty_slot = std::string(10, ' ') + "0" + std::string(59, ' ');
  std::string empty_slots;
  for (int i = 0; i < 6; ++i) empty_slots += empty_slot;
  EXPECT_EQ(records[2].bytes.substr(12, 420), empty_slots);
  EXPECT_EQ(records[1].bytes.substr(12 + 5 * 70, 19), "30111116AF0CONSEJER");
}

}  // namespace
}  // namespace talvera::testing
