// The blocks of amounts computed together that a form page shows and the
// filing file writes: the loss compensations, the groups of percentage
// deductions and the group data.  Each is a list of amounts over the
// company snapshot; BlockAmount makes element i a figure, so a box shown and
// filed is one expression.
//
//   const AmountList losses = LossCompensationBlock();      // 65 amounts
//   Figure applied_first = BlockAmount(losses, 1);           // item 1, a
#ifndef TALVERA_OUTPUT_PAGE_BLOCKS_H_
#define TALVERA_OUTPUT_PAGE_BLOCKS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/figure.h"
#include "model/snapshot.h"
#include "model/text_rows.h"
#include "platform/date.h"

namespace talvera {

using AmountList = std::function<std::vector<double>(const CompanySnapshot&)>;

// Element i (0-based) of a list, 0 past its end.
Figure BlockAmount(const AmountList& list, size_t i);

// Losses of earlier periods ("D5" items 1..last) applied against a
// remaining limit: d, a, r of each item (three zeros for an item that is
// not positive, left out of the application and the totals), then the
// totals of d, a, r and the further amount D5:further twice.
std::vector<double> LossBlock(const CompanySnapshot& s, int last, double limit, int further);
// Page 15: items 1-20 against A6:25; nothing for a cooperative.
AmountList LossCompensationBlock();
// Page 22: a cooperative's negative quotas, items 1-17 against L1:12,
// when "D5" exists; nothing otherwise.
AmountList CooperativeLossBlock();

// A group of percentage deductions of `code`: items `items`, each item's
// deduction XX:(i + deduction_offset) applied against the remaining limit
// XX:limit: d, a, r of each item, then the sum of the items' bases XX:i and
// the totals of d, a, r.
AmountList RateBlock(std::string_view code, std::vector<int> items, int deduction_offset, int limit);
// "D7" item 43 against D7:56: d, a, r.
AmountList SingleItemBlock();
// "D8" items 13-14 against D8:41: d, a, r of each, then the totals.
AmountList LastPercentageBlock();

// Page 16, the first family ("D1" items 2-8) applied cumulatively against
// D1:33: d and a of item 2 (what it cannot apply is not carried forward),
// d, a, r of items 3-8, then the totals (23 amounts).
AmountList FirstFamilyBlock();
// Page 6B, the investment deductions ("D4"): items 1-6 entered with their
// applied parts, 14 zeros, items 8-22 applied cumulatively against D4:32
// (three zeros before item 21), item 7, then the totals of the triples
// (86 amounts).
AmountList InvestmentDeductionsBlock();

// Pages 17 and 18, the second family as one cumulative application: "D1"
// items 9-32 against the applied total D1:35, then "D2" items 1-51 against
// D2:62, continuing the count.  Item 9 shows d and a only (what it cannot
// apply is not carried forward); items "D1" 10-32 and "D2" 1-51 d, a, r
// (185 amounts, page 17, then "D2" 39-51 again from element 185 on); then
// the totals of "D2" items 12-50 and the totals of the whole application
// (230 amounts).
AmountList SecondFamilyBlock();
// Page 18, the third family ("D2" 63-70, the amounts reduced by 20 %)
// applied cumulatively against L4:16: per item the amount before the
// reduction D2:(i − 9), d, a, r; then the sum of the amounts before the
// reduction and the totals of d, a, r (36 amounts).
AmountList ThirdFamilyBlock();
// The elements of a list from element `first` on.
AmountList BlockFrom(const AmountList& list, size_t first);

// Page 21, the group data (only when M_REGGRUPO is "+" and "GR" exists,
// GroupData in model/text_rows.h): identifier p (1-14) of the group, the
// amount of row 1 or 2, the number.
bool WithGroup(const CompanySnapshot& s);
std::function<std::string(const CompanySnapshot&)> GroupPiece(int p);
Figure GroupAmount(int row);
Figure GroupCount();

// Page 23, the restructuring (only when M_REGFUSIO is "+" and "FU" exists,
// RestructuringData in model/text_rows.h): a text, an amount, the date.
bool WithRestructuring(const CompanySnapshot& s);
std::function<std::string(const CompanySnapshot&)> RestructuringText(
    std::string RestructuringData::*field);
Figure RestructuringAmount(double RestructuringData::*field);
Date RestructuringDate(const CompanySnapshot& s);

// Page 26, the joint-taxation table of F_GRUPO11: its 65 elements (element
// e at index e − 1).
AmountList JointTaxationTable();

}  // namespace talvera

#endif  // TALVERA_OUTPUT_PAGE_BLOCKS_H_
