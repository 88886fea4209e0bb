#include "support/test_installation.h"

#include <gtest/gtest.h>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "store/installation.h"
#include "store/table_structures.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// Opens SOCEMPRE of `dir` shared, its template moved into place first when
// the table is missing.
void OpenCompanies(const std::string& dir, DbfTable* table) {
  const TableDefinition& def = SocempreTable();
  const std::string path = dir + "/" + def.file;
  if (!FileExists(path)) {
    ASSERT_TRUE(RenameFile(dir + "/" + def.template_file, path).ok());
  }
  ASSERT_TRUE(table->Open(path, DbfOpenMode::kShared).ok());
}

// Goes to the company's row; false when there is none.
bool FindCompany(DbfTable& table, int number) {
  bool found = false;
  EXPECT_TRUE(table.Scan([&](uint32_t recno, const DbfRecordView& row) {
                     if (static_cast<int>(row.Number("NUMERO")) != number) return true;
                     found = table.GoTo(recno).ok();
                     return false;
                   })
                  .ok());
  return found;
}

}  // namespace

TestInstallation::TestInstallation() {
  const Status s =
      BuildInstallation(drive_.path(), std::string(TALVERA_SOURCE_DIR) + "/data/soctexto.txt");
  EXPECT_TRUE(s.ok()) << s.ToString();
  dir_ = drive_.path() + "/" + kInstallDirName;
}

void TestInstallation::Attach(Driver& d) const { d.ctx().paths = paths(); }

void TestInstallation::AddCompanies(const std::vector<TestCompany>& companies) const {
  DbfTable table;
  OpenCompanies(dir_, &table);
  for (const TestCompany& c : companies) {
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

std::string TestInstallation::CompanyField(int number, std::string_view field) const {
  DbfTable table;
  if (!table.Open(File(SocempreTable().file), DbfOpenMode::kReadOnly).ok()) return "?";
  if (!FindCompany(table, number)) return "?";
  return std::string(table.Text(field));
}

void TestInstallation::SetCompanyField(int number, std::string_view field,
                                       std::string_view value) const {
  DbfTable table;
  OpenCompanies(dir_, &table);
  ASSERT_TRUE(FindCompany(table, number)) << "company " << number;
  ASSERT_TRUE(table.RecLock(0).ok());
  ASSERT_TRUE(table.SetField(field, value).ok());
  EXPECT_TRUE(table.Close().ok());
}

}  // namespace talvera::testing
