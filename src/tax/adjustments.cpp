#include "tax/adjustments.h"

#include <string>
#include <string_view>

#include "model/adjustments.h"
#include "model/deductions.h"
#include "model/proration.h"
#include "model/special_regimes.h"
#include "shell/db.h"
#include "shell/numeric_screen.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/sections.h"
#include "tax/tax_base.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr std::string_view kPercentageMask = "999";
// The running figures of the pass, bound like a section row so that the
// screens show them (with their own totals) as figures.
constexpr SectionRow kPassRow{"$A", 1};
constexpr int kPassIncreases = 1;  // M_DIFER1
constexpr int kPassDecreases = 2;  // M_DIFER2
// Every amount field of a correction screen recalculates with this code.
constexpr int kCorrectionCode = 1;
// Pre-conditions of the base screen's fields (F_WHEAJU1).
constexpr int kCooperativesOnly = 3;
constexpr int kNotCooperatives = 4;

bool IsCooperative(const RunContext& ctx) { return ctx.decl.M_REGTRIBU == "4"; }

// Row 5 of screens 2 to 4 and of the base screen: the increases and the
// decreases of the pass so far and the opening figure; the totals row of
// the pass with this screen.
void PassCells(NumericScreen& s, SectionRow row, bool with_pass, int totals_row) {
  const Figure increases = Figure::Element(kPassRow, kPassIncreases);
  const Figure decreases = Figure::Element(kPassRow, kPassDecreases);
  if (with_pass) {
    s.cells.push_back({increases, 5, 36, kMask});
    s.cells.push_back({decreases, 5, 49, kMask});
  }
  s.cells.push_back({Figure::Element(row, adj::kOpening), 5, 66, kMask});
  s.cells.push_back({increases + Figure::Element(row, adj::kTotalIncreases), totals_row, 36, kMask,
                     Scheme::kTitle, kAfterEveryField});
  s.cells.push_back({decreases + Figure::Element(row, adj::kTotalDecreases), totals_row, 49, kMask,
                     Scheme::kTitle, kAfterEveryField});
}

// The screen row of line n: from row 6 down; "A1" leaves a blank row
// before line 2 and one before line 3.
int LineRow(int screen, int line) {
  if (screen != 1) return 4 + line;
  return line == adj::kSeparateLine ? 7 : 6 + line;
}

// F_AJUST1: correction screen `screen` (1 to 4, section "A1" to "A4").
// Saved whenever it is accepted; the pass takes its totals.
bool F_AJUST1(RunContext& ctx, int screen, AdjustmentPass& pass) {
  const SectionRow row = adj::RowOf(screen);
  const std::string code(row.code);
  adj::Adjustments a;
  LoadNumericSection(Db(ctx), code, {{Values(a)}});
  adj::OpenCorrections(screen, a, ctx.decl.A_DIST1[1], pass);
  Amounts<2> running;
  running[kPassIncreases] = pass.M_DIFER1;
  running[kPassDecreases] = pass.M_DIFER2;

  NumericScreen s;
  s.arrays = {{row, a}, {kPassRow, running}};
  const adj::Layout& layout = adj::LayoutOf(screen);
  for (int line = adj::kFirstLine; line <= layout.last_line; ++line) {
    const int r = LineRow(screen, line);
    if (layout.HasIncrease(line)) {
      s.fields.push_back({ElementOf(row, adj::Increase(line)), r, 36, kMask, 0, kCorrectionCode});
    }
    if (layout.HasDecrease(line)) {
      s.fields.push_back({ElementOf(row, adj::Decrease(line)), r, 49, kMask, 0, kCorrectionCode});
    }
  }
  PassCells(s, row, screen != 1, 21);
  if (screen == 1) {
    s.cells.push_back({Figure::Element(row, adj::kOpening) +
                           Figure::Element(row, adj::Increase(adj::kSeparateLine)) -
                           Figure::Element(row, adj::Decrease(adj::kSeparateLine)),
                       8, 66, kMask});
  }
  s.cells.push_back({Figure::Element(row, adj::kClosing), 21, 66, kMask});
  s.recalculate = [&a, screen](int) {
    adj::RecalculateCorrections(screen, a);
    return true;
  };
  if (screen == 1) {
    s.key = "AJ";
  } else {
    PositionAfterBlocks(ctx, "AJ", screen - 1);
    s.key = "NO";
  }
  if (!RunAndSaveNumericScreen(ctx, s, [&] { SaveTaxSection(ctx, code, {{Values(a)}}); })) {
    return false;
  }
  adj::TakeCorrections(screen, a, IsCooperative(ctx), pass);
  return true;
}

// F_AJUST2: the base screen "A6".  Saved whenever it is accepted; raises
// M_REGDEDU6 when a capitalisation reserve is claimed and, for a
// cooperative, writes values 23 to 27 of "CO".
bool F_AJUST2(RunContext& ctx, const AdjustmentPass& pass) {
  Declaration& d = ctx.decl;
  const bool cooperative = IsCooperative(ctx);
  a6::Base a;
  LoadNumericSection(Db(ctx), "A6", {{Values(a)}});
  d5::Values losses;
  LoadNumericSection(Db(ctx), "D5", {{Values(losses)}});
  a6::OpenBase(a, pass.M_DIFER3, losses[d5::kTotal], cooperative);
  Amounts<2> running;
  running[kPassIncreases] = pass.M_DIFER1;
  running[kPassDecreases] = pass.M_DIFER2;
  const a6::BaseInputs in{cooperative,
                          ProratedLimit(kYearlyMillion, ctx.g.MPERINI, ctx.g.MPERFIN)};

  NumericScreen s;
  PositionAfterBlocks(ctx, "AJ", 4);
  s.key = "NO";
  s.arrays = {{a6::kRow, a}, {kPassRow, running}};
  const auto field = [&s](int n, int row, int col, int code, int when = 0,
                          std::string_view mask = kMask) {
    s.fields.push_back({ElementOf(a6::kRow, n), row, col, mask, when, code});
  };
  field(a6::kFreeIncrease, 6, 36, a6::kCodeIncrease);
  field(a6::kFreeDecrease, 6, 49, a6::kCodeDecrease);
  field(a6::kSecondIncrease, 7, 36, a6::kCodeIncrease);
  field(a6::kLimitedDecreaseClaimed, 7, 49, a6::kCodeLimitedDecrease);
  field(a6::kCooperativeReductionClaimed, 8, 49, a6::kCodeCooperative, kCooperativesOnly);
  field(a6::kCapitalisationClaimed, 11, 49, a6::kCodeCapitalisation);
  field(a6::kCapitalisationPendingClaimed, 12, 49, a6::kCodeCapitalisation);
  field(a6::kLossWithoutLimit, 13, 36, a6::kCodeCompensationLimit);
  field(a6::kLossPercentage, 14, 44, a6::kCodeCompensationLimit, kNotCooperatives,
        kPercentageMask);
  field(a6::kLossClaimed, 14, 49, a6::kCodeLosses, kNotCooperatives);
  field(a6::kLevellingAddition, 16, 36, a6::kCodeLevelling, kNotCooperatives);
  field(a6::kLevellingReduction, 16, 49, a6::kCodeLevelling, kNotCooperatives);
  field(a6::kLevellingAdditionPending, 17, 36, a6::kCodeLevelling, kNotCooperatives);
  field(a6::kLevellingReductionPending, 17, 49, a6::kCodeLevelling, kNotCooperatives);

  const Figure increases = Figure::Element(kPassRow, kPassIncreases);
  const Figure decreases = Figure::Element(kPassRow, kPassDecreases);
  const auto cell = [&s](Figure f, int row, int col) {
    s.cells.push_back({std::move(f), row, col, kMask, Scheme::kTitle, kAfterEveryField});
  };
  cell(increases, 5, 36);
  cell(decreases, 5, 49);
  cell(a6::Value(a6::kOpening), 5, 66);
  cell(a6::Value(a6::kLimitedDecreaseApplied), 7, 66);
  if (cooperative) cell(a6::Value(a6::kCooperativeReductionApplied), 8, 66);
  cell(increases + a6::Value(a6::kIncreases), 9, 36);
  cell(decreases + a6::Value(a6::kDecreases), 9, 49);
  cell(a6::BaseBeforeReductions(), 10, 66);
  cell(a6::Value(a6::kCapitalisationApplied), 11, 66);
  cell(a6::Value(a6::kCapitalisationPendingApplied), 12, 66);
  if (!cooperative) cell(a6::Value(a6::kLossCompensated), 14, 66);
  cell(a6::BaseBeforeLevelling(), 15, 66);
  // The levelling reserve applied: the reductions with a positive base,
  // the additions otherwise (the other pair is then 0).
  if (!cooperative) {
    cell(a6::Value(a6::kLevellingAdditionApplied) + a6::Value(a6::kLevellingReductionApplied), 16,
         66);
    cell(a6::Value(a6::kLevellingAdditionPendingApplied) +
             a6::Value(a6::kLevellingReductionPendingApplied),
         17, 66);
  }
  cell(a6::Value(a6::kBase), 18, 66);

  s.recalculate = [&ctx, &a, in](int code) {
    const bool accepted = a6::RecalculateBase(a, code, in);
    if (!accepted) SoundWarning(ctx);
    return accepted;
  };
  s.when = [cooperative](int w) {
    return w == kCooperativesOnly ? cooperative : !cooperative;
  };
  // "A6" and, for a cooperative, its figures in "CO": one save.
  const bool saved = RunAndSaveNumericScreen(ctx, s, [&] {
    OneSave save(ctx.db);
    SaveTaxSection(ctx, "A6", {{Values(a)}});
    if (cooperative) {
      Amounts<29> co;
      a6::TakeCooperativeFigures(pass, a, co);
      SaveTaxSection(ctx, "CO", {{Slice(co, co::kIncreasesOfThePass, 5, co::kIncreasesOfThePass)}});
    }
    save.Commit(Db(ctx));
  });
  if (!saved) return false;
  if (a6::RaisesCapitalisationPage(a)) d.M_REGDEDU6 = "+";
  return true;
}

}  // namespace

bool F_SOCAJUST(RunContext& ctx) {
  AdjustmentPass pass;
  for (int screen = 1; screen <= adj::kScreens; ++screen) {
    if (!F_AJUST1(ctx, screen, pass)) return false;
  }
  return F_AJUST2(ctx, pass);
}

}  // namespace talvera
