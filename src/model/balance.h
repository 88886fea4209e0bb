// Section "B ", the balance sheet: its rows, the lines of the abbreviated
// balance sheet model and the totals computed from them.
//
// Rows: 1 assets of 2016 (A_ACTI1, 21 lines), 2 equity and liabilities of
// 2016 (A_PASI1, 32 lines), 3 and 4 the same of 2015 (A_ACTI2, A_PASI2);
// line n is value n of its row.  Amounts are entered with their sign as
// they enter the sums (deductive lines negative), so every group is a plain
// sum of lines, each rounded to 2 decimals (SumOfRounded).
#ifndef TALVERA_MODEL_BALANCE_H_
#define TALVERA_MODEL_BALANCE_H_

#include "model/amounts.h"
#include "model/figure.h"

namespace talvera::bal {

inline constexpr int kAssetLines = 21;
inline constexpr int kEquityLines = 32;
using Assets = Amounts<kAssetLines>;
using EquityAndLiabilities = Amounts<kEquityLines>;

// The rows of "B ".
inline constexpr std::string_view kCode = "B ";
inline constexpr SectionRow kAssets2016{kCode, 1};
inline constexpr SectionRow kEquity2016{kCode, 2};
inline constexpr SectionRow kAssets2015{kCode, 3};
inline constexpr SectionRow kEquity2015{kCode, 4};
inline constexpr int kRows = 4;

// Equity line 10, the result of the year: never entered, always the result
// of the profit and loss account of the same year.
inline constexpr int kResultOfYear = 10;

// Groups of assets lines (model line codes in the comments).
inline constexpr Range kNonCurrentAssets{1, 10};                // 11000
inline constexpr Range kIntangibleAssets{1, 2};                 // 11100
inline constexpr Range kLongTermGroupInvestments{5, 6};         // 11400
inline constexpr Range kLongTermFinancialInvestments{7, 8};     // 11500
inline constexpr Range kCurrentAssets{11, 21};                  // 12000
inline constexpr Range kTradeReceivables{12, 15};               // 12300
inline constexpr Range kCustomers{12, 13};                      // 12380
inline constexpr Range kShortTermGroupInvestments{16, 17};      // 12400
inline constexpr Range kShortTermFinancialInvestments{18, 19};  // 12500
inline constexpr Range kTotalAssets{1, kAssetLines};            // 10000

// Groups of equity and liabilities lines.
inline constexpr Range kEquity{1, 13};                               // 20000
inline constexpr Range kOwnFunds{1, 11};                             // 21000
inline constexpr Range kCapital{1, 2};                               // 21100
inline constexpr Range kReserves{4, 6};                              // 21300
inline constexpr Range kNonCurrentLiabilities{14, 22};               // 31000
inline constexpr Range kLongTermDebts{15, 17};                       // 31200
inline constexpr Range kCurrentLiabilities{23, 32};                  // 32000
inline constexpr Range kShortTermDebts{24, 26};                      // 32300
inline constexpr Range kTradeCreditors{28, 30};                      // 32500
inline constexpr Range kTotalEquityAndLiabilities{1, kEquityLines};  // 30000

// Total assets, total equity and liabilities, and the balance difference
// (assets − equity and liabilities, which nothing forces to 0).
double TotalAssets(AmountsView assets);
double TotalEquityAndLiabilities(AmountsView equity);
double Difference(AmountsView assets, AmountsView equity);

// The same as figures over the rows of one year (`assets`, `equity`: the
// rows of 2016 or of 2015).
Figure TotalAssetsFigure(SectionRow assets);
Figure TotalEquityAndLiabilitiesFigure(SectionRow equity);
Figure DifferenceFigure(SectionRow assets, SectionRow equity);

}  // namespace talvera::bal

#endif  // TALVERA_MODEL_BALANCE_H_
