// The rules of the cooperative split ("CO") and of the volume of operations
// under joint taxation ("TR"): pure functions over the section's values
// (element n is value n).
//
//   co::Values v = stored;
//   co::Recalculate(v, A_DIST1[1], co::Mode::kOpening, 0);   // F_COOPE(0)
//   tr::Values t = tr::Opened(stored);                         // percentages as shown
//   tr::Recalculate(t, tr::kTotal, 0);                         // F_CONJU("1")
//   Save(tr::Stored(t));                                       // percentages × 100
#ifndef TALVERA_MODEL_SPECIAL_REGIME_RULES_H_
#define TALVERA_MODEL_SPECIAL_REGIME_RULES_H_

#include <string_view>
#include <vector>

#include "model/amounts.h"
#include "model/special_regimes.h"

namespace talvera {

namespace co {
using Values = Amounts<29>;  // the 29 values of "CO"
// Cooperative column: income 1, subtractions 2, 3 and 28; extra-cooperative
// column: income 5, subtractions 6, 7 and 29.
inline constexpr int kUnexplainedResult = 8;  // given to the extra-cooperative column
// The adjustment totals the tax base screen writes, and the cooperative
// parts of them: value 10 + i is the cooperative part of total 23 + i.
inline constexpr int kFirstTotal = 23;
inline constexpr int kFirstCooperativePart = 10;
inline constexpr int kFreeAdjustmentsPart = 13;  // always equal to total 26
inline constexpr int kFreeAdjustmentsTotal = 26;
// The extra-cooperative part of cooperative part n (10, 11, 12, 14) is
// value n + 6.
constexpr int ExtraPartOf(int part) { return part + 6; }
constexpr int TotalOf(int part) { return part + 13; }
inline constexpr int kEnteredParts[] = {10, 11, 12, 14};

// F_COOPE's modes: before the screen is shown, after a field of the
// results (rows 6-9), after a cooperative part (rows 12-16).
enum class Mode { kOpening = 0, kResults = 1, kParts = 2 };

// F_COOPE: the results (9, 15 with the unexplained part 8 of the
// accounting result `result`, A_DIST1[1]), the extra-cooperative parts
// (all at the opening, the one of `part` in mode kParts) and the two bases
// 21 and 22.
void Recalculate(Values& v, double result, Mode mode, int part);

// Whether the stored split no longer matches the accounting result (value
// 9 + value 15 differs from it): the screen is then saved even unedited.
bool ResultChanged(const Values& v, double result);
}  // namespace co

namespace tr {
inline constexpr int kValues = 13;
using Values = Amounts<kValues>;

// Percentages are held on the screen as percentages and stored × 100.
Values Opened(const Values& stored);
Values Stored(const Values& opened);

// F_CONJU: after the volume or its subtraction (and before the screen is
// shown) the total and the four percentages; after territory t's volume
// only its percentage; then what is left to this administration, in volume
// (value 8) and percentage (value 13, 100 with a total of 0).
enum class Mode { kTotal = 1, kTerritory = 2 };
void Recalculate(Values& v, Mode mode, int territory);
}  // namespace tr

namespace t1 {
// The base a transparent entity shares out among its members (M_BASETRAN):
// its tax base rounded to 2 decimals, 0 when negative unless the
// transparency type is "3" or "4".
double MembersBase(double tax_base, std::string_view type);
// The members of a transparent entity ("T1") share out a base by their
// percentages, each rounded to 4 decimals.  A member's share is the base ×
// its percentage / 100 rounded to 2 decimals; what the list leaves of
// 100 % (the list's total rounded to 4 decimals) belongs to members not
// identified, and with it the part of the base the shares leave (0 when
// the list leaves no percentage).
double Share(double base, double percentage);
double UnidentifiedPercentage(const std::vector<double>& percentages);
double UnidentifiedShare(double base, const std::vector<double>& percentages);
}  // namespace t1

}  // namespace talvera

#endif  // TALVERA_MODEL_SPECIAL_REGIME_RULES_H_
