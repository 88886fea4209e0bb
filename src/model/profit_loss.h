// Section "PE", the profit and loss account and the distribution of the
// result: its rows, the lines of the abbreviated model, the result of the
// year and the totals of the distribution.
//
// Rows: 1 for 2016, 2 for 2015.  Values 1-50 are the account lines
// (A_RESU1, A_RESU2), entered with their sign (income positive, expenses
// and losses negative) so that the result of the year is their plain sum;
// values 51-63 are the 13 elements of the distribution (A_DIST1, A_DIST2).
#ifndef TALVERA_MODEL_PROFIT_LOSS_H_
#define TALVERA_MODEL_PROFIT_LOSS_H_

#include "model/amounts.h"
#include "model/balance.h"
#include "model/figure.h"

namespace talvera::pe {

inline constexpr int kLines = 50;
inline constexpr int kElements = 13;
using Account = Amounts<kLines>;
using Distribution = Amounts<kElements>;

// The rows of "PE": the account from value 1, the distribution from 51.
inline constexpr std::string_view kCode = "PE";
inline constexpr int kDistributionFirstValue = 51;
inline constexpr SectionRow kAccount2016{kCode, 1};
inline constexpr SectionRow kAccount2015{kCode, 2};
inline constexpr SectionRow kDistribution2016{kCode, 1, kDistributionFirstValue};
inline constexpr SectionRow kDistribution2015{kCode, 2, kDistributionFirstValue};
inline constexpr int kRows = 2;

// Account lines named where a rule uses them.
inline constexpr int kIncomeTax = 50;  // 41900, outside every subtotal but the result

// Groups of account lines (model line codes in the comments).
inline constexpr Range kSupplies{4, 9};                     // 40400
inline constexpr Range kOtherOperatingIncome{10, 12};       // 40500
inline constexpr Range kOtherOperatingIncomeFirst{10, 11};  // its first sub-group
inline constexpr Range kStaffCosts{13, 19};                 // 40600
inline constexpr Range kFixedAssetDisposals{24, 27};        // 41100
inline constexpr Range kFixedAssetDisposalsFirst{24, 25};
inline constexpr Range kFixedAssetDisposalsSecond{26, 27};
inline constexpr Range kOperatingResult{1, 28};   // 49100
inline constexpr Range kFinancialIncome{29, 33};  // 41400
inline constexpr Range kFinancialIncomeFirst{29, 30};
inline constexpr Range kFinancialIncomeSecond{31, 32};
inline constexpr Range kFinancialExpenses{34, 36};             // 41500
inline constexpr Range kFinancialInstrumentDisposals{39, 46};  // 41800
inline constexpr Range kFinancialInstrumentDisposalsFirst{39, 42};
inline constexpr Range kFinancialInstrumentDisposalsSecond{43, 46};
inline constexpr Range kOtherFinancialResults{47, 49};  // 42100
inline constexpr Range kFinancialResult{29, 49};        // 49200
inline constexpr Range kResultBeforeTax{1, 49};         // 49300
inline constexpr Range kResultOfYear{1, kLines};        // 49500

// Elements of the distribution.
inline constexpr int kResult = 1;    // the result of the year, copied from the account
inline constexpr Range kBase{1, 3};  // the result and two further amounts
inline constexpr Range kApplications{4, 11};
inline constexpr int kRemainder = 12;  // the part of the base not applied

// The result of the year: Σ of the 50 lines.
double ResultOfTheYear(AmountsView account);

// What the accepted account of one year gives its balance sheet and its
// distribution: the result into equity line 10 and distribution element 1,
// and element 12 = Σ elements 1-3 − Σ elements 4-11 (plain sums, negatives
// included, not limited to 0).
void TakeResultOfTheYear(AmountsView account, AmountsRef equity, AmountsRef distribution);

// The totals the distribution page shows for one year: each element counted
// as 0 when it is negative, the remainder never below 0.
struct DistributionTotals {
  double base;       // Σ elements 1-3
  double applied;    // Σ elements 4-11
  double remainder;  // base − applied, or 0 when that is negative (element 12)
  double total;      // applied + remainder
};
DistributionTotals ShownDistribution(AmountsView distribution);

}  // namespace talvera::pe

#endif  // TALVERA_MODEL_PROFIT_LOSS_H_
