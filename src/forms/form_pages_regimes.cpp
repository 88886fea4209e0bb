// The compensations and percentage deductions (page 15), the group data
// (page 21) and the Canary Islands reserve and cooperatives (page 22) as
// form pages.
#include <string>

#include "forms/form_pages.h"
#include "model/deductions.h"
#include "model/form_boxes.h"
#include "output/page_blocks.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
#include "shell/print_session.h"

namespace talvera {

using namespace form;

namespace {

// Line of a block: the three amounts from element `at` at three columns.
std::vector<FormLine> TripleAt(const AmountList& block, size_t at, int c1, int c2, int c3) {
  return {Line(c1, BlockAmount(block, at)), Beside(c2, BlockAmount(block, at + 1)),
          Beside(c3, BlockAmount(block, at + 2))};
}

// Line of a block: d, a, r (elements 3k, 3k+1, 3k+2) at three columns.
std::vector<FormLine> Triple(const AmountList& block, size_t k, int c1, int c2, int c3) {
  return TripleAt(block, 3 * k, c1, c2, c3);
}

Figure V(std::string_view code, int n) { return Figure::Element({code, 1}, n); }

// A rate of a percentage deduction as "99.99" at column 32, only when it
// is positive.
FormLine Rate(std::string_view code, int n) {
  return TextLine(32, [code, n](const CompanySnapshot& s) {
    const double rate = s.Value({code, 1, n});
    return rate > 0 ? Transform(rate, "99.99") : std::string();
  });
}

// A group of percentage deductions: per item its rate, then d, a, r at
// 38, 52, 66; then the totals of d, a, r.
std::vector<FormLine> RateGroup(std::string_view code, const std::vector<int>& items, int rate_offset,
                                int deduction_offset, int limit) {
  const AmountList block = RateBlock(code, items, deduction_offset, limit);
  std::vector<FormLine> lines = {Caption()};
  for (size_t k = 0; k < items.size(); ++k) {
    lines.push_back(Rate(code, items[k] + rate_offset));
    lines.push_back(Beside(38, BlockAmount(block, 3 * k)));
    lines.push_back(Beside(52, BlockAmount(block, 3 * k + 1)));
    lines.push_back(Beside(66, BlockAmount(block, 3 * k + 2)));
  }
  const size_t t = 3 * items.size() + 1;  // after the sum of the bases
  lines.push_back(Line(38, BlockAmount(block, t)));
  lines.push_back(Beside(52, BlockAmount(block, t + 1)));
  lines.push_back(Beside(66, BlockAmount(block, t + 2)));
  return lines;
}

std::vector<int> Items(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// The loss items first..last of a loss block at 40, 53, 66.
std::vector<FormLine> LossItems(const AmountList& block, size_t first, size_t last) {
  std::vector<FormLine> lines;
  for (size_t k = first; k <= last; ++k) {
    const std::vector<FormLine> t = Triple(block, k - 1, 40, 53, 66);
    lines.insert(lines.end(), t.begin(), t.end());
  }
  return lines;
}

}  // namespace

FormPage CompensationsLines() {
  const AmountList losses = LossCompensationBlock();
  const AmountList single = SingleItemBlock();
  const AmountList last = LastPercentageBlock();
  // The losses of earlier periods: passed over when "D5" is absent or the
  // declarant is a cooperative (its "D5" holds negative quotas, page 22).
  const auto with_losses = [](const CompanySnapshot& s) {
    return s.Present("D5") && s.declaration.M_REGTRIBU != "4";
  };
  return Lines({
      Caption(), Caption(),
      Section(with_losses, {LossItems(losses, 1, 17), Break(), LossItems(losses, 18, 20),
                            Triple(losses, 20, 40, 53, 66)}),
      RateGroup("D7", Items(1, 7), 22, 11, d7::kGroupAApplied), Break(),
      RateGroup("D7", {41, 42}, 10, 5, d7::kGroupBApplied), Caption(), Triple(single, 0, 38, 52, 66),
      Break(),
      RateGroup("D8", Items(1, 10), 26, 14, d8::kAppliedLines1To10), Break(),
      RateGroup("D8", {11, 12}, 26, 14, d8::kAppliedLines11To12), Caption(), Triple(last, 0, 38, 52, 66),
      Triple(last, 1, 38, 52, 66), Triple(last, 2, 38, 52, 66), Break(),
  });
}

FormPage GroupLines() {
  // Pieces 1-4 with 6-9 beside them, piece 5, the two amounts, the number
  // of companies, pieces 10-14.
  std::vector<FormLine> pieces;
  for (int p = 1; p <= 4; ++p) {
    FormLine first = TextLine(47, GroupPiece(p));
    first.from = 1;
    first.length = 46;
    FormLine beside = TextBeside(64, GroupPiece(p + 5));
    beside.from = 61;
    beside.length = 2;
    pieces.push_back(first);
    pieces.push_back(beside);
  }
  std::vector<FormLine> rest = {TextLine(47, GroupPiece(5)), Line(64, GroupAmount(1)),
                                Line(64, GroupAmount(2)),
                                TextLine(60, [](const CompanySnapshot& s) {
                                  const double n = GroupCount().Evaluate(s);
                                  return n == 0 ? std::string() : Str(n, 3);
                                })};
  for (int p = 10; p <= 14; ++p) rest.push_back(TextLine(47, GroupPiece(p)));
  return Lines({
      Caption(),
      Section(WithGroup, {Caption(), pieces, rest, Caption(), Caption(), Caption(), Caption(), Caption()}),
      Break(),
  });
}

FormPage CanaryAndCooperativeLines() {
  std::vector<FormLine> reserve = {Caption()};
  for (int i = 15; i <= 19; ++i) {
    reserve.push_back(Line(27, V("D6", i)));
    reserve.push_back(Beside(40, V("D6", i + 5)));
    reserve.push_back(Beside(53, V("D6", i + 10)));
    if (i > 15) reserve.push_back(Beside(66, V("D6", i) - V("D6", i + 5) - V("D6", i + 10)));
  }
  reserve.push_back(Line(66, V("D6", 30)));
  reserve.push_back(Line(66, V("D6", 31)));
  reserve.push_back(Caption());
  reserve.push_back(Caption());
  reserve.push_back(Break());
  const auto co = [](int n) { return box::WhenRegime('4', V("CO", n)); };
  std::vector<FormLine> cooperative = {Caption()};
  for (int i = 1; i <= 3; ++i) {
    cooperative.push_back(Line(53, co(i)));
    cooperative.push_back(Beside(66, co(i + 4)));
  }
  for (int n : {28, 29, 8}) cooperative.push_back(Line(66, co(n)));
  for (int i = 9; i <= 14; ++i) {
    cooperative.push_back(Line(53, co(i)));
    if (i != 13) cooperative.push_back(Beside(66, co(i + 6)));
  }
  cooperative.push_back(Line(66, co(21)));
  cooperative.push_back(Line(66, co(22)));
  const AmountList quotas = CooperativeLossBlock();
  return Lines({
      // the reserve and its break: its captions passed over without "D6"
      // (no rows kept), the cooperatives then follow the title
      Caption(), Section([](const CompanySnapshot& s) { return s.Present("D6"); }, {reserve}, false),
      cooperative, Break(),
      Caption(), LossItems(quotas, 1, 17), Triple(quotas, 17, 40, 53, 66), Break(),
  });
}

FormPage DeductionsLines() {
  const auto d3 = [](int j) {
    return std::vector<FormLine>{Line(40, V("D3", j)), Beside(53, V("D3", d3::Applied(j))),
                                 Beside(66, V("D3", j) - V("D3", d3::Applied(j)))};
  };
  std::vector<FormLine> third;
  for (int j = 14; j <= 27; ++j) {
    const std::vector<FormLine> l = d3(j);
    third.insert(third.end(), l.begin(), l.end());
  }
  const Figure all = Figure::Sum({"D3", 1}, {14, 27}), applied = Figure::Sum({"D3", 1}, {44, 57});
  third.push_back(Line(40, all));
  third.push_back(Beside(53, applied));
  third.push_back(Beside(66, all - applied));
  // The first family: item 2 shows d and a only.
  const AmountList first = FirstFamilyBlock();
  std::vector<FormLine> family = {Caption(), Line(40, BlockAmount(first, 0)),
                                  Beside(53, BlockAmount(first, 1))};
  for (size_t k = 0; k < 7; ++k) {  // items 3-8, then the totals
    family.push_back(Line(40, BlockAmount(first, 2 + 3 * k)));
    family.push_back(Beside(53, BlockAmount(first, 3 + 3 * k)));
    family.push_back(Beside(66, BlockAmount(first, 4 + 3 * k)));
  }
  // The investment deductions: items 1-6, item 7, items 8-22, the totals.
  const AmountList investment = InvestmentDeductionsBlock();
  std::vector<FormLine> entered = {Caption()}, group = {Caption()};
  for (size_t i = 1; i <= 6; ++i) {
    const std::vector<FormLine> t = Triple(investment, i - 1, 40, 53, 66);
    entered.insert(entered.end(), t.begin(), t.end());
  }
  const std::vector<FormLine> seventh = TripleAt(investment, 80, 40, 53, 66);  // amounts 81-83
  entered.insert(entered.end(), seventh.begin(), seventh.end());
  for (size_t i = 8; i <= 22; ++i) {
    // amounts 33-71 for items 8-20, three zeros, then items 21 and 22
    const size_t at = 32 + 3 * (i - 8) + (i >= 21 ? 3 : 0);
    const std::vector<FormLine> t = TripleAt(investment, at, 40, 53, 66);
    group.insert(group.end(), t.begin(), t.end());
  }
  const std::vector<FormLine> totals = TripleAt(investment, 83, 40, 53, 66);  // amounts 84-86
  group.insert(group.end(), totals.begin(), totals.end());
  return Lines({Caption(), Caption(), third, Break(), family, Break(), entered, Break(), group, Break()});
}

bool VISSO16(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "16");
  return DrawFormLines(ps, DeductionsLines(), s);
}

bool VISSO15(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "15");
  return DrawFormLines(ps, CompensationsLines(), s);
}

bool VISSO21(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "21");
  return DrawFormLines(ps, GroupLines(), s);
}

bool VISSO22(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "22");
  return DrawFormLines(ps, CanaryAndCooperativeLines(), s);
}

}  // namespace talvera
