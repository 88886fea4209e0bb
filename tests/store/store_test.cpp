/*
 * Tests of the table store behind an installation. The first opening turns the .RES templates into
 * .DBF tables and builds their .NDX indexes, later openings find existing tables in either letter
 * case, and failed opens name the table file. Most operations take a context of the Store's
 * tables, a company number and an error policy. On each failed step the store calls the policy's
 * OnFailure and retries or gives up depending on its answer. Recorder stands in for the console
 * policy, keeping every failure status so the tests can count and compare them.
 */
#include "store/store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shell/db.h"
#include "store/error_policy.h"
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

// An error policy without a console: it records each failure and answers
// with `answer` (which may first repair what failed).
class Recorder : public ErrorPolicy {
 public:
  // With no `answer` given, every failure is answered with kGiveUp on its first occurrence.
  explicit Recorder(std::function<FailureAnswer(int)> answer = {}) : answer_(std::move(answer)) {}
  FailureAnswer OnFailure(const Status& failure) override {
    seen.push_back(failure);
    // The count handed to `answer` is 1-based and includes the failure just recorded, so the first
    // failure calls answer_(1).
    return answer_ ? answer_(static_cast<int>(seen.size())) : FailureAnswer::kGiveUp;
  }
  std::vector<Status> seen;

 private:
  std::function<FailureAnswer(int)> answer_;
};

TEST(Store, ShouldMoveTheTemplatesIntoPlaceAndBuildTheIndexesAtTheFirstOpening) {
  Installation inst;
  // Before any workstation opens the installation, the three tables exist only as .RES templates.
  for (const char* name : {"SOCEMPRE", "SOCCARAC", "SOCDATOS"}) {
    EXPECT_TRUE(FileExists(inst.File(std::string(name) + ".RES"))) << name;
    EXPECT_FALSE(FileExists(inst.File(std::string(name) + ".DBF"))) << name;
  }
  // Kept so the test can show that the moved table was written to afterwards, not left as the
  // template.
  const std::string empre_template = ReadBytes(inst.File("SOCEMPRE.RES"));
  {
    Workstation ws(inst);
    for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
      EXPECT_TRUE(ws.ctx().db.table(area).is_open());
      EXPECT_TRUE(ws.ctx().db.table(area).has_index());
    }
    // The company row makes SOCEMPRE.DBF differ from the template bytes saved above.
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
  // A second opening with SOCEMPRE.NDX deleted must rebuild the index before the company can be
  // located by number.
  Workstation again(inst);
  EXPECT_TRUE(LocateCompany(Db(again.ctx(), 3)));
  EXPECT_TRUE(FileExists(inst.File("SOCEMPRE.NDX")));
}

TEST(Store, ShouldFindTablesWrittenInLowerCase) {
  Installation inst;
  {
    Workstation ws(inst);
    AddCompany(ws.ctx(), 4, "CUATRO");
  }
  // With the table and index present only in lower case, the store must open these files rather
  // than creating new upper-case ones from a template.
  ASSERT_TRUE(RenameFile(inst.File("SOCEMPRE.DBF"), inst.File("socempre.dbf")).ok());
  ASSERT_TRUE(RenameFile(inst.File("SOCEMPRE.NDX"), inst.File("socempre.ndx")).ok());
  Workstation ws(inst);
  EXPECT_TRUE(LocateCompany(Db(ws.ctx(), 4)));
  EXPECT_FALSE(FileExists(inst.File("SOCEMPRE.DBF")));  // no second table made
  EXPECT_FALSE(FileExists(inst.File("SOCEMPRE.NDX")));
}

TEST(Store, ShouldNameTheTableThatCannotBeOpened) {
  Installation inst;
  // Without a template or a table, the open fails as NotFound and the status names the .DBF file
  // the store looked for, not the template.
  ASSERT_TRUE(RemoveFile(inst.File("SOCDATOS.RES")).ok());
  Store tables;
  const Status s = OpenInstallationTable(tables, inst.install_dir(), Area::kDatos);
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
  EXPECT_EQ(BaseName(s.context()), "SOCDATOS.DBF");

  ASSERT_TRUE(RemoveFile(inst.File("SOCTEXTO.DBF")).ok());  // it has no template
  const Status t = OpenInstallationTable(tables, inst.install_dir(), Area::kTexto);
  EXPECT_TRUE(t.IsNotFound()) << t.ToString();
  EXPECT_EQ(BaseName(t.context()), "SOCTEXTO.DBF");

  // Bytes that can be read as a header but do not form a valid table are reported as Corruption,
  // not NotFound.
  testing::WriteBytes(inst.File("SOCCARAC.DBF"), "not a table at all, but long enough to be read");
  const Status c = OpenInstallationTable(tables, inst.install_dir(), Area::kCarac);
  EXPECT_TRUE(c.IsCorruption()) << c.ToString();
  EXPECT_EQ(BaseName(c.context()), "SOCCARAC.DBF");
}

TEST(Store, ShouldWriteEverythingToTheFilesWhenFlushingAndClosing) {
  Installation inst;
  // Two workstations on one installation; `b` can only see what `a` writes once `a` flushes.
  Workstation a(inst), b(inst);
  AddCompany(a.ctx(), 1, "UNO");
  a.ctx().g.MNUMERO = 1;
  Amounts<40> values;
  values[40] = 1234.56;
  // MNUMERO was set to 1 just above, and the default Db(a.ctx()) saves for that company.
  SaveNumericSection(Db(a.ctx()), "A6", {{Values(values)}});
  ASSERT_TRUE(FlushTables(a.ctx().db).ok());
  Amounts<70> seen;
  // `b` reads into a wider array; field 40 must still carry the value `a` saved.
  ASSERT_TRUE(ReadNumericRow(Db(b.ctx(), 1), "A6", &seen));
  EXPECT_EQ(seen[40], 1234.56);
  ASSERT_TRUE(CloseTables(a.ctx().db).ok());
  for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
    EXPECT_FALSE(a.ctx().db.table(area).is_open());
  }
  // Flushing after everything is closed is not an error.
  ASSERT_TRUE(FlushTables(a.ctx().db).ok());  // nothing open: nothing to do
}

TEST(Store, ShouldRunOnItsTablesAloneForTheCompanyItIsGiven) {
  Installation inst;
  Store tables;
  Recorder failures;
  // Company 0 opens the tables without working on any company.
  OpenTables({tables, 0, failures}, inst.install_dir());
  ASSERT_TRUE(tables.EMPRE.AddRec(0, {{"NUMERO", 7}, {"ESTADO", "+ "}}).ok());
  // The EMPRE row is released so the save below can lock it to change ESTADO.
  ASSERT_TRUE(tables.EMPRE.UnlockAll().ok());
  Amounts<21> assets;
  assets[3] = 12.5;
  SaveNumericSection({tables, 7, failures}, "B ", {{Values(assets)}});
  // Saving a section of company 7 turns its ESTADO from "+ " into two blanks.
  EXPECT_EQ(tables.EMPRE.Text("ESTADO"), "  ") << "company 7 marked as changed";

  Amounts<21> back;
  EXPECT_TRUE(LoadNumericSection({tables, 7, failures}, "B ", {{Values(back)}}));
  EXPECT_EQ(back, assets);
  // Company 17 has no B section: the load reports false and leaves `back` all zeros, not the
  // values from the previous load.
  EXPECT_FALSE(LoadNumericSection({tables, 17, failures}, "B ", {{Values(back)}}));
  EXPECT_EQ(back, Amounts<21>{});
  EXPECT_TRUE(failures.seen.empty());
  ASSERT_TRUE(CloseTables(tables).ok());
}

TEST(Store, ShouldAskItsPolicyAfterEachFailedStepAndRetryWhenTold) {
  Installation inst;
  const std::string texts = ReadBytes(inst.File("SOCTEXTO.DBF"));
  ASSERT_TRUE(RemoveFile(inst.File("SOCTEXTO.DBF")).ok());
  Store tables;
  // The second failure is answered after putting the file back.
  Recorder failures([&](int count) {
    if (count == 2) testing::WriteBytes(inst.File("SOCTEXTO.DBF"), texts);
    return FailureAnswer::kRetry;
  });
  OpenTables({tables, 0, failures}, inst.install_dir());
  ASSERT_EQ(failures.seen.size(), 2u);
  for (const Status& s : failures.seen) {
    EXPECT_TRUE(s.IsNotFound()) << s.ToString();
    EXPECT_EQ(BaseName(s.context()), "SOCTEXTO.DBF");
  }
  for (Area area : kAllAreas) EXPECT_TRUE(tables.table(area).is_open());
  ASSERT_TRUE(CloseTables(tables).ok());
}

TEST(Store, ShouldStopTheOperationWhenItsPolicyGivesUp) {
  Installation inst;
  Store tables;
  Recorder failures(
      [](int count) { return count < 3 ? FailureAnswer::kRetry : FailureAnswer::kGiveUp; });
  OpenTables({tables, 0, failures}, inst.install_dir());
  // With DATOS closed under the store, every attempt of the save fails.
  ASSERT_TRUE(tables.DATOS.Close().ok());
  Amounts<21> assets;
  try {
    SaveNumericSection({tables, 7, failures}, "B ", {{Values(assets)}});
    ADD_FAILURE() << "a save on a closed table ended as if done";
  } catch (const StoreFailure& failure) {
    EXPECT_FALSE(failure.status.ok());
    ASSERT_FALSE(failures.seen.empty());
    // The thrown StoreFailure carries the same status the policy saw last.
    EXPECT_EQ(failure.status.ToString(), failures.seen.back().ToString());
  }
  EXPECT_EQ(failures.seen.size(), 3u) << "the failed step ran three times";
  ASSERT_TRUE(CloseTables(tables).ok());
}

}  // namespace
}  // namespace talvera
