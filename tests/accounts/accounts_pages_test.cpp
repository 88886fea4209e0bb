// The pages of the annual accounts: each page walks exactly the records of
// its run of SOCTEXTO (whatever the mode, the model of the certificate or
// the presentation), and the pages show their figures where the layout puts
// them.
#include "accounts/accounts_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/print_session.h"
#include "shell/run_context.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

class AccountsPagesTest : public OpenCompanyTest {
 protected:
  AccountsPagesTest() : OpenCompanyTest(7, "SIETE S.L.", {{"NIF", "B12345678"}}) {}

  // The record number of record `n` (1-based) of the run `key`.
  uint32_t RecordOf(std::string_view key, int n) {
    bool found = false;
    EXPECT_TRUE(ctx().db.TEXTO.Seek(key, &found).ok());
    EXPECT_TRUE(found) << key;
    return ctx().db.TEXTO.RecNo() + static_cast<uint32_t>(n - 1);
  }

  // Runs `page` printing into a file (no pauses wait) or on the screen with
  // `keys`; gives TEXTO's record afterwards.
  uint32_t Walk(const std::function<bool(PrintSession&)>& page, bool printing,
                const std::string& keys = "") {
    uint32_t at = 0;
    ctx().mem.MMEMIMPWIN = "+";
    EXPECT_EQ(ws_.Run(keys, [&](RunContext& c) {
      PrintSession ps(c);
      ps.M_CTAS = true;
      if (printing) {
        ps.SetPrinterMode();
        ps.BeginFile(".\\WALK.TXT");
      } else {
        ps.SetScreenMode();
        ps.MLIN = 2;
      }
      page(ps);
      at = c.db.TEXTO.RecNo();
      if (printing) ps.EndFile();
    }), Outcome::kReturned);
    return at;
  }
};

TEST_F(AccountsPagesTest, ShouldWalkEveryRecordOfItsRun) {
  struct Case {
    const char* name;
    bool (*page)(PrintSession&);
    const char* key;
    int last;  // the record the page ends on
  };
  const std::vector<Case> cases = {
      {"VISCU1", VISCU1, "b ", 80},      {"VISCU2", VISCU2, "pe", kProfitAndLossTexts},
      {"F_V_MP3", F_V_MP3, "pe", 97},    {"F_V_MP5", F_V_MP5, "M1", 53},
      {"F_V_MP6", F_V_MP6, "M2", 67},    {"F_V_MP7", F_V_MP7, "M3", 70},
      {"F_V_MP10", F_V_MP10, "M4", 17},  {"F_V_MP11", F_V_MP11, "M4", 27},
      {"F_V_MP12", F_V_MP12, "M5", 19},  {"F_V_MP13", F_V_MP13, "M5", 29},
      {"F_V_MP15", F_V_MP15, "M6", 4},   {"F_VISCUM1", F_VISCUM1, "ME", 459},
      {"VISCUC", VISCUC, "CJ", 56},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Walk(c.page, true), RecordOf(c.key, c.last)) << c.name << " printing";
    EXPECT_EQ(Walk(c.page, false, std::string(40, 'x')), RecordOf(c.key, c.last))
        << c.name << " on the screen";
  }
  AddCaracRow(ctx(), 7, "IG", "PRIMERA LINEA DEL INFORME");
  EXPECT_EQ(Walk(VISCUI, true), RecordOf("IG", 14));
}

TEST_F(AccountsPagesTest, ShouldWalkTheCertificateAlikeForEveryModelAndPresentation) {
  AddCaracRow(ctx(), 7, "IG", "");
  uint32_t certificate = 0;
  for (const char* presentation : {"1", "2"}) {
    for (int model = 1; model <= 8; ++model) {
      if (certificate != 0) DeleteRow(ctx(), Area::kCarac, certificate);
      std::string row = std::to_string(model) + std::string(76, ' ');
      row.replace(74, 3, model % 3 == 0 ? "100" : " 60");
      AddCaracRow(ctx(), 7, "CJ", row);
      certificate = ctx().db.CARAC.RecNo();
      ctx().g.MDEPODIGI = presentation;
      EXPECT_EQ(Walk(VISCUC, true), RecordOf("CJ", 56)) << model << presentation;
      EXPECT_EQ(Walk(VISCUC, false, std::string(10, 'x')), RecordOf("CJ", 56))
          << model << presentation;
    }
  }
}

TEST_F(AccountsPagesTest, ShouldPauseFiveTimesOnTheBalanceSheetAndStopAtEnd) {
  EXPECT_EQ(ws_.Run("xxxx", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetScreenMode();
    ps.MLIN = 2;
    VISCU1(ps);
  }), Outcome::kKeysRanOut);  // the fifth pause waits
  bool went_on = true;
  ws_.Run("{End}", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetScreenMode();
    ps.MLIN = 2;
    went_on = VISCU1(ps);
  });
  EXPECT_FALSE(went_on);
  // End at the first pause leaves the non-current assets on the screen.
  EXPECT_EQ(ws_.Text(6, 1, 22), "A) ACTIVO NO CORRIENTE");
}

}  // namespace
}  // namespace talvera::testing
