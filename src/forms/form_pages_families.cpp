// The second family of deductions (page 17 and the start of page 18), the
// third and fourth families (page 18) and the capitalisation reserve (page
// 2B) as one form page: deduction, applied and left at 40, 53 and 66, the
// amounts before the 20 % reduction at 27.
#include <vector>

#include "forms/form_pages.h"
#include "model/form_boxes.h"
#include "output/page_blocks.h"
#include "shell/print_session.h"

namespace talvera {

using namespace form;

namespace {

constexpr int kDeduction = 40, kApplied = 53, kLeft = 66, kBefore = 27;

// d, a, r of a block from element `at`.
std::vector<FormLine> Triple(const AmountList& block, size_t at) {
  return {Line(kDeduction, BlockAmount(block, at)), Beside(kApplied, BlockAmount(block, at + 1)),
          Beside(kLeft, BlockAmount(block, at + 2))};
}

std::vector<FormLine> Triple(Figure d, Figure a, Figure r) {
  return {Line(kDeduction, std::move(d)), Beside(kApplied, std::move(a)), Beside(kLeft, std::move(r))};
}

// The items of the second family from..to of "D1" (9-32) or "D2" (1-51):
// item "D1" 9 is elements 0-1 (d and a), "D1" i from element 2 + 3 (i − 10),
// "D2" j from element 71 + 3 (j − 1).
std::vector<FormLine> SecondFamily(const AmountList& block, bool d1, int from, int to) {
  std::vector<FormLine> lines;
  for (int i = from; i <= to; ++i) {
    if (d1 && i == 9) {
      lines.push_back(Line(kDeduction, BlockAmount(block, 0)));
      lines.push_back(Beside(kApplied, BlockAmount(block, 1)));
      continue;
    }
    const size_t at = d1 ? static_cast<size_t>(2 + 3 * (i - 10)) : static_cast<size_t>(71 + 3 * (i - 1));
    const std::vector<FormLine> t = Triple(block, at);
    lines.insert(lines.end(), t.begin(), t.end());
  }
  return lines;
}

}  // namespace

FormPage FamiliesLines() {
  const AmountList second = SecondFamilyBlock();
  const AmountList third = ThirdFamilyBlock();
  std::vector<FormLine> reduced;
  for (size_t k = 0; k <= 8; ++k) {  // items 63-70, then the totals
    reduced.push_back(Line(kBefore, BlockAmount(third, 4 * k)));
    reduced.push_back(Beside(kDeduction, BlockAmount(third, 4 * k + 1)));
    reduced.push_back(Beside(kApplied, BlockAmount(third, 4 * k + 2)));
    reduced.push_back(Beside(kLeft, BlockAmount(third, 4 * k + 3)));
  }
  std::vector<FormLine> reinvestment = {Line(kDeduction, box::FourthFamily(1)),
                                        Beside(kApplied, box::FourthFamilyApplied(1))};
  for (int j = 2; j <= 12; ++j) {
    const std::vector<FormLine> t =
        Triple(box::FourthFamily(j), box::FourthFamilyApplied(j), box::FourthFamilyLeft(j));
    reinvestment.insert(reinvestment.end(), t.begin(), t.end());
  }
  const std::vector<FormLine> reinvestment_total = Triple(
      box::FourthFamilyTotal(), box::FourthFamilyAppliedTotal(), box::FourthFamilyLeftTotal());
  reinvestment.insert(reinvestment.end(), reinvestment_total.begin(), reinvestment_total.end());
  reinvestment.push_back(Line(kDeduction, box::FourthFamilyFurther()));
  std::vector<FormLine> reserve;
  for (const bool earlier : {false, true}) {
    const std::vector<FormLine> t = Triple(box::CapitalisationClaimed(earlier),
                                           box::CapitalisationApplied(earlier), box::CapitalisationLeft(earlier));
    reserve.insert(reserve.end(), t.begin(), t.end());
  }
  const std::vector<FormLine> reserve_total = Triple(
      box::CapitalisationClaimedTotal(), box::CapitalisationAppliedTotal(), box::CapitalisationLeftTotal());
  reserve.insert(reserve.end(), reserve_total.begin(), reserve_total.end());
  reserve.push_back(Line(kLeft, box::ReservesAllocated()));
  return Lines({
      // the second family: "D1" by year of origin, then by class, "D2" by line
      Caption(), Caption(), SecondFamily(second, true, 9, 24), Break(),
      Caption(), SecondFamily(second, true, 25, 32), Break(),
      Caption(), SecondFamily(second, false, 1, 18), Break(),
      Caption(), SecondFamily(second, false, 19, 36), Break(),
      Caption(), SecondFamily(second, false, 37, 51), Break(),
      // its totals: "D2" lines 12-50, the whole application
      Caption(), Triple(second, 224), Triple(second, 227), Break(),
      // the third family, the fourth, the capitalisation reserve
      Caption(), Caption(), reduced, Break(),
      Caption(), reinvestment, Break(),
      Caption(), reserve, Break(),
  });
}

bool VISSO17(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "17");
  return DrawFormLines(ps, FamiliesLines(), s);
}

}  // namespace talvera
