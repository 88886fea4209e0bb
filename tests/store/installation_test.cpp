#include "store/installation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "store/settings_file.h"
#include "store/store.h"
#include "store/table_structures.h"
#include "support/installation.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;

class InstallationBuilderTest : public ::testing::Test {
 protected:
  InstallationBuilderTest() : install_(drive_.path() + "/TALV16") {}
  Status Build() { return BuildInstallation(drive_.path(), testing::DeliveredTextsSource()); }
  std::string File(const std::string& name) const { return install_ + "/" + name; }

  TempDir drive_;
  std::string install_;
};

TEST_F(InstallationBuilderTest, ShouldMakeTheTextsTableFromItsSource) {
  ASSERT_TRUE(Build().ok());
  std::vector<TextRecord> records;
  ASSERT_TRUE(ReadTextsSource(testing::DeliveredTextsSource(), &records).ok());
  DbfTable texts;
  ASSERT_TRUE(texts.Open(File("SOCTEXTO.DBF"), DbfOpenMode::kReadOnly).ok());
  ASSERT_EQ(texts.RecCount(), records.size());
  for (uint32_t r = 1; r <= texts.RecCount(); ++r) {
    ASSERT_TRUE(texts.GoTo(r).ok());
    std::string texto = records[r - 1].texto;
    texto.resize(kTextoTextWidth, ' ');
    ASSERT_EQ(texts.Text("CLAVE"), records[r - 1].clave) << r;
    ASSERT_EQ(texts.Text("TEXTO"), texto) << r;
  }
  // The index is there and leads to the first title of a sequence.
  ASSERT_TRUE(FileExists(File("SOCTEXTO.NDX")));
  const std::string index = ReadBytes(File("SOCTEXTO.NDX"));
  ASSERT_TRUE(texts.UseIndex(File("SOCTEXTO.NDX"), SoctextoTable().key).ok());
  EXPECT_EQ(ReadBytes(File("SOCTEXTO.NDX")), index);  // read, not rebuilt
  bool found = false;
  ASSERT_TRUE(texts.Seek("PE", &found).ok());
  ASSERT_TRUE(found);
  EXPECT_EQ(texts.RecNo(), *FindTextBlock(records, "PE") + 1);
}

TEST_F(InstallationBuilderTest, ShouldDeliverEmptyTemplatesOfTheDataTables) {
  ASSERT_TRUE(Build().ok());
  for (const TableDefinition* def : {&SocempreTable(), &SoccaracTable(), &SocdatosTable()}) {
    EXPECT_FALSE(FileExists(File(def->file))) << def->file;
    DbfTable t;
    ASSERT_TRUE(t.Open(File(def->template_file), DbfOpenMode::kReadOnly).ok())
        << def->template_file;
    EXPECT_EQ(t.RecCount(), 0u);
    ASSERT_EQ(t.FieldCount(), static_cast<int>(def->fields.size()));
    for (int n = 1; n <= t.FieldCount(); ++n) {
      const DbfFieldSpec& spec = def->fields[static_cast<size_t>(n - 1)];
      EXPECT_EQ(t.field(n).name, spec.name);
      EXPECT_EQ(t.field(n).type, spec.type);
      EXPECT_EQ(t.field(n).length, spec.length);
      EXPECT_EQ(t.field(n).decimals, spec.decimals);
    }
  }
}

TEST_F(InstallationBuilderTest, ShouldDeliverTheSettingsTemplateMarkerAndFolders) {
  ASSERT_TRUE(Build().ok());
  Settings s;  // values the template must replace
  s.MMEMCONFIR = "-";
  s.MMEMCOLOR = "-";
  s.MMEMAVISO = "";
  s.MMEMCURSOR = 3;
  s.MMEMPAGINA = 72;
  s.MMEMDIRANT = "TALV07  ";
  s.MMEMDISTRI = "X";
  s.MMEMDIRWIN = "Y";
  s.MMEMLINEA1 = "Z";
  ASSERT_TRUE(LoadSettings(File("SOCMEMOR.RES"), &s).ok());
  EXPECT_EQ(s.MMEMCONFIR, "+") << "a field typed full waits for Enter";
  EXPECT_EQ(s.MMEMCOLOR, "+");
  EXPECT_EQ(s.MMEMAVISO, "\a");
  EXPECT_EQ(s.MMEMCURSOR, 1);
  EXPECT_EQ(s.MMEMPAGINA, 66);
  EXPECT_EQ(s.MMEMDIRANT, "TALV15  ");
  EXPECT_EQ(s.MMEMDISTRI, std::string(38, ' '));
  EXPECT_EQ(s.MMEMDIRWIN, "C:\\WINDOWS\\NOTEPAD" + std::string(22, ' '));
  EXPECT_EQ(s.MMEMLINEA1, std::string(40, ' '));
  EXPECT_FALSE(FileExists(File(kSettingsFileName)));  // made from the template at the first start

  EXPECT_FALSE(ReadBytes(File("SOCSOLO1.NEG")).empty());
  EXPECT_FALSE(FileExists(File("SOCSOLO1.POS")));
  for (const std::string& folder : {install_ + "/MEMORIAS", install_ + "/CERTIFIC",
                                    drive_.path() + "/AEAT/200", drive_.path() + "/D2_2016"}) {
    EXPECT_TRUE(IsDirectory(folder)) << folder;
  }
}

TEST_F(InstallationBuilderTest, ShouldKeepTheUsersDataWhenBuiltAgain) {
  ASSERT_TRUE(Build().ok());
  // The first start: templates moved into place, data written, settings saved.
  {
    testing::Driver d;
    d.ctx().paths = InstallPaths::At(install_);
    for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
      ASSERT_TRUE(OpenInstallationTable(d.ctx().db, d.ctx().paths.install_dir, area).ok());
    }
    testing::AddCompany(d.ctx(), 12, "DOCE S.A.");
    testing::AddCaracRow(d.ctx(), 12, "I2", "ACTIVIDAD");
    testing::AddDatosRow(d.ctx(), 12, "B ", {{1, 5}});
    ASSERT_TRUE(CloseTables(d.ctx().db).ok());
  }
  Settings mine;
  mine.MMEMDISTRI = "MI DISTRIBUIDOR";
  ASSERT_TRUE(SaveSettings(File(kSettingsFileName), mine).ok());
  std::vector<std::string> kept;
  for (const char* table : {"SOCEMPRE", "SOCCARAC", "SOCDATOS"}) {
    kept.push_back(std::string(table) + ".DBF");
    kept.push_back(std::string(table) + ".NDX");
  }
  kept.push_back(kSettingsFileName);
  std::vector<std::string> before;
  for (const std::string& name : kept) before.push_back(ReadBytes(File(name)));
  const std::string texts = ReadBytes(File("SOCTEXTO.DBF"));
  testing::PokeBytes(File("SOCTEXTO.DBF"), static_cast<long>(texts.size()) - 10, "XXXX");

  ASSERT_TRUE(Build().ok());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(ReadBytes(File(kept[i])), before[i]) << kept[i];
  }
  EXPECT_EQ(ReadBytes(File("SOCTEXTO.DBF")).substr(4), texts.substr(4));  // rewritten (date aside)
  EXPECT_TRUE(FileExists(File("SOCEMPRE.RES")));
}

TEST(MakeInstallationTool, ShouldBuildTheInstallationGivenOnItsCommandLine) {
  TempDir drive;
  const std::string tool = TALVERA_MAKE_INSTALLATION;
  EXPECT_NE(std::system((tool + " >/dev/null 2>&1").c_str()), 0);
  const std::string command =
      tool + " '" + drive.path() + "' '" + testing::DeliveredTextsSource() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(FileExists(drive.path() + "/TALV16/SOCTEXTO.DBF"));
  EXPECT_TRUE(FileExists(drive.path() + "/TALV16/SOCDATOS.RES"));
  const std::string missing =
      tool + " '" + drive.path() + "' /nonexistent/soctexto.txt 2>/dev/null";
  EXPECT_NE(std::system(missing.c_str()), 0);
}

}  // namespace
}  // namespace talvera
