// A value that its field cannot hold (a stored "1e20" left by another
// program, read and saved back) is checked before the first byte of the
// save: the section, row and value are named on row 23, nothing is
// written, and the user is back in the pages with the edits, to correct
// them or to leave them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/balance.h"
#include "platform/dbf_table.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/table_structures.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/temp_dir.h"

namespace talvera::testing {
namespace {

class RefusedValueTest : public OpenCompanyTest {
 protected:
  RefusedValueTest()
      : OpenCompanyTest(7, "SIETE S.L.", {{"ESTADO", "+ "}, {"CUENTA", "+ "}, {"MEMORIA", "+ "}}) {
    for (int row = 1; row <= 4; ++row) AddDatosRow(ctx(), 7, "B ", {{1, 10.0 * row}});
    // Value 3 of row 1 (assets line 3) as another program left it: a
    // number no field of 13 characters with 2 decimals holds.
    DbfTable& t = ctx().db.DATOS;
    const DbfField& f = t.field(DatosValueField(3));
    PokeBytes(inst_.File("SOCDATOS.DBF"), static_cast<long>(t.layout().header_length + f.offset),
              "         1e20");
    ctx().g.MNUMERO = 7;
    F_DATOSINI(ctx(), 7);
  }

  std::string Message() const {
    std::string line = ws_.Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }
};

constexpr char kRefused[] = "¡ APARTADO \"B \" FILA 1 VALOR 3 DEMASIADO GRANDE ! NO SE HA GRABADO NADA";

TEST_F(RefusedValueTest, IsNamedNothingIsWrittenAndLeavingDropsTheEdits) {
  ASSERT_EQ(ctx().decl.A_ACTI1[3], 1e20);
  const std::string before = ReadBytes(inst_.File("SOCDATOS.DBF"));
  std::string message, shown;
  // Line 1 of this year edited to 111, every page accepted: the save.
  ws_.Type("+111{PgDn}{Enter}" + AcceptPages(6));
  ws_.keys().Call([&] { message = Message(); });
  ws_.Type("x");
  ws_.keys().Call([&] { shown = ws_.Text(8, 49, 13); });
  ws_.Type("-");  // page 1 again, with the edit: discarded
  ASSERT_EQ(ws_.Run([](RunContext& c) { ENTRABAL(c); }), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(message, kRefused);
  EXPECT_EQ(shown, "       111.00") << "back in the pages with the edit";
  EXPECT_EQ(ReadBytes(inst_.File("SOCDATOS.DBF")), before) << "nothing written";
  EXPECT_EQ(State(), "+ |+ |+ ") << "the state fields neither";
  EXPECT_EQ(ctx().decl.A_ACTI1[1], 10) << "the edits dropped with the pages left";
  EXPECT_EQ(ctx().g.M_GRABA, false);
}

TEST_F(RefusedValueTest, CorrectedInThePagesTheSaveIsMade) {
  std::string message;
  ws_.Type("+111{PgDn}{Enter}" + AcceptPages(6));
  ws_.keys().Call([&] { message = Message(); });
  // Back in page 1: line 3 of this year (the fifth field) corrected.
  ws_.Type("x+{Enter*4}5{PgDn}{Enter}" + AcceptPages(6));
  ASSERT_EQ(ws_.Run([](RunContext& c) { ENTRABAL(c); }), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(message, kRefused);
  const std::vector<DatosRow> rows = DatosRows(inst_, 7, "B ");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].value(1), 111);
  EXPECT_EQ(rows[0].value(3), 5);
  EXPECT_EQ(State(), "  |  |  ");
}

// A table with a field of a type the program cannot write is refused when
// it is opened (not at its first save), saying so in the error window.
TEST(UnknownFieldType, TheTableIsRefusedWhenItIsOpened) {
  TempDir dir;
  const std::string path = dir.File("SOCDATOS.DBF");
  ASSERT_TRUE(DbfTable::Create(path, {{"EMPRESA", 'N', 3, 0}, {"NOTA", 'C', 10, 0}}).ok());
  // The second descriptor's type byte (offset 32 + 32 + 11) made "X".
  PokeBytes(path, 32 + 32 + 11, "X");
  DbfTable t;
  const Status shared = t.Open(path, DbfOpenMode::kShared);
  EXPECT_TRUE(shared.IsCorruption()) << shared.ToString();
  EXPECT_NE(shared.ToString().find("NOTA"), std::string::npos) << shared.ToString();
  EXPECT_TRUE(t.Open(path, DbfOpenMode::kReadOnly).ok()) << "read only, as the transfer reads";

  Driver d;
  std::string problem, what;
  d.keys().Call([&] {
    problem = d.Text(13, 11, 32);
    what = d.Text(14, 21, 34);
  });
  d.Type("S");
  d.Run([&](RunContext& c) {
    try {
      Must(c, [&] { return shared; });
    } catch (const ProgramExit&) {
    }
  });
  EXPECT_EQ(problem, "Problema: El fichero está dañado");
  EXPECT_EQ(what, "Un campo es de un tipo desconocido");
}

}  // namespace
}  // namespace talvera::testing
