// The calculator and the peseta-euro converter of amount pages, driven
// through a real amount page of the entry protocol.
#include "shell/calculator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// An amount page edited at once: a working copy of `amount` at (8, 49) and,
// optionally, a text field at (9, 49).  The keys "{Enter}{Enter}" after a
// tool leave the amount and accept the page.
class AmountPageTest : public ::testing::Test {
 protected:
  // Draw reloads copy_ from amount on every drawing, so edits only touch the copy; accept is the
  // single place that writes amount back, which is why Esc or abandoning leaves amount at its old
  // value.
  EntryPage Page(bool with_text = false) {
    EntryPage page;
    page.draw = [this](RunContext& ctx) {
      copy_ = amount;
      ctx.con.Say(8, 4, "Importe");
    };
    page.forms = {[this, with_text](RunContext& ctx) {
      // With with_text the four-character text field is read first, so the amount field is reached
      // only after Enter leaves the text.
      if (with_text) F_GET(ctx, 9, 49, text, "XXXX");
      F_GET(ctx, 8, 49, copy_, "99,999,999.99");
    }};
    page.accept = [this](RunContext&) { amount = copy_; };
    page.amount_page = true;
    page.edit_at_once = true;
    return page;
  }

  // The result is assigned only if RunEntryPage returns; when the keys run out inside a tool,
  // result keeps its previous value.
  Outcome Edit(const std::string& keys, bool with_text = false) {
    // Edit always runs on the fixture's single Driver, so cases looping inside one test share its
    // bindings, hooks and confirm state; only amount, uses and the probe flags are reset by hand.
    return d.Run(keys, [&](RunContext& ctx) { result = RunEntryPage(ctx, Page(with_text)); });
  }

  // Wraps both tools so that each use records the screen and the console
  // state just before it opens and just after it closes.
  void Probe() {
    // Each wrapped tool snapshots the screen before and after it runs; equal snapshots show that
    // the tool's window restored whatever was underneath.
    auto wrap = [this](KeyHandler tool) {
      return [this, tool](RunContext& ctx) {
        before = ctx.con.screen();
        tool(ctx);
        after = ctx.con.screen();
        ++uses;
        confirm_after = ctx.con.confirm();
        // The calculator's own operator keys must be unbound after it closes, or the amount field
        // would never receive "-" as a sign.
        freed_after = !ctx.con.Binding('-') && !ctx.con.Binding('*') && !ctx.con.Binding('%');
        // The page's keys must be bound again: "+" and "/" so that the tools can reopen, and Esc
        // so that it abandons the page.
        bound_after = ctx.con.Binding('+') && ctx.con.Binding('/') && ctx.con.Binding(kEsc);
      };
    };
    // Probe must run before Edit, because the page reaches the tools through these hooks.
    d.ctx().hooks.calculator = wrap(F_CALCULA);
    d.ctx().hooks.converter = wrap(F_CALCEUR);
  }

  void SetConfirmSetting(bool on) {
    d.ctx().mem.MMEMCONFIR = on ? "+" : "-";
    // RestoreConfirm applies the setting to the console at once; the tests below expect the tools
    // to restore confirm mode from this same setting when they close.
    RestoreConfirm(d.ctx());
  }

  Driver d;
  double amount = 100;
  std::string text = "    ";
  PageResult result = PageResult::kAbandoned;

  Screen before, after;
  int uses = 0;
  bool confirm_after = false, freed_after = false, bound_after = false;

 private:
  // Private so that the tests can only see a value after the page's accept has copied it into
  // amount.
  double copy_ = 0;
};

struct ToolCase {
  double start;
  // For example "++20*2" means "+" opens the calculator, then "+" 20 "*" 2.
  const char* keys;  // from the amount field: the opening key and the tool's keys
  double stored;
};

// Each case gets a fresh Driver, so no bindings or hooks leak between cases; the form edits amount
// directly, with no draw or accept, so the value the tool writes is what is checked.
void ExpectToolCases(const ToolCase* begin, const ToolCase* end) {
  for (const ToolCase* c = begin; c != end; ++c) {
    Driver d;
    double amount = c->start;
    EntryPage page;
    page.forms = {[&](RunContext& ctx) { F_GET(ctx, 8, 49, amount, "99,999,999.99"); }};
    page.amount_page = true;
    page.edit_at_once = true;
    PageResult result = PageResult::kAbandoned;
    // The first Enter leaves the amount field and the second accepts at the review question;
    // KeysLeft of zero then proves that the tool consumed exactly its own keys.
    const std::string keys = std::string(c->keys) + "{Enter}{Enter}";
    EXPECT_EQ(d.Run(keys, [&](RunContext& ctx) { result = RunEntryPage(ctx, page); }),
              Outcome::kReturned)
        << c->keys << "\n"
        << d.Dump();
    EXPECT_EQ(d.KeysLeft(), 0u) << c->keys;
    EXPECT_EQ(result, PageResult::kAcceptedEdited) << c->keys;
    EXPECT_DOUBLE_EQ(amount, c->stored) << c->keys;
    // An empty window stack shows that the tool closed its window on every path, errors included.
    EXPECT_TRUE(d.ctx().con.A_VENTANA.empty()) << c->keys;
  }
}

TEST(CalculatorTest, WorksLeftToRightAndPutsTheTotalIntoTheField) {
  const ToolCase cases[] = {
      // "+" opens with the operand 100; then 100 "+" 20 "*" 2 = 240.
      {100, "++20*2{Enter}", 240},
      // The opening "+" is not an operator: the first digit replaces 100.
      {100, "+5{Enter}", 5},
      {100, "+{Enter}", 100},
      {100, "+{PgDn}", 100},
      {100, "+*3{PgUp}", 300},
      {0, "+2+3*4{Enter}", 20},  // no precedence
      {0, "+10/4{Enter}", 2.5},
      {0, "+10/3{Enter}", 3.33},
      {0, "+2/3*3{Enter}", 2.01},  // each step rounded to cents: 0.67 * 3
      {0, "+1-3{Enter}", -2},
      {0, "+0.5*0.01{Enter}", 0.01},  // 0.005 rounds half away from zero
      // Down ends the operand without an operator: asked again, kept.
      {100, "+{Down}{Enter}", 100},
  };
  ExpectToolCases(std::begin(cases), std::end(cases));
}

TEST(CalculatorTest, PercentTurnsTheOperandIntoAPercentage) {
  const ToolCase cases[] = {
      {0, "+200*15%{Enter}", 30},    // 15 % of 200
      {0, "+200*15%+{Enter}", 230},  // 200 plus 15 %
      {0, "+200*15%-{Enter}", 170},  // 200 less 15 %
      {0, "+200*15%*2{Enter}", 60},  // the percentage starts a new sum
      {0, "+200*15%%{Enter}", 0.3},  // a percentage of the percentage
      {0, "+200+15%{Enter}", 2.15},  // other operators: (200 + 15) / 100
      {0, "+200*12.5%{Enter}", 25},
  };
  ExpectToolCases(std::begin(cases), std::end(cases));
}

// After an error the total restarts from 0 and the calculator stays open, so the key after the
// error starts a new operand, and Enter then stores only that operand, for example 3.
TEST(CalculatorTest, ErrorsRestartFromZeroWithoutClosing) {
  const ToolCase cases[] = {
      {0, "+7/0{Enter}3{Enter}", 3},
      {0, "+7/{Enter}+3{Enter}", 3},          // "/" then an empty operand
      {0, "+99999999*10{Enter}4{Enter}", 4},  // above 99,999,999.99
      {0, "+0-10000000{Enter}5{Enter}", 5},   // below -9,999,999.99
      {0, "+99999999.99{Enter}", 99999999.99},
      {0, "+0-9999999.99{Enter}", -9999999.99},
  };
  ExpectToolCases(std::begin(cases), std::end(cases));
}

// The window rows 13 to 24, columns 0 to 18, in UTF-8.
std::string CalculatorWindow(const Driver& d) {
  std::string rows;
  // Reads 19 columns, 0 to 18, from each row, and ends each with a newline so the rows compare as
  // one block.
  for (int r = 13; r <= 24; ++r) rows += d.Text(r, 0, 19) + "\n";
  return rows;
}

TEST_F(AmountPageTest, TheCalculatorWindow) {
  // The keys run out while the calculator is still open, so the driver's screen shows its window.
  EXPECT_EQ(Edit("+"), Outcome::kKeysRanOut);
  EXPECT_EQ(CalculatorWindow(d),
            "╔═════════════════╗\n"
            "║░░ CALCULADORA ░░║\n"
            "║═════════════════║\n"
            "║           0.00+ ║\n"
            "║         100.00  ║\n"
            "║═════════════════║\n"
            "║ [%] [/] [*] [-] ║\n"
            "║ [7] [8] [9]     ║\n"
            "║ [4] [5] [6] [+] ║\n"
            "║ [1] [2] [3]     ║\n"
            "║ [  0  ] [.] [=] ║\n"
            "╚═════════════════╝\n");
  // Title colours are used for the caption and the keypad, normal colours for the total row, and
  // the enhanced colour for the operand being edited.
  const ColourSpec& title = d.ctx().con.colours(Scheme::kTitle);
  const ColourSpec& normal = d.ctx().con.colours(Scheme::kNormal);
  EXPECT_EQ(d.AttrAt(14, 3), title.normal);
  EXPECT_EQ(d.AttrAt(22, 2), title.normal) << "keypad";
  EXPECT_EQ(d.AttrAt(16, 2), normal.normal) << "total";
  EXPECT_EQ(d.AttrAt(17, 2), normal.enhanced) << "operand being edited";
  // The cursor sits at the right end of the operand on row 17.
  EXPECT_EQ(d.Cursor(), (Pos{17, 15}));
  EXPECT_TRUE(d.ctx().con.confirm()) << "confirm mode on inside the calculator";
  EXPECT_EQ(d.Text(8, 49, 13), "       100.00") << "the page underneath";
}

TEST_F(AmountPageTest, TheCalculatorShowsTotalOperatorOperandAndErrorMark) {
  struct Case {
    const char* keys;
    const char* row16;  // columns 2-17: total, operator, error mark
    const char* operand;
    int bells;
  };
  const Case cases[] = {
      {"++20*", "        120.00* ", "          0.00", 0},
      {"+7/0{Enter}", "          0.00+E", "          0.00", 1},
      {"+7/0{Enter}3", "          0.00+E", "             3", 1},   // the mark stays while typing
      {"+7/0{Enter}1+", "          1.00+ ", "          0.00", 1},  // and goes afterwards
      {"+200*15%", "        200.00% ", "         30.00", 0},
      {"+200*15%+", "          0.00+ ", "        230.00", 0},
      {"+99999999*10{Enter}", "          0.00+E", "          0.00", 1},
  };
  // Every case stops with the calculator still open, so the page value must still be 100; nothing
  // is stored until the calculator is closed.
  for (const Case& c : cases) {
    Driver d;
    double value = 100;
    EntryPage page;
    page.forms = {[&](RunContext& ctx) { F_GET(ctx, 8, 49, value, "99,999,999.99"); }};
    page.amount_page = true;
    page.edit_at_once = true;
    EXPECT_EQ(d.Run(c.keys, [&](RunContext& ctx) { RunEntryPage(ctx, page); }),
              Outcome::kKeysRanOut);
    EXPECT_EQ(d.Text(16, 2, 16), c.row16) << c.keys << "\n" << d.Dump();
    EXPECT_EQ(d.Text(17, 2, 14), c.operand) << c.keys;
    EXPECT_EQ(d.Bells(), c.bells) << c.keys;
    EXPECT_EQ(d.ctx().con.A_VENTANA.size(), 1u) << c.keys << ": still open";
    EXPECT_DOUBLE_EQ(value, 100) << c.keys;
  }
}

// 166386 pesetas give 1000 euros, so 1000000 gives 6010.12 and 2 gives 0.012, which rounds to
// 0.01; the results are rounded to cents.
TEST(ConverterTest, ConvertsPesetasToEuros) {
  const ToolCase cases[] = {
      {100, "/1000000{Enter}", 6010.12},
      {100, "/{Enter}", 0.60},  // the field's own value: 100 pesetas
      {100, "/166386{PgDn}", 1000},
      {100, "/2{PgUp}", 0.01},
      {100, "/-1000{Enter}", -6.01},
      // Out of range: "E" and asked again.
      {100, "/99999999999{Enter}1000000{Enter}", 6010.12},
      {100, "/-1999999999{Enter}1000000{Enter}", 6010.12},
      // Down converts and asks again with the amount reset to 0.
      {100, "/1000000{Down}{Enter}", 0},
  };
  ExpectToolCases(std::begin(cases), std::end(cases));
}

TEST_F(AmountPageTest, TheConverterWindow) {
  EXPECT_EQ(Edit("/"), Outcome::kKeysRanOut);
  std::string rows;
  for (int r = 15; r <= 24; ++r) rows += d.Text(r, 0, 19) + "\n";
  EXPECT_EQ(rows,
            "╔═════════════════╗\n"
            "║░░░ CONVERSOR ░░░║\n"
            "║═════════════════║\n"
            "║  Ptas -> Euros  ║\n"
            "║                 ║\n"
            "║             100 ║\n"
            "║                 ║\n"
            "║                 ║\n"
            "║                 ║\n"
            "╚═════════════════╝\n");
  EXPECT_EQ(d.AttrAt(18, 3), d.ctx().con.colours(Scheme::kTitle).normal);
  // The cursor is at the right end of the pesetas amount on row 20.
  EXPECT_EQ(d.Cursor(), (Pos{20, 16}));
  EXPECT_TRUE(d.ctx().con.confirm());
}

TEST_F(AmountPageTest, TheConverterMarksAnAmountOutOfRange) {
  // An input of 99999999999 pesetas is out of range: the converter shows "0E", rings once and
  // stays open, and nothing reaches amount.
  EXPECT_EQ(Edit("/99999999999{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(20, 2, 16), "              0E");
  EXPECT_EQ(d.Bells(), 1);
  EXPECT_DOUBLE_EQ(amount, 100);
}

TEST_F(AmountPageTest, EscLeavesTheFieldAndTheScreenAsTheyWere) {
  const char* const cases[] = {
      "+{Esc}", "+50*3{Esc}", "+7/0{Enter}{Esc}",         "+200*15%{Esc}",
      "/{Esc}", "/123{Esc}",  "/99999999999{Enter}{Esc}",
  };
  // Probe is called again on every pass, so the hooks are rewrapped on the same Driver; uses is
  // reset so that the check below counts only this pass's single tool use.
  for (const char* keys : cases) {
    amount = 100;
    uses = 0;
    Probe();
    EXPECT_EQ(Edit(std::string(keys) + "{Enter}{Enter}"), Outcome::kReturned) << keys;
    EXPECT_EQ(uses, 1) << keys;
    EXPECT_TRUE(before == after) << keys << "\nbefore:\n"
                                 << before.Dump() << "after:\n"
                                 << after.Dump();
    EXPECT_DOUBLE_EQ(amount, 100) << keys;
    // The trailing Enters after the tool still accept the page, so the result is kAcceptedEdited
    // even though the value did not change.
    EXPECT_EQ(result, PageResult::kAcceptedEdited) << keys;
  }
}

TEST_F(AmountPageTest, PlusAndSlashDoNothingInATextField) {
  // "+" and "/" are neither typed nor do they open a tool while the text field is read; "b"
  // follows "a", then Enter moves to the amount field, Enter leaves it and Enter accepts.
  EXPECT_EQ(Edit("a+/b{Enter}{Enter}{Enter}", /*with_text=*/true), Outcome::kReturned);
  EXPECT_EQ(text, "ab  ") << "neither key typed";
  EXPECT_DOUBLE_EQ(amount, 100);
  EXPECT_EQ(d.Bells(), 1) << "only the review question";
  EXPECT_TRUE(d.ctx().con.A_VENTANA.empty());
}

TEST_F(AmountPageTest, ClosingGivesThePageItsKeysBack) {
  struct Case {
    const char* keys;
    double stored;
  };
  const Case cases[] = {
      // The calculator opens again; then "-" is free and types a sign.
      {"++5{Enter}+*2{Enter}-5", -5},
      {"++5{Enter}+*2{Enter}", 210},
      {"+{Esc}+*2{Enter}", 200},
      {"++5{Enter}/1000000{Enter}", 6010.12},  // the converter after the calculator
      {"/{Esc}+*2{Enter}", 200},               // and the other way round
      {"/1000000{Enter}/{Esc}", 6010.12},
  };
  for (const Case& c : cases) {
    amount = 100;
    Probe();
    EXPECT_EQ(Edit(std::string(c.keys) + "{Enter}{Enter}"), Outcome::kReturned) << c.keys;
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_DOUBLE_EQ(amount, c.stored) << c.keys;
    EXPECT_TRUE(freed_after) << c.keys << ": \"-\", \"*\" and \"%\" free";
    EXPECT_TRUE(bound_after) << c.keys << ": Esc, \"+\" and \"/\" bound";
  }
}

TEST_F(AmountPageTest, EscAfterClosingAbandonsThePage) {
  // The first Esc closes the calculator and leaves the page in editing; "7" is typed into the
  // field, and the second Esc, bound to the page again, abandons it.
  EXPECT_EQ(Edit("+{Esc}7{Esc}"), Outcome::kReturned);
  EXPECT_EQ(result, PageResult::kAbandoned);
  EXPECT_DOUBLE_EQ(amount, 100) << "Esc leaves without storing the 7";
}

TEST_F(AmountPageTest, ConfirmModeComesBackFromTheSetting) {
  const char* const tools[] = {"+{Esc}", "++1{Enter}", "/{Esc}", "/1{Enter}"};
  for (bool setting : {false, true}) {
    for (const char* keys : tools) {
      // The setting is changed before each tool runs, and inside the tools confirm mode is on, so
      // confirm_after matching the setting shows that closing reads the setting rather than the
      // earlier console state.
      SetConfirmSetting(setting);
      Probe();
      EXPECT_EQ(Edit(std::string(keys) + "{Enter}{Enter}"), Outcome::kReturned) << keys;
      EXPECT_EQ(confirm_after, setting) << keys;
    }
  }
}

}  // namespace
}  // namespace talvera::testing
