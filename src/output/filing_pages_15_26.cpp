// Filing pages 15, 16, 6B, 17, 18 and 2B (compensations and deductions),
// 21 (group), 22 (cooperatives), 23 (restructurings), 24 (attribution to
// the members of a transparent entity) and 26 (joint taxation).
#include <algorithm>
#include <string>
#include <vector>

#include "model/adjustments.h"
#include "model/deductions.h"
#include "model/form_boxes.h"
#include "model/profit_loss.h"
#include "model/special_regimes.h"
#include "model/text_rows.h"
#include "output/filing_pages.h"
#include "output/filing_vocabulary.h"
#include "output/page_lists.h"

namespace talvera {

using namespace filing;

namespace {

void Add(FilingPage& page, const std::vector<FilingField>& fields) {
  page.insert(page.end(), fields.begin(), fields.end());
}

// A block of percentage deductions: items i of `items`, each written as
// A base, N4 rate × 100, A d, A a, A r (A 0 instead of r when `no_rest`),
// applied against a remaining limit; then the totals of the bases, d, a
// (and r), and N7 the total percentage × 10,000.
void AddRateBlock(FilingPage& page, std::string_view code, std::vector<int> items, int rate_offset,
                  int deduction_offset, int limit, int total_rate, bool no_rest) {
  const AmountList applied = RateBlock(code, items, deduction_offset, limit);
  for (size_t k = 0; k < items.size(); ++k) {
    const int i = items[k];
    page.push_back(A(V(code, i)));
    page.push_back(N(4, Figure::Times(V(code, i + rate_offset), 100)));
    page.push_back(A(ListElement(applied, 3 * k)));
    page.push_back(A(ListElement(applied, 3 * k + 1)));
    page.push_back(no_rest ? A(Figure()) : A(ListElement(applied, 3 * k + 2)));
  }
  const size_t t = 3 * items.size();
  page.push_back(A(ListElement(applied, t)));
  page.push_back(A(ListElement(applied, t + 1)));
  page.push_back(A(ListElement(applied, t + 2)));
  page.push_back(no_rest ? A(Figure()) : A(ListElement(applied, t + 3)));
  page.push_back(N(7, Figure::Times(V(code, total_rate), 10000)));
}

std::vector<int> Items(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// x, y and x − y of one line.
void AddDifferenceLine(FilingPage& page, std::string_view code, int x, int y) {
  page.push_back(A(V(code, x)));
  page.push_back(A(V(code, y)));
  page.push_back(A(V(code, x) - V(code, y)));
}

}  // namespace

FilingPage IMPSO15(const FilingOptions&, int) {
  FilingPage page;
  // 13: the losses of earlier periods against the compensation applied;
  // a cooperative's "D5" holds negative quotas, filed on page 22 instead.
  Add(page, AmountBlock(65, LossCompensationBlock()));
  AddRateBlock(page, "D7", Items(1, 7), 22, 11, d7::kGroupAApplied, d7::kGroupAPercentage, false);  // 1118
  AddRateBlock(page, "D7", {41, 42}, 10, 5, d7::kGroupBApplied, d7::kGroupBPercentage, false);     // 1697
  Add(page, AmountBlock(6, [](const CompanySnapshot& s) {                                           // 1916
        std::vector<double> out = SingleItemBlock()(s);
        out.insert(out.end(), out.begin(), out.end());
        return out;
      }));
  AddRateBlock(page, "D8", Items(1, 10), 26, 14, d8::kAppliedLines1To10, d8::kPercentage, true);  // 2018
  return page;
}

FilingPage IMPSO16(const FilingOptions&, int) {
  FilingPage page;
  AddRateBlock(page, "D8", {11, 12}, 26, 14, d8::kAppliedLines11To12, d8::kPercentage, false);  // 13
  Add(page, AmountBlock(9, LastPercentageBlock()));                                             // 232
  Add(page, ZeroAmounts(6));                                                                    // 385
  for (int j = 14; j <= 27; ++j) AddDifferenceLine(page, "D3", j, d3::Applied(j));
  page.push_back(A(SumV("D3", 14, 27)));
  page.push_back(A(SumV("D3", 44, 57)));
  page.push_back(A(SumV("D3", 14, 27) - SumV("D3", 44, 57)));
  // 1252: the first family spread by its applied total; line 2 shows no
  // remainder.
  Add(page, AmountBlock(23, FirstFamilyBlock()));
  return page;
}

FilingPage IMPSO6B(const FilingOptions&, int) {
  return Fields({AmountBlock(86, InvestmentDeductionsBlock())});
}

FilingPage IMPSO17(const FilingOptions&, int) {
  return Fields({AmountBlock(185, SecondFamilyBlock())});
}

FilingPage IMPSO18(const FilingOptions&, int) {
  // 1-45: the second family's items "D2" 39-51 and its totals.
  FilingPage page = Fields({AmountBlock(45, BlockFrom(SecondFamilyBlock(), 185))});
  Add(page, AmountBlock(36, ThirdFamilyBlock()));  // 46-81
  // 82: the fourth family; line 1 carries nothing forward.
  page.push_back(A(box::FourthFamily(1)));
  page.push_back(A(box::FourthFamilyApplied(1)));
  for (int j = 2; j <= 12; ++j) {  // 84-116
    page.push_back(A(box::FourthFamily(j)));
    page.push_back(A(box::FourthFamilyApplied(j)));
    page.push_back(A(box::FourthFamilyLeft(j)));
  }
  page.push_back(A(box::FourthFamilyTotal()));
  page.push_back(A(box::FourthFamilyAppliedTotal()));
  page.push_back(A(box::FourthFamilyLeftTotal()));
  page.push_back(A(box::FourthFamilyFurther()));  // 120
  Add(page, ZeroAmounts(32));                     // 121-152
  return page;
}

FilingPage IMPSO2B(const FilingOptions&, int) {
  using namespace box;
  return Fields({A(CapitalisationClaimed(false)), A(CapitalisationApplied(false)),
                 A(CapitalisationLeft(false)), ZeroAmounts(3), A(CapitalisationClaimed(true)),
                 A(CapitalisationApplied(true)), A(CapitalisationLeft(true)),
                 A(CapitalisationClaimedTotal()), A(CapitalisationAppliedTotal()),
                 A(CapitalisationLeftTotal()), A(ReservesAllocated()), ZeroText(494)});
}

// ---- Page 21: group data ----------------------------------------------------

namespace {

// Piece p (1-14) of the group's identifiers.
FilingField Piece(int p) { return X(9, GroupPiece(p)); }

}  // namespace

FilingPage IMPSO21(const FilingOptions&, int) {
  FilingPage page = {A(GroupAmount(1))};                    // 13
  for (int p = 1; p <= 9; ++p) page.push_back(Piece(p));  // 30
  page.push_back(A(GroupAmount(2)));                        // 111
  page.push_back(N(3, GroupCount()));                       // 128
  for (int p = 10; p <= 14; ++p) page.push_back(Piece(p));  // 131
  Add(page, Fields({ZeroAmounts(1), ZeroText(72)}));       // 176, 193
  return page;
}

// ---- Page 22: cooperatives --------------------------------------------------

FilingPage IMPSO22(const FilingOptions&, int) {
  FilingPage page;
  for (int i = 15; i <= 19; ++i) {  // 13
    page.push_back(A(V("D6", i)));
    page.push_back(A(V("D6", i + 5)));
    page.push_back(A(V("D6", i + 10)));
    if (i > 15) page.push_back(A(V("D6", i) - V("D6", i + 5) - V("D6", i + 10)));
  }
  page.push_back(A(V("D6", 30)));
  page.push_back(A(V("D6", 31)));
  page.push_back(Spaces(55));  // 370
  for (int k = 0; k < 3; ++k) Add(page, Fields({Spaces(59), ZeroAmounts(1)}));
  const Condition cooperative = Regime('4');
  const auto co = [&cooperative](int n) { return A(When(cooperative, V("CO", n))); };
  for (int i = 1; i <= 3; ++i) {  // 653
    page.push_back(co(i));
    page.push_back(co(i + 4));
  }
  page.push_back(co(28));
  page.push_back(co(29));
  page.push_back(co(8));
  for (int i = 9; i <= 14; ++i) {
    page.push_back(co(i));
    if (i != 13) page.push_back(co(i + 6));
  }
  page.push_back(co(21));
  page.push_back(co(22));
  Add(page, AmountBlock(56, CooperativeLossBlock()));  // 1027
  return page;
}

// ---- Page 23: restructurings ------------------------------------------------

namespace {

using Fu = RestructuringData;

FilingField FuText(int width, std::string Fu::*field) { return X(width, RestructuringText(field)); }

}  // namespace

FilingPage IMPSO23(const FilingOptions&, int) {
  FilingPage page = {
      FuText(1, &Fu::kind), FuText(9, &Fu::first_id), FuText(40, &Fu::first_name),
      FuText(9, &Fu::second_id), FuText(40, &Fu::second_name),
      N(8, Snap([](const CompanySnapshot& s) {
        const Date d = RestructuringDate(s);
        return d.blank() ? 0.0 : d.year() * 10000.0 + d.month() * 100 + d.day();
      })),
      A(RestructuringAmount(&Fu::first_amount)), A(RestructuringAmount(&Fu::second_amount)),
      A(RestructuringAmount(&Fu::third_amount)),
  };
  for (int k = 0; k < 4; ++k) Add(page, Fields({Spaces(99), ZeroText(8), ZeroAmounts(3)}));
  return page;
}

// ---- Page 24: attribution to the members ------------------------------------

namespace {

std::vector<FilingField> MemberSlot(int sheet, int slot) {
  const auto member = [sheet, slot](const CompanySnapshot& s) { return MemberIn(s, sheet, slot); };
  return {
      X(9, [member](const CompanySnapshot& s) { return IdNumber(member(s).nif); }),
      Flag([member](const CompanySnapshot& s) { return member(s).representative == "X"; }),
      X(1, [member](const CompanySnapshot& s) { return member(s).kind; }),
      X(1, [member](const CompanySnapshot& s) { return member(s).residence; }),
      X(34, [member](const CompanySnapshot& s) { return member(s).name; }),
      X(2, [member](const CompanySnapshot& s) { return member(s).province; }),
      A(MemberShare(sheet, slot)),
      N(7, Snap([member](const CompanySnapshot& s) { return member(s).percentage * 10000; })),
  };
}

}  // namespace

FilingPage IMPSO24(const FilingOptions&, int sheet) {
  FilingPage page = {N(7, Figure::Times(ResidentMembersPercentage(), 10000))};  // 13
  Add(page, Fields({A(box::EntityResult()), ZeroAmounts(1), A(box::EntityCapitalisationLeft()),  // 20
                    A(box::EntityBaseBeforeLevelling()), A(a6::Value(a6::kBase))}));
  for (int i = 5; i <= 8; ++i) {  // 105
    page.push_back(A(box::ImputedAmount(i)));
    page.push_back(N(5, Figure::Times(box::ImputedPercentage(i), 100)));
  }
  page.push_back(A(box::ImputedReductions()));
  page.push_back(A(box::ImputedIncentives()));
  page.push_back(A(Figure()));
  Add(page, Fields({A(box::EntityWithholdings()), A(box::EntityDeclaredResult()), A(box::EntityDeclaredBase())}));  // 244
  for (int j = 1; j <= kMemberSlots; ++j) Add(page, MemberSlot(sheet, j));  // 295
  for (int j = 0; j < kMemberSlots; ++j) Add(page, Fields({Spaces(22), ZeroText(68)}));  // 1087
  return page;
}

// ---- Page 26: joint taxation ------------------------------------------------

FilingPage IMPSO26(const FilingOptions&, int) {
  FilingPage page;
  for (const int n : {1, 2, 4, 5, 6, 7, 8}) page.push_back(A(V("TR", n)));
  for (int n = 9; n <= 13; ++n) page.push_back(N(5, V("TR", n)));
  Add(page, AmountBlock(50, [](const CompanySnapshot& s) {
        const std::vector<double> g = JointTaxationTable()(s);
        std::vector<double> out;
        for (const int r : {1, 2, 3, 4, 7, 9, 10, 11, 12}) {
          if (r == 10) out.insert(out.end(), 5, 0.0);
          for (int k = 1; k <= 4; ++k) out.push_back(g[JointCell(k, r) - 1]);
          out.push_back(g[JointTotal(r) - 1]);
        }
        return out;
      }));
  return page;
}

}  // namespace talvera
