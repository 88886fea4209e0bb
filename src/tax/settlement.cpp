#include "tax/settlement.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/balance.h"
#include "model/quota_deductions.h"
#include "model/settlement_rules.h"
#include "model/special_regimes.h"
#include "platform/cp850_literal.h"
#include "platform/text_forms.h"
#include "shell/db.h"
#include "shell/list_editor.h"
#include "shell/numeric_screen.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/deleted_rows.h"
#include "store/sections.h"
#include "tax/cooperatives.h"
#include "tax/tax_base.h"
#include "tax/transparency.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr std::string_view kPercentMask = "999.99";
constexpr std::string_view kCurrentUnbalanced =
    "¡ BALANCE EJERCICIO ACTUAL CON DESCUADRE ! ... "_cp850;
constexpr std::string_view kPreviousUnbalanced =
    "¡ BALANCE EJERCICIO ANTERIOR CON DESCUADRE ! ... "_cp850;

// The pre-conditions of the "L1" fields.
constexpr int kCooperativeOnly = 1;
constexpr int kTypeFiveOnly = 2;

SettlementRegime RegimeOf(const RunContext& ctx) {
  const Declaration& d = ctx.decl;
  SettlementRegime r;
  r.regime = d.M_REGTRIBU;
  r.transparency = d.M_TIPOTRAN;
  r.reduced_rate = d.M_REDUDIME;
  r.cooperative_rate = d.M_TIPOCOOP;
  r.joint = d.M_REGCONJU == "+";
  r.residents = d.M_RESITRAN;
  r.non_residents = d.M_NORETRAN;
  r.unidentified = d.M_NOIDTRAN;
  r.period_start = ctx.g.MPERINI;
  r.period_end = ctx.g.MPERFIN;
  return r;
}

ShownCell AmountCell(SectionRow row, int n, int r, int c, std::string_view mask = kMask) {
  return ShownCell{Figure::Element(row, n), r, c, mask};
}

// The save common to the four screens, one save with what the screen
// writes into other sections (`more`): ESTADO blanked, the values, then
// the state "L " when it is the last screen (the settlement is confirmed
// only by it) and the flush.
template <size_t N>
void SaveScreen(RunContext& ctx, std::string_view code, const Amounts<N>& v, bool last,
                const std::function<void()>& more = {}) {
  OneSave save(ctx.db);
  MarkDeclarationChanged(Db(ctx), kEstado);
  WriteNumericSection(Db(ctx), code, {{Values(v)}});
  if (more) more();
  save.Commit(Db(ctx));
  if (last) SetDeclarationState(Db(ctx), kEstado, "L ");
  FlushIfWanted(Db(ctx));
}

// Draws the screen's text: block `index` of the sequence "L " (0 is "L "
// itself).
std::string TextKey(RunContext& ctx, int index) {
  if (index == 0) return "L ";
  PositionAfterBlocks(ctx, "L ", index);
  return "NO";
}

// Refusals sound the warning; the model has put the value back.
bool Refusing(RunContext& ctx, bool accepted) {
  if (!accepted) SoundWarning(ctx);
  return accepted;
}

bool GrossQuotaScreen(RunContext& ctx, SettlementRun& run) {
  const SettlementRegime r = RegimeOf(ctx);
  l1::Values v;
  const bool existed = LoadNumericSection(Db(ctx), "L1", {{Values(v)}});
  v[l1::kBase] = run.M_LIQARRAS;
  l1::Loading in;
  in.row_existed = existed;
  if (r.Cooperative()) {
    Amounts<70> co, d5;
    ReadNumericRow(Db(ctx), "CO", &co);
    ReadNumericRow(Db(ctx), "D5", &d5);
    in.cooperative_base = co[co::kCooperativeBase];
    in.extra_cooperative_base = co[co::kExtraCooperativeBase];
    in.negative_quotas_pending = d5[30];
  }
  l1::ApplyRateRules(v, r, in);

  using namespace l1;
  NumericScreen s;
  s.key = TextKey(ctx, 0);
  s.arrays = {{kRow, v}};
  const auto field = [](int n, int row, int col, int when, std::string_view mask = kMask) {
    return ScreenField{ElementOf(kRow, n), row, col, mask, when, n};
  };
  s.fields = {field(kBaseAtOnePercent, 11, 49, kTypeFiveOnly),
              field(kRate, 12, 59, 0, "99.9"),
              field(kIncreaseBefore, 14, 36, kCooperativeOnly),
              field(kDecreaseBefore, 14, 49, kCooperativeOnly),
              field(kSecondIncreaseBefore, 15, 36, kCooperativeOnly),
              field(kSecondDecreaseBefore, 15, 49, kCooperativeOnly),
              field(kNegativeQuotasToCompensate, 16, 49, kCooperativeOnly),
              field(kIncreaseAfter, 17, 36, kCooperativeOnly),
              field(kDecreaseAfter, 17, 49, kCooperativeOnly),
              field(kAddedToQuota, 19, 63, 0)};
  s.cells = {AmountCell(kRow, kBase, 5, 63),
             AmountCell(kRow, kCooperativeBase, 6, 48),
             AmountCell(kRow, kExtraCooperativeBase, 7, 48),
             AmountCell(kRow, kResidentMembersBase, 8, 48),
             AmountCell(kRow, kNonResidentMembersBase, 9, 48),
             AmountCell(kRow, kUnidentifiedMembersBase, 10, 48),
             AmountCell(kRow, kGrossQuota, 13, 63),
             AmountCell(kRow, kNegativeQuotasCompensated, 16, 66),
             AmountCell(kRow, kAdjustedQuota, 18, 63),
             AmountCell(kRow, kClosing, 20, 63)};
  s.when = [&r](int when) {
    if (when == kCooperativeOnly) return r.Cooperative();
    if (when == kTypeFiveOnly) return r.Transparent() && r.transparency == "5";
    return true;
  };
  s.recalculate = [&](int left) { return Refusing(ctx, l1::Recalculate(v, r, left)); };
  if (!RunAndSaveNumericScreen(ctx, s, [&] { SaveScreen(ctx, "L1", v, false); })) return false;
  run.M_LIQARRAS = v[kClosing];
  return true;
}

bool ReductionsScreen(RunContext& ctx, SettlementRun& run) {
  Declaration& d = ctx.decl;
  const double share = TransparencyShare(d);
  l2::Values v;
  LoadNumericSection(Db(ctx), "L2", {{Values(v)}});
  v[1] = run.M_LIQARRAS;
  const l2::Ceilings ALIQU1 = l2::CeilingsFrom(d.A_DEDUC);
  l2::LoadSummaryLines(v, ALIQU1);

  NumericScreen s;
  s.key = TextKey(ctx, 1);
  s.arrays = {{l2::kRow, v}};
  s.cells = {AmountCell(l2::kRow, 1, 5, 63), AmountCell(l2::kRow, l2::kClosing, 21, 63)};
  for (int l = l2::kLines.from; l <= l2::kLines.to; ++l) {
    s.fields.push_back({ElementOf(l2::kRow, l), l + 3, 48, kMask, 0, l});
    s.cells.push_back(AmountCell(l2::kRow, l2::Applied(l), l + 3, 66));
  }
  s.recalculate = [&](int left) {
    return Refusing(ctx, l2::Recalculate(v, ALIQU1, share, left == 0 ? l2::kLines.from : left));
  };
  // The applied reductions of the double taxation lines go back to their
  // sections, in the same save.
  const auto write_applied = [&](std::string_view code, int first_line, const int (&values)[3]) {
    if (!SeekSection(Db(ctx), Area::kDatos, code)) return;
    ConstNumericRow row;
    for (int i = 0; i < 3; ++i) row.push_back(ConstValueSpan(&v[l2::Applied(first_line + i)], 1, values[i]));
    WriteNumericSection(Db(ctx), code, {row});
  };
  if (!RunAndSaveNumericScreen(ctx, s, [&] {
        SaveScreen(ctx, "L2", v, false, [&] {
          write_applied("D7", 9, l2::kD7Values);
          write_applied("D8", 12, l2::kD8Values);
        });
      })) {
    return false;
  }
  run.M_LIQARRAS = v[l2::kClosing];
  return true;
}

// The "L4" lines and the summary elements they take.
double SummaryLine(AmountsView sum, int value) {
  switch (value) {
    case l4::kFirstFamily:
      return SumOfRounded({sum[1], sum[2]});
    case l4::kFourthFamily:
      return Money(sum[8]);
    case l4::kFifthFamily:
      return Money(sum[24]);
    case l4::kThirdFamily:
      return Money(sum[5]);
    case l4::kSecondFamily:
      return SumOfRounded({sum[3], sum[6]});
    case l4::kSixthFamily:
      return SumOfRounded(sum, {11, 18});
    default:
      return 0;
  }
}

// F_CALCUDED after the save of "L4": the applied amounts spread over the
// lines of the deduction sections that exist.
void DistributeOverTheSections(RunContext& ctx, const l4::Values& v, const QuotaShare& q) {
  Amounts<35> d1;
  Amounts<70> d2;
  Amounts<57> d3;
  Amounts<32> d4;
  const bool has1 = LoadNumericSection(Db(ctx), "D1", {{Values(d1)}});
  const bool has2 = LoadNumericSection(Db(ctx), "D2", {{Values(d2)}});
  const bool has3 = LoadNumericSection(Db(ctx), "D3", {{Values(d3)}});
  const bool has4 = LoadNumericSection(Db(ctx), "D4", {{Values(d4)}});
  DistributeDeductions(v, ctx.decl.A_DEDUC, q, {d1, d2, d3, d4});
  if (has1) WriteNumericSection(Db(ctx), "D1", {{Values(std::as_const(d1))}});
  if (has2) WriteNumericSection(Db(ctx), "D2", {{Values(std::as_const(d2))}});
  if (has3) WriteNumericSection(Db(ctx), "D3", {{Values(std::as_const(d3))}});
  if (has4) WriteNumericSection(Db(ctx), "D4", {{Values(std::as_const(d4))}});
  FlushIfWanted(Db(ctx));
}

bool DeductionsScreen(RunContext& ctx, SettlementRun& run) {
  Declaration& d = ctx.decl;
  l4::Values v;
  LoadNumericSection(Db(ctx), "L4", {{Values(v)}});
  v[l4::kQuota] = run.M_LIQARRAS;
  const bool flagged = d.M_REGDEDU1 == "+" || d.M_REGDEDU2 == "+" || d.M_REGDEDU3 == "+";
  for (int n = l4::kLimitedLines.from; n <= l4::kLimitedLines.to; ++n) {
    v[n] = flagged ? SummaryLine(d.A_DEDUC, n) : 0;
  }
  const QuotaShare q{v[l4::kQuota], TransparencyShare(d)};
  l4::Lines ALIQU1, ALIQU2;  // the amounts taken from the sections, their limits
  for (int i = 1; i <= l4::kLines; ++i) ALIQU1[i] = ALIQU2[i] = v[i + 1];
  LimitDeductions(d.A_DEDUC, q, ALIQU2);

  NumericScreen s;
  s.key = TextKey(ctx, 2);
  s.arrays = {{l4::kRow, v}};
  struct Line {
    int value, row;
  };
  const Line lines[] = {{l4::kSubtractedWithoutLimit, 6}, {l4::kFifthFamily, 7},
                        {l4::kFirstFamily, 8},             {l4::kSecondFamily, 9},
                        {l4::kFourthFamily, 10},           {l4::kSixthFamily, 11},
                        {l4::kSecondSubtractedWithoutLimit, 12}, {l4::kThirdFamily, 13}};
  for (const Line& line : lines) {
    s.fields.push_back({ElementOf(l4::kRow, line.value), line.row, 48, kMask, 0, line.value});
    if (line.value >= l4::kLimitedLines.from && line.value <= l4::kLimitedLines.to) {
      s.cells.push_back(AmountCell(l4::kRow, l4::Applied(line.value), line.row, 66));
    }
  }
  s.cells.push_back(AmountCell(l4::kRow, l4::kQuota, 5, 63));
  s.cells.push_back(AmountCell(l4::kRow, l4::kClosing, 14, 63));
  s.recalculate = [&](int left) {
    bool accepted = true;
    if (left >= l4::kLimitedLines.from && left <= l4::kLimitedLines.to &&
        v[left] > ALIQU1[l4::LineOf(left)]) {
      v[left] = ALIQU1[l4::LineOf(left)];
      accepted = false;
    }
    const double applied = ApplyDeductions(v, ALIQU2);
    v[l4::kClosing] = Positive(RoundedSum({v[l4::kQuota], -v[l4::kSubtractedWithoutLimit], -applied,
                                           -v[l4::kSecondSubtractedWithoutLimit]}));
    return Refusing(ctx, accepted);
  };
  if (!RunAndSaveNumericScreen(ctx, s, [&] {
        SaveScreen(ctx, "L4", v, false, [&] {
          if (flagged || d.M_REGDEDU4 == "+" || d.M_REGDEDU5 == "+") {
            DistributeOverTheSections(ctx, v, q);
          }
        });
      })) {
    return false;
  }
  run.M_LIQARRAS = v[l4::kClosing];
  return true;
}

bool PaymentsScreen(RunContext& ctx, SettlementRun& run) {
  Declaration& d = ctx.decl;
  const bool joint = d.M_REGCONJU == "+";
  const double share = TransparencyShare(d);
  Amounts<70> tr_row;
  const bool tr_exists = ReadNumericRow(Db(ctx), "TR", &tr_row);
  const double state_share = l5::StateShare(joint, tr_exists, tr_row[tr::kThisAdministrationPercentage]);
  l5::Values v;
  LoadNumericSection(Db(ctx), "L5", {{Values(v)}});
  v[l5::kQuota] = run.M_LIQARRAS;

  using l5::From;
  constexpr int kOtherColumn = 1;  // the pre-condition of the second column
  NumericScreen s;
  s.key = TextKey(ctx, 3);
  s.arrays = {{l5::kRow, v}};
  const int subtracted_rows[] = {6, 7, 8, 9};
  for (int i = 0; i < 4; ++i) {
    const int n = l5::kSubtracted[i];
    s.fields.push_back({ElementOf(l5::kRow, n), subtracted_rows[i], 48, kMask, 0,
                        static_cast<int>(From::kQuota), 0});
    s.cells.push_back({Figure::Rounded(Figure::Times(Figure::Element(l5::kRow, n), share), 2),
                       subtracted_rows[i], 66, kMask});
  }
  // Rows 11-13: payments; rows 15-17: additions; State at 48, others at 66.
  for (int i = 0; i < 3; ++i) {
    s.fields.push_back({ElementOf(l5::kRow, 5 + i), 11 + i, 48, kMask, 0, static_cast<int>(From::kPayments), 1});
    s.fields.push_back({ElementOf(l5::kRow, 8 + i), 11 + i, 66, kMask, kOtherColumn,
                        static_cast<int>(From::kPayments), 1});
  }
  for (int i = 0; i < 3; ++i) {
    s.fields.push_back({ElementOf(l5::kRow, 13 + i), 15 + i, 48, kMask, 0, static_cast<int>(From::kAdditions), 1});
    s.fields.push_back({ElementOf(l5::kRow, 16 + i), 15 + i, 66, kMask, kOtherColumn,
                        static_cast<int>(From::kAdditions), 1});
  }
  s.cells.push_back(AmountCell(l5::kRow, l5::kQuota, 5, 63));
  s.cells.push_back(AmountCell(l5::kRow, l5::kStateQuota, 10, 48));
  s.cells.push_back(AmountCell(l5::kRow, l5::kOtherQuota, 10, 66));
  s.cells.push_back(AmountCell(l5::kRow, l5::kStateAfterPayments, 14, 48));
  s.cells.push_back(AmountCell(l5::kRow, l5::kOtherAfterPayments, 14, 66));
  s.cells.push_back(AmountCell(l5::kRow, l5::kResult, 18, 48));
  s.cells.push_back(AmountCell(l5::kRow, l5::kOtherResult, 18, 66));
  if (d.M_REGTRIBU == "3" && d.M_TIPOTRAN == "3") {
    s.labels.push_back({13, 32, "Ded.       %"});
    s.labels.push_back({13, 36, Transform(d.M_NORETRAN, kPercentMask)});
    s.labels.push_back({14, 32, " \"    \"    %"});
  }
  if (joint && tr_exists) {
    const int percentages[] = {tr::kThisAdministrationPercentage, tr::Percentage(1), tr::Percentage(2),
                               tr::Percentage(3), tr::Percentage(4)};
    for (int i = 0; i < 5; ++i) {
      s.labels.push_back({21, 32 + 10 * i, Transform(Money(tr_row[percentages[i]] / 100), kPercentMask)});
    }
  }
  s.when = [joint](int when) { return when != kOtherColumn || joint; };
  s.recalculate = [&](int code) {
    const From from = code == 0 ? From::kQuota : static_cast<From>(code);
    l5::Recalculate(v, share, state_share, joint, from);
    return true;
  };
  if (!RunAndSaveNumericScreen(ctx, s, [&] { SaveScreen(ctx, "L5", v, true); })) return false;
  run.M_LIQARRAS = v[l5::kResult];
  return true;
}

// Whether the balance sheet of both years adds up; otherwise the message of
// the year that does not, and false.
bool BalanceSheetsAddUp(RunContext& ctx) {
  const Declaration& d = ctx.decl;
  const std::string_view message =
      bal::Difference(d.A_ACTI1, d.A_PASI1) != 0   ? kCurrentUnbalanced
      : bal::Difference(d.A_ACTI2, d.A_PASI2) != 0 ? kPreviousUnbalanced
                                                    : std::string_view();
  if (message.empty()) return true;
  SoundWarning(ctx);
  MessageAndWait(ctx, message);
  return false;
}

}  // namespace

bool F_LIQUI(RunContext& ctx, SettlementRun& run, std::string_view screen) {
  if (screen == "1") return GrossQuotaScreen(ctx, run);
  if (screen == "2") return ReductionsScreen(ctx, run);
  if (screen == "4") return DeductionsScreen(ctx, run);
  if (screen == "5") return PaymentsScreen(ctx, run);
  return false;
}

void F_LIQCONJU(RunContext& ctx) {
  Amounts<70> tr_row, l5_row;
  ReadNumericRow(Db(ctx), "TR", &tr_row);
  ReadNumericRow(Db(ctx), "L5", &l5_row);
  l6::Values stored;
  LoadNumericSection(Db(ctx), "L6", {{Values(stored)}});
  JointTable AGRUPO;
  for (int n = 1; n <= l6::kValues; ++n) AGRUPO[l6::StoredCell(n)] = stored[n];
  const AmountsView tr(tr_row), l5(l5_row);

  NumericScreen s;
  s.key = TextKey(ctx, 4);
  s.arrays = {{l6::kGrid, AGRUPO}};
  const auto cell = [&s](int n, int row, int col, std::string_view mask = kMask) {
    s.cells.push_back(AmountCell(l6::kGrid, n, row, col, mask));
  };
  const int columns[] = {14, 27, 40, 53, 66};
  for (int k = 0; k < 5; ++k) {
    cell(61 + k, 8, columns[k], kPercentMask);
    cell(k < 4 ? JointCell(k + 1, 1) : JointTotal(1), 9, columns[k]);
  }
  for (int k = 1; k <= 3; ++k) {
    for (int r = 2; r <= 4; ++r) {
      s.fields.push_back({ElementOf(l6::kGrid, JointCell(k, r)), 8 + r, columns[k - 1], kMask, 0, 1, 0});
    }
    for (int r = 9; r <= 11; ++r) {
      s.fields.push_back({ElementOf(l6::kGrid, JointCell(k, r)), 5 + r, columns[k - 1], kMask, 0, 1, 1});
    }
    cell(JointCell(k, 7), 13, columns[k - 1]);
    cell(JointCell(k, 12), 17, columns[k - 1]);
  }
  // The fourth territory (the rest) and the totals, rows 10-17.
  const int grid_rows[] = {2, 3, 4, 7, 9, 10, 11, 12};
  for (int i = 0; i < 8; ++i) {
    cell(JointCell(4, grid_rows[i]), 10 + i, columns[3]);
    cell(JointTotal(grid_rows[i]), 10 + i, columns[4]);
  }
  s.recalculate = [&](int) {
    l6::Recalculate(AGRUPO, tr, l5);
    return true;
  };
  RunAndSaveNumericScreen(ctx, s, [&] {
    const l6::Values out = l6::StoredValues(AGRUPO);
    WriteNumericSection(Db(ctx), "L6", {{Values(out)}});
    FlushIfWanted(Db(ctx));
  });
}

bool F_SOCLIQUI(RunContext& ctx) {
  if (!BalanceSheetsAddUp(ctx)) return true;
  SetDeclarationState(Db(ctx), kEstado, "  ");
  FlushIfWanted(Db(ctx));
  Declaration& d = ctx.decl;
  if (d.M_REGTRIBU == "3") {
    d.M_BASETRAN = TransparencyBase(d, StoredTaxBase(ctx));
    DeletedRowsVisible visible(ctx.db);
    PositionAfterBlocks(ctx, "TF", 1);
    if (!F_ENTRA(ctx, "T1", "NO", /*always_save=*/true)) return true;
  }
  if (d.M_REGTRIBU == "4" && !F_SOCCOOPE(ctx)) return true;
  SettlementRun run;
  run.M_LIQARRAS = StoredTaxBase(ctx);
  for (const char* screen : {"1", "2", "4", "5"}) {
    if (!F_LIQUI(ctx, run, screen)) return true;
  }
  if (d.M_REGCONJU == "+") F_LIQCONJU(ctx);
  return true;
}

}  // namespace talvera
