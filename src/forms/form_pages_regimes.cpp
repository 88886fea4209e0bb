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

// Line of a block: d, a, r (elements 3k, 3k+1, 3k+2) at three columns.
std::vector<FormLine> Triple(const AmountList& block, size_t k, int c1, int c2, int c3) {
  return {Line(c1, BlockAmount(block, 3 * k)), Beside(c2, BlockAmount(block, 3 * k + 1)),
          Beside(c3, BlockAmount(block, 3 * k + 2))};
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
