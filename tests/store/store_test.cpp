#include "store/store.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "store/sections.h"
#include "store/table_structures.h"
#include "support/installation.h"

namespace talvera {
namespace {

using testing::AddCompany;
using testing::AddDatosRow;
using testing::Installation;
using testing::ReadBytes;
using testing::Workstation;

TEST(Store, ShouldMoveTheTemplatesIntoPlaceAndBuildTheIndexesAtTheFirstOpening) {
  Installation inst;
  for (const char* name : {"SOCEMPRE", "SOCCARAC", "SOCDATOS"}) {
    EXPECT_TRUE(FileExists(inst.File(std::string(name) + ".RES"))) << name;
    EXPECT_FALSE(FileExists(inst.File(std::string(name) + ".DBF"))) << name;
  }
  const std::string empre_template = ReadBytes(inst.File("SOCEMPRE.RES"));
  {
    Workstation ws(inst);
    EXPECT_EQ(ws.ctx().db.current, Area::kEmpre);
    for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
      EXPECT_TRUE(ws.ctx().db.table(area).is_open());
      EXPECT_TRUE(ws.ctx().db.table(area).has_index());
    }
    AddCompany(ws.ctx(), 3, "TRES");
  }
  for (const char* name : {"SOCEMPRE", "SOCCARAC", "SOCDATOS"}) {
    EXPECT_FALSE(FileExists(inst.File(std::string(name) + ".RES"))) << name << " moved, not copied";
    EXPECT_TRUE(FileExists(inst.File(std::string(name) + ".DBF"))) << name;
    EXPECT_TRUE(FileExists(inst.File(std::string(name) + ".NDX"))) << name;
  }
  EXPECT_NE(ReadBytes(inst.File("SOCEMPRE.DBF")), empre_template);

  // An index file lost between runs is built again from its key.
  ASSERT_TRUE(RemoveFile(inst.File("SOCEMPRE.NDX")).ok());
  Workstation again(inst);
  EXPECT_TRUE(LocateCompany(again.ctx(), 3));
  EXPECT_TRUE(FileExists(inst.File("SOCEMPRE.NDX")));
}

TEST(Store, ShouldFindTablesWrittenInLowerCase) {
  Installation inst;
  {
    Workstation ws(inst);
    AddCompany(ws.ctx(), 4, "CUATRO");
  }
  ASSERT_TRUE(RenameFile(inst.File("SOCEMPRE.DBF"), inst.File("socempre.dbf")).ok());
  ASSERT_TRUE(RenameFile(inst.File("SOCEMPRE.NDX"), inst.File("socempre.ndx")).ok());
  Workstation ws(inst);
  EXPECT_TRUE(LocateCompany(ws.ctx(), 4));
  EXPECT_FALSE(FileExists(inst.File("SOCEMPRE.DBF")));  // no second table made
  EXPECT_FALSE(FileExists(inst.File("SOCEMPRE.NDX")));
}

TEST(Store, ShouldNameTheTableThatCannotBeOpened) {
  Installation inst;
  ASSERT_TRUE(RemoveFile(inst.File("SOCDATOS.RES")).ok());
  testing::Driver d;
  d.ctx().paths = InstallPaths::At(inst.install_dir());
  const Status s = OpenInstallationTable(d.ctx(), Area::kDatos);
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
  EXPECT_EQ(BaseName(s.context()), "SOCDATOS.DBF");

  ASSERT_TRUE(RemoveFile(inst.File("SOCTEXTO.DBF")).ok());  // it has no template
  const Status t = OpenInstallationTable(d.ctx(), Area::kTexto);
  EXPECT_TRUE(t.IsNotFound()) << t.ToString();
  EXPECT_EQ(BaseName(t.context()), "SOCTEXTO.DBF");

  testing::WriteBytes(inst.File("SOCCARAC.DBF"), "not a table at all, but long enough to be read");
  const Status c = OpenInstallationTable(d.ctx(), Area::kCarac);
  EXPECT_TRUE(c.IsCorruption()) << c.ToString();
  EXPECT_EQ(BaseName(c.context()), "SOCCARAC.DBF");
}

TEST(Store, ShouldWriteEverythingToTheFilesWhenFlushingAndClosing) {
  Installation inst;
  Workstation a(inst), b(inst);
  AddCompany(a.ctx(), 1, "UNO");
  a.ctx().g.MNUMERO = 1;
  Amounts<40> values;
  values[40] = 1234.56;
  SaveNumericSection(a.ctx(), "A6", {{Values(values)}});
  ASSERT_TRUE(FlushTables(a.ctx()).ok());
  Amounts<70> seen;
  ASSERT_TRUE(ReadNumericRow(b.ctx(), 1, "A6", &seen));
  EXPECT_EQ(seen[40], 1234.56);
  ASSERT_TRUE(CloseTables(a.ctx()).ok());
  for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
    EXPECT_FALSE(a.ctx().db.table(area).is_open());
  }
  ASSERT_TRUE(FlushTables(a.ctx()).ok());  // nothing open: nothing to do
}

}  // namespace
}  // namespace talvera
