// The boxes of form 200 that both the form pages and the filing file show:
// one figure per box, so a box shown on a page and filed is one expression.
//
//   box::AssetSum(1, 10)          // non-current assets, page 3 of both
//   box::DistributionBase()       // the base of the distribution, page 19
#ifndef TALVERA_MODEL_FORM_BOXES_H_
#define TALVERA_MODEL_FORM_BOXES_H_

#include <string_view>

#include "model/figure.h"
#include "model/snapshot.h"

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

// ---- Page 17 (filing pages 18 and 2B) ------------------------------------------

// The fourth deduction family ("D3" lines 1-12): line j, its applied part
// D3:(j + 30) and what is left, D3:j − D3:(j + 30); the totals of the
// lines and of the applied parts, and what is left of lines 2-12 (line 1
// carries nothing forward); the further amount D3:13.
Figure FourthFamily(int line);
Figure FourthFamilyApplied(int line);
Figure FourthFamilyLeft(int line);
Figure FourthFamilyTotal();
Figure FourthFamilyAppliedTotal();
Figure FourthFamilyLeftTotal();
Figure FourthFamilyFurther();

// The capitalisation reserve ("A6"): of the period (`earlier` false:
// A6:3 claimed, A6:4 applied) or pending from earlier periods (A6:29,
// A6:30), or both together (Total...); what is left of each is counted
// only when positive.
Figure CapitalisationClaimed(bool earlier);
Figure CapitalisationApplied(bool earlier);
Figure CapitalisationLeft(bool earlier);
Figure CapitalisationClaimedTotal();
Figure CapitalisationAppliedTotal();
Figure CapitalisationLeftTotal();
// The reserves of the distribution of the result, A_DIST1[4].
Figure ReservesAllocated();

// ---- Page 24: a transparent entity and its members -----------------------------

// The base shared out among the members: the tax base A6:40, 0 when it is
// negative unless the transparency type M_TIPOTRAN is "3" or "4".
Figure MembersBase();
// The base is shared (positive) and the type is not "4": the entity's
// imputations are filed and shown.
bool SharedImputations(const CompanySnapshot& s);
// The entity's figures: the result of the account (A1:1), the
// capitalisation reserve not applied (A6:3 − A6:4), the base before the
// levelling reserve (A6:40 − A6:9 + A6:10), the withholdings (L5:2 +
// L5:21), and the result and the base it declares ("T2" 17, 18).
Figure EntityResult();
Figure EntityCapitalisationLeft();
Figure EntityBaseBeforeLevelling();
Figure EntityWithholdings();
Figure EntityDeclaredResult();
Figure EntityDeclaredBase();
// What the entity imputes to its members when SharedImputations, 0
// otherwise: line l (5-8) of "T2", its amount T2:(l + 8) and its
// percentage T2:l; the quota reductions Σ L2:3-9; the incentives L4:7.
Figure ImputedAmount(int line);
Figure ImputedPercentage(int line);
Figure ImputedReductions();
Figure ImputedIncentives();

}  // namespace talvera::box

#endif  // TALVERA_MODEL_FORM_BOXES_H_
