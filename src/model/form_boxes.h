// The boxes of form 200 that both the form pages and the filing file show:
// one figure per box, so a box shown on a page and filed is one expression.
//
//   box::AssetSum(1, 10)          // non-current assets, page 3 of both
//   box::DistributionBase()       // the base of the distribution, page 19
#ifndef TALVERA_MODEL_FORM_BOXES_H_
#define TALVERA_MODEL_FORM_BOXES_H_

#include <string_view>

#include "model/figure.h"

namespace talvera::box {

// The balance sheet of the year: A_ACTI1[n], Σ[from..to], [i] + [j].
Figure Asset(int n);
Figure AssetSum(int from, int to);
Figure AssetPair(int i, int j);
// A_PASI1, the same way.
Figure Equity(int n);
Figure EquitySum(int from, int to);
Figure EquityPair(int i, int j);
// The profit and loss account of the year, A_RESU1, the same way.
Figure Account(int n);
Figure AccountSum(int from, int to);
Figure AccountPair(int i, int j);

// The distribution of the result of the year (A_DIST1) as the form shows
// it: every element counted as 0 when it is negative.
Figure DistributionShown(int n);    // pos(A_DIST1[n])
Figure DistributionBase();          // S1: Σ pos(A_DIST1[1..3])
Figure DistributionToReserves();    // Σ pos(A_DIST1[4..6])
Figure DistributionRemainder();     // pos(S1 − Σ pos(A_DIST1[4..11]))

// The corrections to the result: the result of the account (A_DIST1[1]),
// the result after the first correction (A_DIST1[1] + A1:2 − A1:22), and
// the increase and decrease of a line of "A1".."A4".
Figure AccountingResult();
Figure ResultAfterFirstCorrection();
Figure Increase(std::string_view code, int line);
Figure Decrease(std::string_view code, int line);

// A value of a settlement section (XX:n, first row; `code` a literal).
Figure Settlement(std::string_view code, int n);
// The figure when M_REGTRIBU is `regime` (WhenRegime) or is not
// (UnlessRegime), otherwise 0.
Figure WhenRegime(char regime, Figure f);
Figure UnlessRegime(char regime, Figure f);
// The tax rate in percent (L1:7), 0 for a transparent entity of type 4.
Figure TaxRate();
// L5:n × the share of the members not resident in Spain of a transparent
// entity of type 3 (M_NORETRAN / 100, rounded to 2 decimals), 1 for any
// other declarant; rounded to 2 decimals.
Figure NonResidentShareOf(int l5_value);

}  // namespace talvera::box

#endif  // TALVERA_MODEL_FORM_BOXES_H_
