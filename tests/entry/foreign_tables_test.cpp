// The whole program on an installation whose tables were written by another
// DBF tool (tests/fixtures/foreign, made by write_foreign_tables.py): lower-
// case field names, TEXTO C(100), values N(14,2) with other names, blank
// zeros, a left-aligned key, no end-of-file byte, a deleted company, no
// index files but a foreign SOCCARAC.NDX.  The program must open them,
// show what they hold, and write into them without harming their layout or
// the rows of other companies.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "model/declaration.h"
#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "shell/run_context.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

const std::string kForeign = std::string(TALVERA_FIXTURES_DIR) + "/foreign/";

// One row of a table as it is in the file, in record order.
struct FileRow {
  bool deleted;
  int company;
  std::string code;
  std::string text;  // TEXTO of SOCCARAC
};

std::vector<FileRow> CaracFileRows(const Installation& inst) {
  DbfTable t;
  std::vector<FileRow> rows;
  const Status s = t.Open(inst.File("SOCCARAC.DBF"), DbfOpenMode::kReadOnly);
  EXPECT_TRUE(s.ok()) << s.ToString();
  if (!s.ok()) return rows;
  for (uint32_t r = 1; r <= t.RecCount(); ++r) {
    EXPECT_TRUE(t.GoTo(r).ok());
    rows.push_back({t.Deleted(), static_cast<int>(t.Number("EMPRESA")),
                    std::string(t.Text("APARTADO")), std::string(t.Text("TEXTO"))});
  }
  EXPECT_TRUE(t.Close().ok());
  return rows;
}

// The field descriptors of a table file as written: name, type, length.
std::vector<std::string> FieldDescriptors(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok());
  std::vector<std::string> fields;
  for (size_t at = 32; at + 32 <= bytes.size() && bytes[at] != '\r'; at += 32) {
    std::string name = bytes.substr(at, 11);
    name.erase(name.find('\0'));
    fields.push_back(name + " " + bytes[at + 11] + std::to_string(uint8_t(bytes[at + 16])) +
                     "," + std::to_string(uint8_t(bytes[at + 17])));
  }
  return fields;
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(ForeignTablesTest, TheProgramReadsAndWritesTablesOfAnotherTool) {
  Installation inst;
  for (const char* name : {"SOCEMPRE.DBF", "SOCCARAC.DBF", "SOCDATOS.DBF", "SOCCARAC.NDX"}) {
    ASSERT_TRUE(CopyFile(kForeign + name, inst.File(name)).ok()) << name;
  }
  Driver d;
  UseInstallation(d, inst);
  std::vector<std::string> seen;  // screen lines noted while the program runs
  auto note = [&](int row, int col, int len) {
    d.keys().Call([&d, &seen, row, col, len] { seen.push_back(d.Text(row, col, len)); });
  };

  // What opening a company loaded from the other tool's rows.
  std::vector<std::string> loaded;
  auto note_declaration = [&] {
    d.keys().Call([&d, &loaded] {
      const Declaration& decl = d.ctx().decl;
      std::ostringstream out;
      out << decl.M_REGTRIBU << " " << decl.M_TIPOCOOP << " " << decl.M_TIPOTRAN << " "
          << decl.M_REDUDIME << " " << decl.A_PASI1[10] << " " << decl.A_RESU1[4] << " "
          << decl.M_RESITRAN << " " << decl.M_NORETRAN << " " << decl.M_NOIDTRAN;
      loaded.push_back(out.str());
    });
  };

  d.Type("x17{Enter}");  // first key, "1", company 7
  note(1, 4, 43);
  note_declaration();
  d.Type("2");  // the balance sheet, page 1 shown
  note(6, 49, 29);
  note(21, 49, 29);
  // Page 1 edited: asset line 2 of 2016 (row 9), then the six other pages
  // accepted as shown; the section is saved.
  d.Type("+{Enter}{Enter}250.5{Enter}{PgDn}{Enter}{Enter*6}");
  // Identification: page 1 shown; page 2 edited: a third activity.
  d.Type("1{Enter}+{Down}{Down}MOLIENDA DE GRANO{Enter}1061{Enter}-{Enter}");
  note(6, 26, 35);   // page 3: the regime of the first "I3" row
  note(16, 70, 8);   // last year's formulation date shown as this year's
  note(20, 2, 39);   // the cause text
  d.Type("{Enter}{Esc}-");  // page 3 as shown, page 4 left, the menu left
  // A new company: its number is the highest live one + 1 (the deleted
  // company 500 does not count).
  d.Type("+{PgDn}{PgDn}B28000001{Enter}NUEVA SA{PgDn}{PgDn*3}{Enter}+");
  note(1, 4, 25);
  d.Type("{Esc}-");     // its activities left, the menu left
  d.Type("17{Enter}");  // the transparent entity, its members read from "T1"
  note_declaration();
  d.Type("-");
  d.Type("--+");        // the prompt, the main menu, "¿ SEGURO ?"
  int exit_code = -1;
  ASSERT_EQ(d.Run([&](RunContext& c) { exit_code = RunProgram(c); }), Outcome::kReturned)
      << d.Dump();
  EXPECT_EQ(exit_code, 0);
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0], "Empresa    :   7 ABACO SOCIEDAD COOPERATIVA");
  EXPECT_EQ(seen[1], "    21,500.00       18,000.00");  // row 6, 11000 of both years
  EXPECT_EQ(seen[2], "       500.00            0.00");  // the difference of 2016
  EXPECT_EQ(seen[3], Padded("SOCIEDAD COOPERATIVA", 35));
  EXPECT_EQ(seen[4], "30-03-17");
  EXPECT_EQ(seen[5], "PRIMER EJERCICIO CON ACTIVIDAD REDUCIDA");
  EXPECT_EQ(seen[6], "Empresa    : 108 NUEVA SA");
  ASSERT_EQ(loaded.size(), 2u);
  // Company 7: cooperative at 20 %, reduced size, result 750, supplies -6,000.
  EXPECT_EQ(loaded[0], "4 20 1 1 750 -6000 0 0 100");
  // Company 17: transparency type 4, members 60 % resident and 40 % not.
  EXPECT_EQ(loaded[1], "3 0 4 0 0 0 60 40 0");

  // "B " of company 7 written value by value, the other companies untouched.
  const std::vector<DatosRow> b = DatosRows(inst, 7, "B ");
  ASSERT_EQ(b.size(), 4u);
  const std::vector<std::vector<std::pair<int, double>>> expected = {
      {{1, 1500.0}, {2, 250.5}, {3, 20000.0}, {11, 3500.25}, {21, 1249.75}},
      {{1, 12000.0}, {8, 4000.0}, {10, 750.0}, {24, 9000.0}},
      {{3, 18000.0}, {21, 2000.0}},
      {{1, 12000.0}, {8, 3000.0}, {10, 1000.0}, {24, 4000.0}}};
  for (size_t row = 0; row < 4; ++row) {
    std::array<double, 70> values{};
    for (const auto& [n, v] : expected[row]) values[static_cast<size_t>(n - 1)] = v;
    for (int n = 1; n <= 70; ++n) {
      EXPECT_EQ(b[row].value(n), values[static_cast<size_t>(n - 1)])
          << "row " << row + 1 << " value " << n;
    }
  }
  EXPECT_EQ(DatosRows(inst, 107, "B ").size(), 3u);
  ASSERT_EQ(DatosRows(inst, 17, "B ").size(), 4u);
  EXPECT_EQ(DatosRows(inst, 17, "B ")[1].value(1), 100.0);
  EXPECT_EQ(DatosRows(inst, 7, "PE")[0].value(62), 675.0);

  // "I2" of company 7: the two rows reused, the new activity appended; the
  // deleted "I3" row and the rows of companies 17 and 107 as they were.
  const std::vector<FileRow> carac = CaracFileRows(inst);
  ASSERT_EQ(carac.size(), 11u);
  EXPECT_EQ(carac[3].text, Padded(Padded("FABRICACION DE PIENSOS", 50) + "0417", 100));
  EXPECT_EQ(carac[7].text, Padded(Padded("COMERCIO AL POR MAYOR DE CEREALES", 50) + "6121", 100));
  EXPECT_FALSE(carac[10].deleted);
  EXPECT_EQ(carac[10].company, 7);
  EXPECT_EQ(carac[10].code, "I2");
  EXPECT_EQ(carac[10].text, Padded(Padded("MOLIENDA DE GRANO", 50) + "1061", 100));
  EXPECT_TRUE(carac[5].deleted);
  EXPECT_EQ(carac[5].text, Padded("TEXTO ANTIGUO QUE YA NO VALE", 100));
  EXPECT_EQ(carac[8].text.substr(0, 62),
            "B28999999 INVERSIONES DEL SUR SA       41           40.0000JX ");

  // The companies: 7 freed and unfinished, 17 still finished, 108 created
  // and freed; the deleted row stays deleted.
  EXPECT_EQ(CompanyField(inst, 7, "CARACTER"), "  ");
  EXPECT_EQ(CompanyField(inst, 7, "ESTADO"), "  ");
  EXPECT_EQ(CompanyField(inst, 17, "ESTADO"), "- ");
  EXPECT_EQ(CompanyField(inst, 17, "CUENTA"), "+ ");
  EXPECT_EQ(CompanyField(inst, 108, "NOMBRE"), Padded("NUEVA SA", 35));
  EXPECT_EQ(CompanyField(inst, 108, "CARACTER"), "  ");
  EXPECT_EQ(CompanyField(inst, 500, "NOMBRE"), "?");

  // The other tool's layouts are kept: names, types and widths as written.
  const std::vector<std::string> empre = FieldDescriptors(inst.File("SOCEMPRE.DBF"));
  ASSERT_EQ(empre.size(), 27u);
  EXPECT_EQ(empre[0], "numero N3,0");
  EXPECT_EQ(empre[26], "caracter C2,0");
  EXPECT_EQ(FieldDescriptors(inst.File("SOCCARAC.DBF")).back(), "TEXTO C100,0");
  const std::vector<std::string> datos = FieldDescriptors(inst.File("SOCDATOS.DBF"));
  ASSERT_EQ(datos.size(), 72u);
  EXPECT_EQ(datos[3], "IMPORTE02 N14,2");
  // The foreign index was replaced by one of our own.
  std::string ndx;
  ASSERT_TRUE(ReadFileToString(inst.File("SOCCARAC.NDX"), &ndx).ok());
  EXPECT_EQ(ndx.substr(0, 6), "TLVNDX");
}

}  // namespace
}  // namespace talvera::testing
