// Filing pages 12 and 13 (corrections to the result and tax base), 14
// (settlement) and 19 (levelling reserve and the distribution of the
// result).
#include "model/adjustments.h"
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
    if (l.increase) page.push_back(A(V(code, adj::Increase(l.line))));
    if (l.decrease) page.push_back(A(V(code, adj::Decrease(l.line))));
    Add(page, ZeroAmounts(l.zeros_after));
  }
}

constexpr bool kNo = false;

double ValueOf(const CompanySnapshot& s, std::string_view code, int n) {
  return s.Value({code, 1, n});
}

}  // namespace

FilingPage IMPSO12(const FilingOptions&, int) {
  const Figure result = Figure::Element(pe::kDistribution2016, pe::kResult);
  FilingPage page = Fields({
      A(result),                                                  // 1
      A(V("A1", 2)), A(V("A1", 22)),                              // 2, 3
      A(result + V("A1", 2) - V("A1", 22)),                       // 4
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
  const auto cooperative = Regime('4');
  const auto transparent = Regime('3');
  const Condition not_cooperative = [](const CompanySnapshot& s) { return s.declaration.M_REGTRIBU != "4"; };
  FilingPage page = Fields({A(V("A3", 16)), A(V("A3", 36))});  // 1, 2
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
      A(When(cooperative, V("L1", l1::kCooperativeBase))),               // 55
      A(When(cooperative, V("L1", l1::kExtraCooperativeBase))),          // 56
      A(When(transparent, V("L1", l1::kResidentMembersBase))),           // 57
      A(When(transparent, V("L1", l1::kNonResidentMembersBase))),        // 58
      A(When(transparent, V("L1", l1::kBaseAtOnePercent))),              // 59
      ZeroAmounts(3),                                                    // 60-62
      A(When(not_cooperative, a6::Value(a6::kLossWithoutLimit))),        // 63
      A(When(cooperative, a6::Value(a6::kLossWithoutLimit))),            // 64
      ZeroAmounts(2),                                                    // 65, 66
      N(4, Snap([](const CompanySnapshot& s) {                           // position 1135
          if (s.declaration.M_REGTRIBU == "3" && s.declaration.M_TIPOTRAN == "4") return 0.0;
          return ValueOf(s, "L1", l1::kRate) * 100;
        })),
  }));
  for (const int n : {8, 14, 15, 16, 17, 12, 18, 19, 20}) page.push_back(A(When(cooperative, V("L1", n))));  // 1139
  return page;
}

FilingPage IMPSO14(const FilingOptions&, int) {
  // The share of the members not resident in Spain of a transparent entity
  // of type 3, 1 for everyone else.
  const auto times_k = [](int n) {
    return Snap([n](const CompanySnapshot& s) {
      const Declaration& d = s.declaration;
      const double k = d.M_REGTRIBU == "3" && d.M_TIPOTRAN == "3" ? Money(d.M_NORETRAN / 100) : 1.0;
      return Money(ValueOf(s, "L5", n) * k);
    });
  };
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
  const auto pos = [](Figure f) { return A(Figure::Positive(std::move(f))); };
  const Figure s1 = Figure::SumOfPositives(pe::kDistribution2016, {1, 3});
  const Figure s2 = Figure::SumOfPositives(pe::kDistribution2016, {4, 11});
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
      pos(dist1(1)), pos(dist1(2)), pos(dist1(3)),                         // 29-31
      A(s1),                                                               // 32
      A(Figure::SumOfPositives(pe::kDistribution2016, {4, 6})),            // 33
      pos(dist1(4)), pos(dist1(5)), pos(dist1(6)),                         // 34-36
      pos(dist1(7)), pos(dist1(8)),                                        // 37, 38
      ZeroAmounts(1),                                                      // 39
      pos(dist1(9)), pos(dist1(10)),                                       // 40, 41
      ZeroAmounts(1),                                                      // 42
      pos(s1 - s2),                                                        // 43
      pos(dist1(11)),                                                      // 44
      A(s1),                                                               // 45
      ZeroAmounts(54),                                                     // 46-99
      Spaces(66), Spaces(26),
  });
  return page;
}

}  // namespace talvera
