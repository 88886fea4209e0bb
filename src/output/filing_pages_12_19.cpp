// Filing pages 12 and 13 (corrections to the result and tax base), 14
// (settlement) and 19 (levelling reserve and the distribution of the
// result).
#include "model/adjustments.h"
#include "model/form_boxes.h"
#include "model/profit_loss.h"
#include "model/settlement.h"
#include "output/filing_pages.h"
#include "output/filing_vocabulary.h"

namespace talvera {

using namespace filing;

namespace {

void Add(FilingPage& page, std::vector<FilingField> fields) {
  page.insert(page.end(), fields.begin(), fields.end());
}

// The lines of a correction section: pair r (increase and decrease), the
// increase or the decrease alone, and zero amounts after given lines.
struct CorrectionLine {
  int line;
  bool increase = true, decrease = true;
  int zeros_after = 0;
};

void AddCorrections(FilingPage& page, std::string_view code, std::initializer_list<CorrectionLine> lines) {
  for (const CorrectionLine& l : lines) {
    if (l.increase) page.push_back(A(box::Increase(code, l.line)));
    if (l.decrease) page.push_back(A(box::Decrease(code, l.line)));
    Add(page, ZeroAmounts(l.zeros_after));
  }
}

constexpr bool kNo = false;

}  // namespace

FilingPage IMPSO12(const FilingOptions&, int) {
  FilingPage page = Fields({
      A(box::AccountingResult()),                                 // 1
      A(box::Increase("A1", 2)), A(box::Decrease("A1", 2)),       // 2, 3
      A(box::ResultAfterFirstCorrection()),                       // 4
      ZeroAmounts(2),                                             // 5, 6
  });
  AddCorrections(page, "A1", {{3}, {4}, {5, true, true, 2}, {6}, {7}, {8, true, true, 1}, {9}, {10},
                              {11}, {12}, {13}, {14}});       // 7-33
  AddCorrections(page, "A2", {{2, true, true, 4}, {3, true, true, 6}, {4}, {5}, {6}, {7},
                              {8, kNo, true}, {9, true, kNo}, {10}, {11, true, kNo}, {12},
                              {13, true, kNo, 2}, {14, true, true, 1}, {15}});  // 34-70
  AddCorrections(page, "A3", {{2}, {3}, {4}, {5}, {6}, {7, kNo, true, 2}, {8}, {9, true, kNo}, {10},
                              {11}, {12}, {13}, {14, true, true, 4}, {15}});   // 71-102
  Add(page, Fields({A(a6::Value(a6::kSecondIncrease)), A(a6::Value(a6::kLimitedDecreaseApplied)),
                    ZeroAmounts(2)}));                      // 103-106
  return page;
}

FilingPage IMPSO13(const FilingOptions&, int) {
  const auto coop = [](Figure f) { return A(box::WhenRegime('4', std::move(f))); };
  const auto transp = [](Figure f) { return A(box::WhenRegime('3', std::move(f))); };
  FilingPage page = Fields({A(box::Increase("A3", 16)), A(box::Decrease("A3", 16))});  // 1, 2
  AddCorrections(page, "A4", {{2}, {3}, {4}, {5}, {6}, {7}, {8, kNo, true, 2}, {9}, {10}});
  Add(page, Fields({A(a6::Value(a6::kCooperativeReductionApplied)), A(a6::Value(a6::kFreeIncrease)),
                    A(a6::Value(a6::kFreeDecrease))}));
  AddCorrections(page, "A4", {{11}, {12}, {13}, {14}, {15, true, true, 4}, {16}});  // -40
  Add(page, Fields({
      A(Snap(adj::TotalOfIncreases)),                                         // 41
      A(Snap(adj::TotalOfDecreases)),                                         // 42
      ZeroAmounts(5),                                                    // 43-47
      A(a6::BaseBeforeReductions()),                                     // 48
      A(a6::CapitalisationReserveApplied()),                             // 49
      A(a6::Value(a6::kLossCompensated)),                                // 50
      A(a6::BaseBeforeLevelling()),                                      // 51
      A(a6::LevellingAdditionsApplied()),                                // 52
      A(a6::LevellingReductionsApplied()),                               // 53
      A(a6::Value(a6::kBase)),                                           // 54
      coop(box::Settlement("L1", l1::kCooperativeBase)),                 // 55
      coop(box::Settlement("L1", l1::kExtraCooperativeBase)),            // 56
      transp(box::Settlement("L1", l1::kResidentMembersBase)),           // 57
      transp(box::Settlement("L1", l1::kNonResidentMembersBase)),        // 58
      transp(box::Settlement("L1", l1::kBaseAtOnePercent)),              // 59
      ZeroAmounts(3),                                                    // 60-62
      A(box::UnlessRegime('4', a6::Value(a6::kLossWithoutLimit))),       // 63
      coop(a6::Value(a6::kLossWithoutLimit)),                            // 64
      ZeroAmounts(2),                                                    // 65, 66
      N(4, Figure::Times(box::TaxRate(), 100)),                          // position 1135
  }));
  for (const int n : {8, 14, 15, 16, 17, 12, 18, 19, 20}) page.push_back(coop(V("L1", n)));  // 1139
  return page;
}

FilingPage IMPSO14(const FilingOptions&, int) {
  const auto times_k = [](int n) { return box::NonResidentShareOf(n); };
  FilingPage page = Fields({A(V("L1", 20)), A(V("L1", 21))});
  for (int n = 23; n <= 37; ++n) page.push_back(A(V("L2", n)));  // 3-17
  Add(page, Fields({A(V("L4", 1)), A(V("L4", 2)), A(V("L4", 15)), A(V("L4", 13)), A(V("L4", 17)),
                    ZeroAmounts(1), A(V("L4", 14)), A(V("L4", 18)), A(V("L4", 9)), A(V("L4", 16)),
                    ZeroAmounts(2), A(V("L4", 25)),                                           // 18-30
                    A(times_k(2)), A(times_k(21)), A(times_k(28)),                             // 31-33
                    A(V("L5", 3)), A(V("L5", 4)),                                              // 34, 35
                    A(V("L5", 5)), A(V("L5", 8)), A(V("L5", 6)), A(V("L5", 9)), A(V("L5", 7)),
                    A(V("L5", 10)),                                                            // 36-41
                    A(V("L5", 11)), A(V("L5", 12)), A(V("L5", 13)), A(V("L5", 16)),            // 42-45
                    ZeroAmounts(2),                                                            // 46, 47
                    A(V("L5", 14)), A(V("L5", 17)), A(V("L5", 15)), A(V("L5", 18)),            // 48-51
                    ZeroAmounts(6),                                                            // 52-57
                    A(V("L5", l5::kResult)), A(V("L5", l5::kOtherResult)),                     // 58, 59
                    ZeroAmounts(6)}));                                                         // 60-65
  return page;
}

FilingPage IMPSO19(const FilingOptions&, int) {
  const Condition with_a6 = [](const CompanySnapshot& s) { return s.Present("A6"); };
  const auto a6v = [&with_a6](Figure f) { return A(When(with_a6, std::move(f))); };
  const auto dist1 = [](int n) { return Figure::Element(pe::kDistribution2016, n); };
  const auto dist2 = [](int n) { return Figure::Element(pe::kDistribution2015, n); };
  const auto pos = [](int n) { return A(box::DistributionShown(n)); };
  const Figure s1 = box::DistributionBase();
  const Figure a7 = a6::Value(a6::kLevellingAddition), a9 = a6::Value(a6::kLevellingAdditionApplied);
  const Figure a31 = a6::Value(a6::kLevellingAdditionPending);
  const Figure a33 = a6::Value(a6::kLevellingAdditionPendingApplied);
  FilingPage page = Fields({
      a6v(a7), a6v(a9), a6v(Figure::Positive(a7 - a9)),                   // 1-3
      ZeroAmounts(3),                                                      // 4-6
      a6v(a31), a6v(a33), a6v(Figure::Positive(a31 - a33)),               // 7-9
      a6v(a7 + a31), a6v(a9 + a33),                                        // 10, 11
      a6v(Figure::SumOf({Figure::Positive(a7 - a9), Figure::Positive(a31 - a33)})),  // 12
      a6v(dist2(5)), a6v(dist2(5)),                                        // 13, 14
      ZeroAmounts(6),                                                      // 15-20
      a6v(dist1(5)), a6v(dist1(5)),                                        // 21, 22
      ZeroAmounts(2),                                                      // 23, 24
      a6v(dist2(5) + dist1(5)), a6v(dist2(5) + dist1(5)),                  // 25, 26
      ZeroAmounts(2),                                                      // 27, 28
      pos(1), pos(2), pos(3),                                              // 29-31
      A(s1),                                                               // 32
      A(box::DistributionToReserves()),                                    // 33
      pos(4), pos(5), pos(6),                                              // 34-36
      pos(7), pos(8),                                                      // 37, 38
      ZeroAmounts(1),                                                      // 39
      pos(9), pos(10),                                                     // 40, 41
      ZeroAmounts(1),                                                      // 42
      A(box::DistributionRemainder()),                                     // 43
      pos(11),                                                             // 44
      A(s1),                                                               // 45
      ZeroAmounts(54),                                                     // 46-99
      Spaces(66), Spaces(26),
  });
  return page;
}

}  // namespace talvera
