// The entry-screen protocol: show first, "¿ CORRECTO ?", edit, accept,
// discard, abandon, and the multi-page entry that saves once.
#include "shell/entry_protocol.h"

#include <gtest/gtest.h>

#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// One amount page: a working copy edited at (8, 49), made real on accept.
class AmountPage {
 public:
  explicit AmountPage(double stored) : stored(stored), copy_(stored) {}

  EntryPage Page(bool amount_page = true) {
    EntryPage page;
    page.draw = [this](RunContext& ctx) {
      ++draws;
      copy_ = stored;
      ctx.con.Say(8, 4, "Importe");
    };
    page.forms = {[this](RunContext& ctx) { F_GET(ctx, 8, 49, copy_, "99,999,999.99"); }};
    page.accept = [this](RunContext&) {
      ++accepts;
      stored = copy_;
    };
    page.amount_page = amount_page;
    return page;
  }

  double stored;
  int draws = 0;
  int accepts = 0;

 private:
  double copy_;
};

struct ProtocolCase {
  const char* keys;
  PageResult result;
  double stored;
  bool graba;
};

TEST(EntryPageTest, AnswersAtTheReviewPrompt) {
  const ProtocolCase cases[] = {
      // Shown, Enter: nothing written.
      {"{Enter}", PageResult::kAcceptedShown, 100, false},
      // "+" edits; the form ends after the only field; Enter accepts.
      {"+500{Enter}{Enter}", PageResult::kAcceptedEdited, 500, true},
      // "+" then Enter without typing: an edit round, accepted and saved.
      {"+{Enter}{Enter}", PageResult::kAcceptedEdited, 100, true},
      // "-" at the first question discards.
      {"-", PageResult::kDiscarded, 100, false},
      // Edited, then discarded.
      {"+500{Enter}-", PageResult::kDiscarded, 100, false},
      // Esc in the middle of the edit abandons.
      {"+5{Esc}", PageResult::kAbandoned, 100, false},
      // Reviewed twice before accepting.
      {"+5{Enter}+6{Enter}{Enter}", PageResult::kAcceptedEdited, 6, true},
  };
  for (const ProtocolCase& c : cases) {
    Driver d;
    AmountPage page(100);
    PageResult result = PageResult::kAbandoned;
    EXPECT_EQ(d.Run(c.keys, [&](RunContext& ctx) { result = RunEntryPage(ctx, page.Page()); }),
              Outcome::kReturned)
        << c.keys;
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(result, c.result) << c.keys;
    EXPECT_DOUBLE_EQ(page.stored, c.stored) << c.keys;
    EXPECT_EQ(page.accepts, c.graba ? 1 : 0) << c.keys;
    EXPECT_EQ(d.ctx().g.M_GRABA, c.graba) << c.keys;
    EXPECT_EQ(page.draws, 1) << "drawn once";
    EXPECT_EQ(d.ctx().con.Binding(kEsc), nullptr) << c.keys << ": keys unbound afterwards";
    EXPECT_EQ(d.ctx().con.Binding('+'), nullptr) << c.keys;
    EXPECT_EQ(d.ctx().con.Binding('/'), nullptr) << c.keys;
  }
}

TEST(EntryPageTest, ShowFirstDoesNotReadTheFields) {
  Driver d;
  AmountPage page(1234.5);
  d.Run([&](RunContext& ctx) { RunEntryPage(ctx, page.Page()); });
  EXPECT_EQ(d.Text(8, 49, 13), "     1,234.50");
  EXPECT_EQ(d.Text(23, 4, 12), "¿ CORRECTO ?");
  EXPECT_EQ(d.Cursor(), (Pos{23, 19})) << "straight to the question";
  EXPECT_EQ(d.ctx().g.MPASA, "+");
}

TEST(EntryPageTest, EditingAnAmountPageShowsTheCalculatorHint) {
  Driver d;
  AmountPage page(0);
  d.Run("+", [&](RunContext& ctx) { RunEntryPage(ctx, page.Page()); });
  EXPECT_EQ(d.Row(23).substr(0, 44), "    [+] Calculadora; [/] Conversor Euros    ");
  EXPECT_EQ(d.Cursor(), (Pos{23 - 15, 61})) << "in the amount field";
  EXPECT_EQ(d.ctx().g.MPASA, "-");
}

TEST(EntryPageTest, EditingAnotherPageClearsTheQuestion) {
  Driver d;
  AmountPage page(0);
  d.Run("+", [&](RunContext& ctx) { RunEntryPage(ctx, page.Page(/*amount_page=*/false)); });
  EXPECT_EQ(d.Row(23), std::string(80, ' '));
}

TEST(EntryPageTest, PlusAndSlashCallTheCalculatorAndConverterHooks) {
  Driver d;
  RunContext& ctx = d.ctx();
  ctx.hooks.calculator = [](RunContext& c) { ActiveField(c)->var().set_number(240); };
  ctx.hooks.converter = [](RunContext& c) { ActiveField(c)->var().set_number(6010.12); };
  AmountPage page(100);
  d.Run("++{Enter}{Enter}", [&](RunContext& c) { RunEntryPage(c, page.Page()); });
  EXPECT_DOUBLE_EQ(page.stored, 240);

  AmountPage other(100);
  d.Run("+/{Enter}{Enter}", [&](RunContext& c) { RunEntryPage(c, other.Page()); });
  EXPECT_DOUBLE_EQ(other.stored, 6010.12);
}

// A pocket calculator with "+", "*" and Enter only, written the way the real
// one is: a key handler that reads nested forms in a window with keys bound
// to end them, looks at the last key and writes the active field.
void MiniCalculator(RunContext& ctx) {
  ctx.con.Unbind('+');
  FieldRef target = ActiveField(ctx)->var();
  double operand = target.number();
  double total = 0;
  Key op = '+';
  F_ABRECUAD(ctx, 13, 0, 24, 18, "");
  ctx.con.set_confirm(true);
  for (Key k : {Key{'+'}, Key{'*'}, kEsc}) ctx.con.Bind(k, F_SETVALID);
  for (;;) {
    F_GET(ctx, 17, 2, operand, "999,999,999.99");
    READ(ctx);
    const Key last = ctx.con.last_key();
    if (last == kEsc) break;
    total = op == '*' ? total * operand : total + operand;
    operand = 0;
    if (last == kEnter) {
      target.set_number(total);
      break;
    }
    op = last;
  }
  F_CIERCUAD(ctx);
  RestoreConfirm(ctx);
  ctx.con.Unbind('*');
  ctx.con.Bind(kEsc, F_ESCAPE);
  ctx.con.Bind('+', [](RunContext& c) { c.hooks.calculator(c); });
}

TEST(EntryPageTest, TheEngineCarriesACalculatorThatWorksLeftToRight) {
  struct Case {
    const char* keys;
    double stored;
  };
  const Case cases[] = {
      // "+" opens; 100 "+" 20 "*" 2 Enter = 240; Enter leaves the field; Enter accepts.
      {"+"
       "++20*2{Enter}"
       "{Enter}{Enter}",
       240},
      // Esc closes the calculator and the field keeps its value; the page is
      // still being edited (Esc is bound to F_ESCAPE again).
      {"+"
       "+5{Esc}"
       "{Enter}{Enter}",
       100},
      // The calculator can be opened again after closing.
      {"+"
       "+5{Enter}"
       "+"
       "*3{Enter}"
       "{Enter}{Enter}",
       15},
  };
  for (const Case& c : cases) {
    Driver d;
    d.ctx().hooks.calculator = MiniCalculator;
    AmountPage page(100);
    PageResult result = PageResult::kAbandoned;
    EXPECT_EQ(d.Run(c.keys, [&](RunContext& ctx) { result = RunEntryPage(ctx, page.Page()); }),
              Outcome::kReturned)
        << c.keys;
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(result, PageResult::kAcceptedEdited) << c.keys;
    EXPECT_DOUBLE_EQ(page.stored, c.stored) << c.keys;
    EXPECT_TRUE(d.ctx().con.A_VENTANA.empty()) << c.keys;
    EXPECT_FALSE(d.ctx().con.confirm()) << c.keys;
  }
}

TEST(EntryPageTest, WithoutHooksPlusAndSlashDoNothing) {
  Driver d;
  d.ctx().hooks = ShellHooks{nullptr, nullptr};
  AmountPage page(100);
  d.Run("++/{Enter}{Enter}", [&](RunContext& c) { RunEntryPage(c, page.Page()); });
  EXPECT_DOUBLE_EQ(page.stored, 100);
  EXPECT_EQ(d.Bells(), 2) << "only the two review questions";
}

TEST(EntryPageTest, OnOtherPagesPlusIsAnOrdinaryKey) {
  Driver d;
  d.ctx().hooks.calculator = [](RunContext& c) { ActiveField(c)->var().set_number(240); };
  AmountPage page(100);
  d.Run("++{Enter}{Enter}", [&](RunContext& c) { RunEntryPage(c, page.Page(false)); });
  EXPECT_DOUBLE_EQ(page.stored, 100);
  EXPECT_EQ(d.Bells(), 3) << "refused by the amount field";
}

TEST(EntryPageTest, AmountFormsOfAnotherPageTakeTheToolsOnlyWhileTheyAreRead) {
  Driver d;
  d.ctx().hooks.calculator = [](RunContext& c) { ActiveField(c)->var().set_number(240); };
  std::string name = "   ";
  double amount = 0;
  std::string hint_in_text, hint_in_amount;
  EntryPage page;
  page.forms = {[&](RunContext& c) { F_GET(c, 6, 24, name, "XXX"); },
                [&](RunContext& c) { F_GET(c, 8, 49, amount, "99,999,999.99"); }};
  page.amount_forms = {1};
  d.Type("+A+");  // "+" is a character of the text field
  d.keys().Call([&] { hint_in_text = d.Row(23); });
  d.Type("{Enter}");
  d.keys().Call([&] { hint_in_amount = d.Text(23, 4, 36); });
  d.Type("+{Enter}");  // the calculator in the amount field
  d.Type("+");  // the review question: edit again, "+" no longer bound
  PageResult result = PageResult::kAbandoned;
  d.Run([&](RunContext& c) { result = RunEntryPage(c, page); });
  EXPECT_EQ(name, "A+ ");
  EXPECT_DOUBLE_EQ(amount, 240);
  EXPECT_EQ(hint_in_text, std::string(80, ' '));
  EXPECT_EQ(hint_in_amount, "[+] Calculadora; [/] Conversor Euros");
  EXPECT_EQ(d.ctx().g.MPASA, "-") << "the review question took the \"+\"";
  EXPECT_NE(d.Text(23, 4, 36), "[+] Calculadora; [/] Conversor Euros") << "cleared";
}

TEST(EntryPageTest, ANewRecordIsEditedAtOnce) {
  Driver d;
  AmountPage page(0);
  EntryPage entry = page.Page();
  entry.edit_at_once = true;
  PageResult result = PageResult::kAbandoned;
  d.Run("7{Enter}{Enter}", [&](RunContext& c) { result = RunEntryPage(c, entry); });
  EXPECT_EQ(result, PageResult::kAcceptedEdited);
  EXPECT_DOUBLE_EQ(page.stored, 7);
}

TEST(EntryPageTest, FormsRunInTurnAndEscSkipsTheRest) {
  Driver d;
  std::string a = "  ", b = "  ";
  int second_form_added = 0;
  EntryPage page;
  page.forms = {[&](RunContext& c) { F_GET(c, 6, 24, a, "!!"); },
                [&](RunContext& c) {
                  ++second_form_added;
                  F_GET(c, 7, 24, b, "!!");
                }};
  page.edit_at_once = true;
  PageResult result = PageResult::kAcceptedShown;
  d.Run("x{Esc}", [&](RunContext& c) { result = RunEntryPage(c, page); });
  EXPECT_EQ(result, PageResult::kAbandoned);
  EXPECT_EQ(second_form_added, 0);

  d.Run("xyzw{Enter}", [&](RunContext& c) { result = RunEntryPage(c, page); });
  EXPECT_EQ(result, PageResult::kAcceptedEdited);
  EXPECT_EQ(a, "XY");
  EXPECT_EQ(b, "ZW");
}

TEST(EntryPagesTest, SavesOnceWhenSomePageWasEdited) {
  struct Case {
    const char* keys;
    int saves;
    double p1, p2, p3;
  };
  const Case cases[] = {
      // All shown and accepted: nothing to save.
      {"{Enter}{Enter}{Enter}", 0, 1, 2, 3},
      // Pages 1 and 2 edited, page 3 abandoned with Esc: 1 and 2 saved.
      {"+10{Enter}{Enter}+20{Enter}{Enter}+3{Esc}", 1, 10, 20, 3},
      // Page 2 edited, page 3 discarded: page 2 saved.
      {"{Enter}+20{Enter}{Enter}-", 1, 1, 20, 3},
      // Page 1 discarded: the entry stops, nothing saved.
      {"-", 0, 1, 2, 3},
      // Everything edited.
      {"+10{Enter}{Enter}+20{Enter}{Enter}+30{Enter}{Enter}", 1, 10, 20, 30},
  };
  for (const Case& c : cases) {
    Driver d;
    AmountPage p1(1), p2(2), p3(3);
    int saves = 0;
    bool saved = false;
    d.ctx().g.M_GRABA = true;  // left over from an earlier entry
    EXPECT_EQ(d.Run(c.keys,
                    [&](RunContext& ctx) {
                      saved = RunEntryPages(
                          ctx, {AsPage(p1.Page()), AsPage(p2.Page()), AsPage(p3.Page())},
                          [&](RunContext&) { ++saves; });
                    }),
              Outcome::kReturned)
        << c.keys;
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(saves, c.saves) << c.keys;
    EXPECT_EQ(saved, c.saves == 1) << c.keys;
    EXPECT_DOUBLE_EQ(p1.stored, c.p1) << c.keys;
    EXPECT_DOUBLE_EQ(p2.stored, c.p2) << c.keys;
    EXPECT_DOUBLE_EQ(p3.stored, c.p3) << c.keys;
  }
}

TEST(EntryPagesTest, StopsAtTheFirstPageThatReturnsFalse) {
  Driver d;
  std::string order;
  const std::vector<PageStep> pages = {
      [&](RunContext&) {
        order += "1";
        return true;
      },
      [&](RunContext& ctx) {
        order += "2";
        ctx.g.M_GRABA = true;
        return false;
      },
      [&](RunContext&) {
        order += "3";
        return true;
      },
  };
  int saves = 0;
  d.Run([&](RunContext& ctx) { RunEntryPages(ctx, pages, [&](RunContext&) { ++saves; }); });
  EXPECT_EQ(order, "12");
  EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace talvera::testing
