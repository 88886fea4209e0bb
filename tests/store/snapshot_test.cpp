// Loading the snapshot of a company: its numeric and text sections in
// stored order, deleted rows passed over, other companies left out, the
// company row, and the declaration in memory.
#include "store/snapshot.h"

#include <gtest/gtest.h>

#include "shell/run_context.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

class SnapshotLoadTest : public OpenCompanyTest {
 protected:
  // Company 7 is opened with NIF and ESTADO set. As checked below, the stored NIF comes back with
  // a trailing blank.
  SnapshotLoadTest() : OpenCompanyTest(7, "SIETE S.L.", {{"NIF", "B12345678"}, {"ESTADO", "- "}}) {}
};

TEST_F(SnapshotLoadTest, ReadsEverySectionOfTheCompanyAndItsRow) {
  // Company 17's A6 row and company 107's I4 row are the rows the snapshot must leave out.
  AddCompany(ctx(), 17, "DIECISIETE");
  AddDatosRow(ctx(), 7, "A6", {{40, 1234.567}});
  AddDatosRow(ctx(), 17, "A6", {{40, 99}});
  AddDatosRow(ctx(), 7, "D5", {{29, 5}});
  // The second A6 row of company 7, appended after the one holding field 40, so it becomes row 2
  // of that section.
  AddDatosRow(ctx(), 7, "A6", {{1, 2}});
  AddDatosRow(ctx(), 7, "B ", {{10, 111}});
  AddCaracRow(ctx(), 7, "I4", "PRIMERA");
  AddCaracRow(ctx(), 7, "I4", "BORRADA");
  AddCaracRow(ctx(), 7, "I4", "SEGUNDA");
  AddCaracRow(ctx(), 107, "I4", "OTRA");
  // CARAC record 2 is "BORRADA", the second of the four rows appended above.
  DeleteRow(ctx(), Area::kCarac, 2);
  // The loaded "B " section must show this in-memory value at row 2, field 10, rather than the 111
  // stored in the table.
  ctx().decl.A_PASI1[10] = 600;
  ctx().g.MFECHA = Date::FromYmd(2017, 5, 2);

  const CompanySnapshot s = LoadCompanySnapshot(ctx(), 7);
  EXPECT_EQ(s.company, 7);
  ASSERT_EQ(s.Rows("A6"), 2);
  // 1234.567 is stored and loaded as 1234.57.
  EXPECT_EQ(s.Value({"A6", 1, 40}), 1234.57) << "rounded to 2 decimals";
  EXPECT_EQ(s.Value({"A6", 2, 1}), 2) << "the second row in the order appended";
  EXPECT_EQ(s.Value({"D5", 1, 29}), 5);
  EXPECT_EQ(s.Value({"B ", 2, 10}), 600) << "the declaration in memory, not the table";
  EXPECT_EQ(s.Rows("I4"), 2);
  EXPECT_EQ(s.Chars("I4", 1, 1, 7), "PRIMERA");
  EXPECT_EQ(s.Chars("I4", 2, 1, 7), "SEGUNDA") << "the deleted row passed over";
  EXPECT_EQ(s.Text("NIF"), "B12345678 ");
  EXPECT_EQ(s.Text("ESTADO"), "- ");
  EXPECT_TRUE(s.DateField("PERINI").blank());
  EXPECT_EQ(s.today, Date::FromYmd(2017, 5, 2));
  // Company 7 has three distinct numeric apartados: two A6 rows form one section, and company 17's
  // A6 adds none.
  EXPECT_EQ(s.numeric.size(), 3u) << "A6, B  and D5 of company 7 only";
  EXPECT_EQ(s.text.size(), 1u);
}

TEST_F(SnapshotLoadTest, ACompanyWithoutRowsHasNoSections) {
  const CompanySnapshot s = LoadCompanySnapshot(ctx(), 7);
  EXPECT_TRUE(s.numeric.empty());
  EXPECT_TRUE(s.text.empty());
  // The stored name may carry trailing blanks, so only the 10 characters of "SIETE S.L." are
  // compared.
  EXPECT_EQ(s.Text("NOMBRE").substr(0, 10), "SIETE S.L.");
}

}  // namespace
}  // namespace talvera::testing
