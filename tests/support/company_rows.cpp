/*
 * Writes and reads an installation's SOCEMPRE table directly and points a Driver's run context at
 * an installation's paths. AddCompanies appends rows through a DbfTable opened shared, and
 * CompanyField scans a read-only table for one company number.
 */
#include "support/company_rows.h"

#include <gtest/gtest.h>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "store/table_structures.h"

namespace talvera::testing {

void UseInstallation(Driver& d, const Installation& inst) {
  d.ctx().paths = InstallPaths::At(inst.install_dir());
}

void AddCompanies(const Installation& inst, const std::vector<TestCompany>& companies) {
  const TableDefinition& def = SocempreTable();
  const std::string path = inst.File(def.file);
  // The template is renamed rather than copied, so after the first call the template file no
  // longer exists. A failed rename ends the function at once.
  if (!FileExists(path)) {
    ASSERT_TRUE(RenameFile(inst.File(def.template_file), path).ok());
  }
  DbfTable table;
  ASSERT_TRUE(table.Open(path, DbfOpenMode::kShared).ok());
  for (const TestCompany& c : companies) {
    // A failed add is reported as a test failure, but the remaining rows are still added.
    const Status s = table.AddRec(0, {{"NUMERO", c.number},
                                      {"NOMBRE", c.name},
                                      {"ESTADO", c.estado},
                                      {"CUENTA", c.cuenta},
                                      {"MEMORIA", c.memoria},
                                      {"CARACTER", c.caracter},
                                      {"PERINI", c.perini},
                                      {"PERFIN", c.perfin}});
    EXPECT_TRUE(s.ok()) << s.ToString();
  }
  EXPECT_TRUE(table.Close().ok());
}

std::string CompanyField(const Installation& inst, int number, std::string_view field) {
  DbfTable table;
  // "?" is returned both when the table cannot be opened and when no row has the number.
  if (!table.Open(inst.File(SocempreTable().file), DbfOpenMode::kReadOnly).ok()) return "?";
  std::string value = "?";
  const Status s = table.Scan([&](uint32_t, const DbfRecordView& row) {
    // Returning true moves on to the next row. Returning false at the first match stops the scan,
    // so with duplicate numbers the first row's field is returned.
    if (static_cast<int>(row.Number("NUMERO")) != number) return true;
    value = std::string(row.Text(field));
    return false;
  });
  EXPECT_TRUE(s.ok()) << s.ToString();
  return value;
}

}  // namespace talvera::testing
