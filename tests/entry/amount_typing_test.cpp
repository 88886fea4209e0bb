// Amounts typed as a Spanish user types them, through the real menus on a
// fresh installation started with its delivered settings: the decimal key
// of the keypad (",") is the point, a full amount waits for Enter so the
// next figure lands on the next line, and a refused key at "¿ CORRECTO ?"
// says which answers the question takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

// A fresh installation with company 7 (settled), started with its
// delivered settings, title screen passed.
class Office {
 public:
  Office() {
    AddCompanies(inst_, {{7, "SIETE SL", "L "}});
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  }

  // Main menu "1", company 7, option 2 (the balance sheet, shown first),
  // then `keys`.
  Outcome Balance(const std::string& keys) {
    return d_.Run("17{Enter}2" + keys, [](RunContext& c) { MainMenu(c); });
  }

  Installation inst_;
  Driver d_;
};

TEST(AmountTypingTest, TheDecimalCommaIsThePointAndAFullAmountWaitsForEnter) {
  struct Case {
    const char* what;
    const char* confirm;  // MMEMCONFIR while typing; "" keeps the delivered settings
    double asset1_2016, asset1_2015, asset2_2016, asset2_2015;
  };
  // "+" edits page 1; line 1 of 2016, line 1 of 2015, then line 2 of 2016:
  // "2,5", "100,50" (full: two decimals) and "300", each followed by Enter.
  const Case cases[] = {
      {"the delivered settings: every figure on its own line", "", 2.5, 100.5, 300, 0},
      {"confirm mode off: the full amount leaves by itself and Enter skips a line", "-", 2.5,
       100.5, 0, 300},
  };
  for (const Case& c : cases) {
    Office o;
    if (*c.confirm != '\0') {
      o.d_.ctx().mem.MMEMCONFIR = c.confirm;
      RestoreConfirm(o.d_.ctx());
    }
    ASSERT_EQ(o.Balance("+2,5{Enter}100,50{Enter}300{Enter}{PgDn}{Enter}" + AcceptPages(6) + "-"),
              Outcome::kKeysRanOut)
        << c.what << "\n"
        << o.d_.Dump();
    EXPECT_EQ(o.d_.Text(23, 4, 11), "¿ EMPRESA ?") << c.what << ": saved, menu left";
    const std::vector<DatosRow> rows = DatosRows(o.inst_, 7, "B ");
    ASSERT_EQ(rows.size(), 4u) << c.what;
    EXPECT_DOUBLE_EQ(rows[0].value(1), c.asset1_2016) << c.what << ": \"2,5\" stores 2.50";
    EXPECT_DOUBLE_EQ(rows[2].value(1), c.asset1_2015) << c.what;
    EXPECT_DOUBLE_EQ(rows[0].value(2), c.asset2_2016) << c.what;
    EXPECT_DOUBLE_EQ(rows[2].value(2), c.asset2_2015) << c.what;
  }
}

TEST(AmountTypingTest, ASecondDecimalSeparatorIsRefusedWithTheWarning) {
  Office o;
  Driver& d = o.d_;
  int bells_before = 0, bells_after = 0;
  std::string shown;
  d.Type("17{Enter}2+");
  d.keys().Call([&] { bells_before = d.Bells(); });
  d.Type("1,2,3");
  d.keys().Call([&] {
    bells_after = d.Bells();
    shown = d.Text(8, 49, 13);
  });
  d.Type("{Esc}");
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(bells_after - bells_before, 1) << "the second \",\" sounds the warning";
  EXPECT_EQ(shown, "         1.23") << "every other key typed is in the figure";
}

TEST(AmountTypingTest, ARefusedKeyAtCorrectoSaysWhichAnswersItTakes) {
  // Page 1 shown, "x" at its "¿ CORRECTO ?": the prompt stays, the answers follow.
  Office o;
  ASSERT_EQ(o.Balance("x"), Outcome::kKeysRanOut);
  EXPECT_EQ(o.d_.Text(23, 4, 75),
            "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios  Admite: Intro, + o -")
      << o.d_.Dump();
  EXPECT_EQ(o.d_.Cursor(), (Pos{23, 19}));
}

}  // namespace
}  // namespace talvera::testing
