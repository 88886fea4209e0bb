// The corrections to the result and the tax base (pages 12 and 13) and the
// settlement (page 14) as form pages: increases and State amounts at 53,
// decreases, single amounts and other administrations at 66.
#include <string>

#include "forms/form_pages.h"
#include "model/adjustments.h"
#include "model/form_boxes.h"
#include "model/settlement.h"
#include "platform/text_forms.h"
#include "shell/print_session.h"

namespace talvera {

using namespace form;

namespace {

constexpr int kLeft = 53, kRight = 66;

// Line n of a correction section: its increase and its decrease, or one of
// them alone.
enum class Side { kBoth, kIncrease, kDecrease };
std::vector<FormLine> Correction(std::string_view code, int line, Side side = Side::kBoth) {
  switch (side) {
    case Side::kIncrease:
      return {Line(kLeft, box::Increase(code, line))};
    case Side::kDecrease:
      return {Line(kRight, box::Decrease(code, line))};
    case Side::kBoth:
      break;
  }
  return {Line(kLeft, box::Increase(code, line)), Beside(kRight, box::Decrease(code, line))};
}

// The lines from..to of a correction section; `one_sided` names the lines
// with a single amount.
std::vector<FormLine> Corrections(std::string_view code, int from, int to,
                                  std::initializer_list<std::pair<int, Side>> one_sided = {}) {
  std::vector<FormLine> lines;
  for (int n = from; n <= to; ++n) {
    Side side = Side::kBoth;
    for (const auto& [line, s] : one_sided) {
      if (line == n) side = s;
    }
    const std::vector<FormLine> l = Correction(code, n, side);
    lines.insert(lines.end(), l.begin(), l.end());
  }
  return lines;
}

std::vector<FormLine> Pair(Figure left, Figure right) {
  return {Line(kLeft, std::move(left)), Beside(kRight, std::move(right))};
}

Figure L(std::string_view code, int n) { return box::Settlement(code, n); }

}  // namespace

FormPage TaxBaseLines() {
  const Figure coop_base = box::WhenRegime('4', L("L1", l1::kCooperativeBase));
  return Lines({
      // page 12: the result and the first corrections ("A1")
      Caption(), Caption(), ZeroShownLine(kRight, box::AccountingResult()),
      Correction("A1", 2), ZeroShownLine(kRight, box::ResultAfterFirstCorrection()), Caption(),
      Corrections("A1", 3, 14), Break(),
      // "A2"
      Caption(),
      Corrections("A2", 2, 15, {{8, Side::kDecrease}, {9, Side::kIncrease}, {11, Side::kIncrease},
                                {13, Side::kIncrease}}),
      Break(),
      // "A3", the decrease limited to the positive base
      Caption(), Corrections("A3", 2, 16, {{7, Side::kDecrease}, {9, Side::kIncrease}}),
      Pair(a6::Value(a6::kSecondIncrease), a6::Value(a6::kLimitedDecreaseApplied)), Break(),
      // page 13: "A4", the base screen's own corrections, the totals
      Caption(), Corrections("A4", 2, 10, {{8, Side::kDecrease}}),
      Line(kRight, a6::Value(a6::kCooperativeReductionApplied)),
      Pair(a6::Value(a6::kFreeIncrease), a6::Value(a6::kFreeDecrease)), Corrections("A4", 11, 16),
      Pair(SnapshotFigure(adj::TotalOfIncreases), SnapshotFigure(adj::TotalOfDecreases)), Break(),
      // the tax base
      Caption(), ZeroShownLine(kRight, a6::BaseBeforeReductions()),
      Line(kRight, a6::CapitalisationReserveApplied()), Line(kRight, a6::Value(a6::kLossCompensated)),
      Line(kRight, a6::BaseBeforeLevelling()), Line(kRight, a6::LevellingAdditionsApplied()),
      Line(kRight, a6::LevellingReductionsApplied()), ZeroShownLine(kRight, a6::Value(a6::kBase)),
      Line(kRight, coop_base),
      Line(kRight, box::WhenRegime('4', L("L1", l1::kExtraCooperativeBase))),
      Line(kRight, box::WhenRegime('3', L("L1", l1::kResidentMembersBase))),
      Line(kRight, box::WhenRegime('3', L("L1", l1::kNonResidentMembersBase))),
      Line(kRight, box::WhenRegime('3', L("L1", l1::kBaseAtOnePercent))),
      Line(kRight, box::UnlessRegime('4', a6::Value(a6::kLossWithoutLimit))),
      Line(kRight, box::WhenRegime('4', a6::Value(a6::kLossWithoutLimit))),
      Line(kRight, box::TaxRate()), Break(),
  });
}

FormPage SettlementLines() {
  const auto right = [](std::string_view code, int n) { return Line(kRight, L(code, n)); };
  const auto state_and_other = [](int state, int other) { return Pair(L("L5", state), L("L5", other)); };
  std::vector<FormLine> reductions;
  for (int n = 23; n <= 36; ++n) reductions.push_back(right("L2", n));
  // The joint-taxation percentages, stored times 100, as "999.99".
  std::vector<FormLine> percentages = {Caption()};
  for (int i = 0; i < 5; ++i) {
    percentages.push_back(TextBeside(29 + 10 * i, [i](const CompanySnapshot& s) {
      if (!s.Present("TR")) return std::string();
      return Transform(s.Value({"TR", 1, 9 + i}) / 100, "999.99");
    }));
  }
  return Lines({
      Caption(), Caption(), right("L1", 20), right("L1", 21), Caption(), reductions, Break(),
      right("L2", 37), right("L4", 1), right("L4", 2), right("L4", 15), right("L4", 13),
      right("L4", 17), right("L4", 14), right("L4", 18), right("L4", 9), right("L4", 16),
      right("L4", 25), Caption(), Break(),
      Caption(), Line(kLeft, box::NonResidentShareOf(2)), Line(kLeft, box::NonResidentShareOf(21)),
      Line(kLeft, box::NonResidentShareOf(28)), state_and_other(3, 4), state_and_other(5, 8),
      state_and_other(6, 9), state_and_other(7, 10), state_and_other(11, 12),
      state_and_other(13, 16), state_and_other(14, 17), state_and_other(15, 18),
      state_and_other(l5::kResult, l5::kOtherResult), Caption(), Caption(), percentages, Break(),
  });
}

bool VISSO12(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "12");
  return DrawFormLines(ps, TaxBaseLines(), s);
}

bool VISSO14(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "14");
  return DrawFormLines(ps, SettlementLines(), s);
}

}  // namespace talvera
