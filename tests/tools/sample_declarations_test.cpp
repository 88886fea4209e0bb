// The sample declarations: each of the five companies is written into a
// fresh installation, settled by the program's own screens and finished;
// the check before filing finds nothing missing at any moment, the figures
// are the ones a tax adviser expects of its kind, its filing file passes
// the file's own read-back check with the pages of its regime, and its
// deposit document is well-formed XML.
#include "sample/sample_declarations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/deposit_xml.h"
#include "forms/internet_file.h"
#include "model/filing_check.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "store/installation.h"
#include "store/sections.h"
#include "store/store.h"
#include "support/filing_golden.h"
#include "support/installation.h"
#include "support/temp_dir.h"
#include "support/xml_check.h"

namespace talvera::testing {
namespace {

// The five companies, written once for the tests of this file.
class SampleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    install_dir_ = new std::string(dir_->path() + "/TALV16");
    ASSERT_TRUE(BuildInstallationAt(*install_dir_, DeliveredTextsSource()).ok());
    SampleInstallation at(*install_dir_);
    int number = 1;
    for (SampleKind kind : kSampleKinds) WriteSampleCompany(at, number++, kind);
  }
  static void TearDownTestSuite() {
    delete install_dir_;
    delete dir_;
  }

  // A workstation on the sample installation with company `number` open.
  struct Open {
    explicit Open(int number) : at(*install_dir_) {
      RunContext& c = at.ctx();
      c.g.MNUMERO = number;
      F_DATOSINI(c, number);
      EXPECT_TRUE(LocateCompany(Db(c, number)));
    }
    RunContext& ctx() { return at.ctx(); }
    double Value(std::string_view code, int n) {
      Amounts<70> row;
      ReadNumericRow(Db(ctx()), code, &row);
      return row[n];
    }
    SampleInstallation at;
  };

  static TempDir* dir_;
  static std::string* install_dir_;
};
TempDir* SampleTest::dir_ = nullptr;
std::string* SampleTest::install_dir_ = nullptr;

TEST_F(SampleTest, EveryCompanyIsFinishedWithNothingMissing) {
  for (int number = 1; number <= 5; ++number) {
    Open o(number);
    const DbfTable& t = o.ctx().db.EMPRE;
    EXPECT_EQ(t.Text("NOMBRE").substr(0, 20), SampleName(kSampleKinds[number - 1], number).substr(0, 20));
    EXPECT_EQ(std::string(t.Text("ESTADO")) + std::string(t.Text("CUENTA")) +
                  std::string(t.Text("MEMORIA")),
              "- - - ")
        << number;
    EXPECT_EQ(t.Text("CARACTER"), "  ") << number;
    const CompanySnapshot s = LoadCompanySnapshot(o.ctx(), number);
    for (CheckFor moment : {CheckFor::kFinishing, CheckFor::kFilingFile, CheckFor::kDeposit}) {
      CheckFacts facts;
      facts.deposit_file_present = DosFileExists(o.ctx(), DepositFileName(number), nullptr);
      for (const Finding& f : CheckDeclaration(s, moment, facts)) {
        ADD_FAILURE() << "company " << number << ": " << f.what << " | " << f.where;
      }
    }
  }
}

TEST_F(SampleTest, TheFiguresAreThoseOfEachKind) {
  {
    Open o(1);  // profit: the losses of 2013 and 2014 compensated, then deductions and payments
    EXPECT_EQ(o.Value("A6", 25), 42000) << "losses compensated";
    EXPECT_EQ(o.Value("A6", 40), 120800) << "134,000 + 27,000 + 1,800 - 42,000";
    EXPECT_EQ(o.Value("L1", 7), 25);
    EXPECT_EQ(o.Value("L1", 8), 30200);
    EXPECT_GT(o.Value("L5", 19), 0) << "to pay";
  }
  {
    Open o(2);  // loss: no quota, the payment on account given back
    EXPECT_EQ(o.Value("A6", 40), -69000);
    EXPECT_EQ(o.Value("L1", 8), 0);
    EXPECT_EQ(o.Value("L5", 19), -1800) << "to refund";
  }
  {
    Open o(3);  // cooperative: two bases, its own rate
    EXPECT_EQ(o.Value("CO", 9), 50000) << "cooperative result";
    EXPECT_EQ(o.Value("CO", 15), 15000) << "extra-cooperative result";
    EXPECT_EQ(o.Value("L1", 7), 20);
    EXPECT_NE(o.Value("L1", 2), 0);
  }
  {
    Open o(4);  // transparent: the base shared out among its members
    EXPECT_EQ(o.Value("A6", 40), 80000);
    EXPECT_EQ(o.ctx().decl.M_RESITRAN, 100);
  }
  {
    Open o(5);  // group under joint taxation: the State's share and the split
    EXPECT_EQ(o.Value("TR", 13), 8000) << "80 % for the State, stored x 100";
    EXPECT_GT(o.Value("L5", 3), 0);
    EXPECT_GT(o.Value("L5", 4), 0) << "the other administrations' quota";
    EXPECT_EQ(o.ctx().decl.M_REGGRUPO + o.ctx().decl.M_REGCONJU + o.ctx().decl.M_REGFUSIO, "+++");
  }
}

TEST_F(SampleTest, EachFilingFilePassesItsOwnCheckWithThePagesOfItsRegime) {
  // The optional pages each company's file must carry.
  const std::vector<std::vector<std::string>> pages = {
      {"150", "160"}, {}, {"220"}, {"240"}, {"210", "230", "260"}};
  for (int number = 1; number <= 5; ++number) {
    Open o(number);
    EXPECT_TRUE(WriteFilingFile(o.ctx()).empty()) << "company " << number;
    std::string host, bytes;
    ASSERT_TRUE(HostPath(o.ctx(), FilingFileName(number), &host).ok());
    ASSERT_TRUE(ReadFileToString(host, &bytes).ok());
    std::string tags;
    for (const FileRecord& r : SplitFilingFile(bytes)) tags += r.tag + " ";
    for (const std::string& page : pages[static_cast<size_t>(number - 1)]) {
      EXPECT_NE(tags.find(page + " "), std::string::npos) << "company " << number << ": " << tags;
    }
  }
}

TEST_F(SampleTest, EachDepositDocumentIsWellFormed) {
  for (int number = 1; number <= 5; ++number) {
    Open o(number);
    ASSERT_TRUE(CUEN_XML(o.ctx())) << number;
    std::string path;
    ASSERT_TRUE(HostPath(o.ctx(), DepositFileName(number), &path).ok());
    std::string xml;
    ASSERT_TRUE(ReadFileToString(path, &xml).ok());
    EXPECT_NE(xml.find("<CIF>"), std::string::npos) << number;
    EXPECT_TRUE(WellFormedXml(path)) << number;
  }
}

}  // namespace
}  // namespace talvera::testing
