// The settlement of the tax, screen by screen: the rate rules and the gross
// quota ("L1"), the quota reductions served in line order ("L2"), the
// payments on account and the result ("L5") and the split of the other
// administrations' share by territory ("L6").  The limited deductions of
// "L4" are the quota deductions' rules (model/quota_deductions.h).
//
// Each screen's recalculation is a pure function over its section's values
// (element n is value n) and the regime of the declarant; it returns false
// when the field being left is refused (its value has then been put back).
//
//   SettlementRegime r = ...;                    // M_REGTRIBU, M_REDUDIME, period...
//   l1::Values v = stored;
//   v[l1::kBase] = base;                          // "A6" value 40
//   l1::ApplyRateRules(v, r, {co21, co22, d5_30, stored_row_exists});
//   l1::Recalculate(v, r, 0);                     // v[l1::kClosing]: the quota carried on
#ifndef TALVERA_MODEL_SETTLEMENT_RULES_H_
#define TALVERA_MODEL_SETTLEMENT_RULES_H_

#include <string>

#include "model/amounts.h"
#include "model/settlement.h"
#include "model/special_regimes.h"
#include "platform/date.h"

namespace talvera {

// What the settlement takes from the declarant's regime and period.
struct SettlementRegime {
  std::string regime = "0";        // M_REGTRIBU
  std::string transparency = "1";  // M_TIPOTRAN
  std::string reduced_rate = "0";  // M_REDUDIME
  double cooperative_rate = 0;     // M_TIPOCOOP
  bool joint = false;              // M_REGCONJU "+": joint taxation with other administrations
  // The members' shares of a transparent entity, percentages with 4
  // decimals that add up to 100 (M_RESITRAN, M_NORETRAN, M_NOIDTRAN).
  double residents = 0, non_residents = 0, unidentified = 0;
  Date period_start, period_end;  // MPERINI, MPERFIN

  bool Transparent() const { return regime == "3"; }
  bool Cooperative() const { return regime == "4"; }
  // The reduced rate of small companies with the split scale ("5").
  bool SplitScale() const { return reduced_rate == "5"; }
  bool ReducedRate() const { return reduced_rate == "4" || reduced_rate == "5"; }
};

namespace l1 {
inline constexpr int kValues = 21;
using Values = Amounts<kValues>;

// S: the part of the base taxed at 15% under the split scale, the 300,000
// bracket prorated to the period (365 days when the period ends on or
// before 28-02-2016, else 366); 0 without the split scale.
double SplitBracket(const SettlementRegime& r);

// What the loading reads besides the section itself.
struct Loading {
  double cooperative_base = 0;        // "CO" value 21
  double extra_cooperative_base = 0;  // "CO" value 22
  double negative_quotas_pending = 0; // "D5" value 30
  bool row_existed = false;           // "L1" had a row before this opening
};

// The rate rules of the opening, the first that matches applies (value 1,
// the base, must be set): a base of 0 or less outside the transparency and
// cooperative regimes clears values 2-10; regime "1" rate 10, "2" 25, "5"
// and "6" 1; a transparent entity of type "4" clears values 4-8, the other
// types share the base out among the members (values 4-6) and take the
// rate of their type (0 with a base of 0 or less); a cooperative takes its
// two bases, its rate and the negative quotas pending; any other regime
// keeps the rate of an existing row (a new one gets 15 with the reduced
// rate, else 25), and the reduced rate turns 25 or 20 into 15.
void ApplyRateRules(Values& v, const SettlementRegime& r, const Loading& in);

// The gross quota (value 8) for the regime, the rate and the split scale;
// never negative except for a cooperative.
double GrossQuota(const Values& v, const SettlementRegime& r);

// The field of the negative quotas to compensate (value 9): refused above
// the quotas pending (value 11), put back to them.
inline constexpr int kCompensationField = kNegativeQuotasToCompensate;

// F_LIQUI_1: value 8, the adjusted quota 20 (a cooperative's increases,
// decreases and compensation), the closing figure 10 = 20 + 21.  `left` is
// the value of the field being left (0 before the screen is shown).
bool Recalculate(Values& v, const SettlementRegime& r, int left);
}  // namespace l1

namespace l2 {
inline constexpr int kValues = 40;
using Values = Amounts<kValues>;
// Lines 9-14 come from the deduction summary A_DEDUC and may not exceed it.
inline constexpr Range kSummaryLines{9, 14};
inline constexpr int kSummaryElement[] = {28, 32, 33, 29, 30, 31};  // lines 9..14
// The amounts of lines 9-14 read from the summary (element l − 8 is line l).
using Ceilings = Amounts<6>;
Ceilings CeilingsFrom(AmountsView summary);
// Puts the ceilings into lines 9-14.
void LoadSummaryLines(Values& v, const Ceilings& ceilings);

// F_LIQUI_2: from line `left` (3 before the screen is shown) to line 17,
// each line applies ROUND(amount × share, 2) up to what the quota (value
// 1) leaves after the lines before it; lines 9-14 above their ceilings are
// put back and refused.  Value 40 = the quota less every applied amount,
// never below 0.
bool Recalculate(Values& v, const Ceilings& ceilings, double share, int left);

// The applied amounts the save writes into "D7" (values 39, 55, 56: lines
// 9, 10, 11) and "D8" (values 39, 40, 41: lines 12, 13, 14).
inline constexpr int kD7Values[] = {39, 55, 56};
inline constexpr int kD8Values[] = {39, 40, 41};
}  // namespace l2

namespace l5 {
inline constexpr int kValues = 31;
using Values = Amounts<kValues>;
// The four amounts subtracted from the quota times the share f.
inline constexpr int kSubtracted[] = {2, 21, 28, 29};

// E: the State's share of the quota, "TR" value 13 (the percentage × 100)
// over 10,000 to 4 decimals under joint taxation when "TR" has a row,
// otherwise 1.
double StateShare(bool joint, bool joint_row_exists, double tr_state_percentage_x100);

// Where F_LIQUI_5 starts: the quota (rows 6-9, and before the screen is
// shown), the payments (rows 11-13) or the additions (rows 15-17).
enum class From { kQuota = 1, kPayments = 2, kAdditions = 3 };

// F_LIQUI_5: the State and other administrations' quotas (3, 4), after the
// payments (11, 12) and the results (19, 20); the other administrations'
// column is 0 without joint taxation.
void Recalculate(Values& v, double share, double state_share, bool joint, From from);
}  // namespace l5

namespace l6 {
inline constexpr int kValues = 30;
using Values = Amounts<kValues>;
// The working grid AGRUPO of the split screen (JointTable), bound as an
// array of its own.
inline constexpr SectionRow kGrid{"AG", 1};
// The cells of the first three territories that the section stores, in the
// order of its values 1-30.
int StoredCell(int value);
// The section's values from the grid.
Values StoredValues(const JointTable& grid);
// F_LIQUI_6: members' rows 7 and 12, the fourth territory as the total less
// the other three; the shares of the quota from the percentages.
// `tr` and `l5` are the values of "TR" (percentages × 100) and "L5".
void Recalculate(JointTable& grid, AmountsView tr, AmountsView l5);
}  // namespace l6

}  // namespace talvera

#endif  // TALVERA_MODEL_SETTLEMENT_RULES_H_
