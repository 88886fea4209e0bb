// Sections "CO" (cooperatives, 29 values), "T2" (transparency, 25 values)
// and "TR" (joint taxation, 13 values), and the joint-taxation table that
// the form page and the filing file show (F_GRUPO11).
#ifndef TALVERA_MODEL_SPECIAL_REGIMES_H_
#define TALVERA_MODEL_SPECIAL_REGIMES_H_

#include "model/amounts.h"
#include "model/figure.h"

namespace talvera {
namespace co {
inline constexpr SectionRow kRow{"CO", 1};
inline constexpr int kCooperativeResult = 9;
inline constexpr int kExtraCooperativeResult = 15;
inline constexpr int kCooperativeBase = 21;
inline constexpr int kExtraCooperativeBase = 22;
// Set by the save of the base screen "A6" (a6::TakeCooperativeFigures).
inline constexpr int kIncreasesOfThePass = 23;
inline constexpr int kDecreasesOfThePass = 24;
inline constexpr int kCooperativeReduction = 25;
inline constexpr int kFreeCorrections = 26;
inline constexpr int kLimitedCorrections = 27;
inline constexpr int kValues = 29;
}  // namespace co
namespace t2 {
inline constexpr SectionRow kRow{"T2", 1};
// Line l (1-8): percentage in value l, amount in value l + 8.
constexpr int Percentage(int line) { return line; }
constexpr int Amount(int line) { return line + 8; }
inline constexpr int kFirstFurther = 17;
inline constexpr int kSecondFurther = 18;
}  // namespace t2
namespace tr {
inline constexpr SectionRow kRow{"TR", 1};
inline constexpr int kVolume = 1;
inline constexpr int kSubtracted = 2;
inline constexpr int kTotalVolume = 3;
inline constexpr int kLeftToThisAdministration = 8;
// Territory t (1-4): volume in value t + 3, percentage × 100 in value t + 8.
constexpr int Volume(int territory) { return territory + 3; }
constexpr int Percentage(int territory) { return territory + 8; }
inline constexpr int kThisAdministrationPercentage = 13;  // × 100
}  // namespace tr

// The joint-taxation table: four members (k = 1 to 4) and a total, 12 rows
// each; element r + 12 (k − 1) is row r of member k, 48 + r row r of the
// total, 61-64 the member percentages and 65 their sum.
using JointTable = Amounts<65>;
constexpr int JointCell(int member, int row) { return row + 12 * (member - 1); }
constexpr int JointTotal(int row) { return 48 + row; }

// Fills AGRUPO (zeroed first) from "TR", "L5" and "L6": the percentages,
// the totals from "L5", the quota shares of members 1-3 in proportion to
// their percentages, their entered rows from "L6", rows 7 and 12 of each
// member, and member 4 as the total less members 1-3.  Returns true.
bool F_GRUPO11(const ValueSource& values, JointTable& AGRUPO);

}  // namespace talvera

#endif  // TALVERA_MODEL_SPECIAL_REGIMES_H_
