/*
 * Checks the fixed definitions of the installation's tables. Each table can be created from its
 * fields and then opened and indexed on its key, and the key expressions are the expected ones.
 * SOCDATOS has two key fields followed by 70 numeric values, and section keys are written with a
 * right-aligned three-digit company. The LIBROS fields must be columns that SOCEMPRE already has.
 */
#include "store/table_structures.h"

#include <gtest/gtest.h>

#include "platform/dbf_table.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::TempDir;

TEST(TableStructures, EveryTableShouldBeCreatedAndIndexedOnItsKey) {
  TempDir dir;
  for (const TableDefinition* t : InstallationTables()) {
    ASSERT_TRUE(DbfTable::Create(dir.File(t->file), t->fields).ok()) << t->file;
    DbfTable table;
    ASSERT_TRUE(table.Open(dir.File(t->file), DbfOpenMode::kShared).ok()) << t->file;
    ASSERT_TRUE(table.UseIndex(dir.File(t->index_file), t->key).ok()) << t->file;
  }
  EXPECT_EQ(SocempreTable().key.Text(), "NUMERO");
  EXPECT_EQ(SoccaracTable().key.Text(), "STR(EMPRESA,3)+APARTADO");
  EXPECT_EQ(SocdatosTable().key.Text(), "STR(EMPRESA,3)+APARTADO");
  EXPECT_EQ(SoctextoTable().key.Text(), "CLAVE");
  // SOCTEXTO has no template to move into place.
  EXPECT_EQ(SoctextoTable().template_file, "");
}

TEST(TableStructures, SocdatosValueNShouldBeFieldNPlus2) {
  const auto& fields = SocdatosTable().fields;
  // 72 = EMPRESA and APARTADO followed by kDatosValueCount value fields.
  ASSERT_EQ(fields.size(), 72u);
  EXPECT_EQ(fields[0].name, "EMPRESA");
  EXPECT_EQ(fields[1].name, "APARTADO");
  for (int n = 1; n <= kDatosValueCount; ++n) {
    // DatosValueField gives a 1-based field number (n + 2), so 1 is subtracted to index `fields`.
    const DbfFieldSpec& f = fields[static_cast<size_t>(DatosValueField(n) - 1)];
    EXPECT_EQ(f.name, DatosValueName(n));
    EXPECT_EQ(f.type, 'N');
    EXPECT_EQ(f.length, 13);
    EXPECT_EQ(f.decimals, 2);
  }
  EXPECT_EQ(DatosValueName(7), "V07");
  EXPECT_EQ(DatosValueName(70), "V70");
  char out[13];
  // "-999999999.99" is a sign, nine digits, the point and two decimals: exactly the 13-character
  // width.
  EXPECT_TRUE(FormatNumber(-999999999.99, 13, 2, out));  // the largest amount and its sign
}

TEST(TableStructures, SectionKeysShouldRightAlignTheCompany) {
  EXPECT_EQ(SectionKey(7, "B "), "  7B ");
  EXPECT_EQ(SectionKey(17, "PE"), " 17PE");
  EXPECT_EQ(SectionKey(107, "I3"), "107I3");
  // A one-character apartado is padded with a blank to the same five-character key as "B ".
  EXPECT_EQ(SectionKey(7, "B"), "  7B ");
}

TEST(TableStructures, LibrosFieldsShouldBeCompanyFieldsOfTheSameType) {
  const auto& empre = SocempreTable().fields;
  for (const DbfFieldSpec& f : LibrosFields()) {
    bool same = false;
    for (const DbfFieldSpec& e : empre) {
      // A field matches on name, type and length; decimals are not compared.
      same = same || (e.name == f.name && e.type == f.type && e.length == f.length);
    }
    EXPECT_TRUE(same) << f.name;
  }
}

}  // namespace
}  // namespace talvera
