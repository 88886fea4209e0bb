// Sections "M1" to "M6", the tables of the standardised memoria: two rows
// of 40 values, row 1 of 2016 (AMEMO1) and row 2 of 2015 (AMEMO2); value n
// of a row is index n of its table.  Most subtotals of the tables are only
// shown; a few are stored with the rest, recomputed by Recalculate.
//
//   memo::Values y2016, y2015;
//   memo::Recalculate("M2", 1, 20, y2016, y2015);  // 2016 index 20 was left:
//                                                   // 24 = Σ19..23, 29 = Σ24..28
#ifndef TALVERA_MODEL_MEMORIA_H_
#define TALVERA_MODEL_MEMORIA_H_

#include <string_view>

#include "model/amounts.h"
#include "model/figure.h"

namespace talvera::memo {

inline constexpr int kValues = 40;
using Values = Amounts<kValues>;

// The six sections in the order the memoria runs them.
inline constexpr std::string_view kSections[] = {"M1", "M2", "M3", "M4", "M5", "M6"};

// Row 1 (2016) or row 2 (2015) of a section: year column 1 or 2.
constexpr SectionRow YearRow(std::string_view code, int column) { return {code, column, 1}; }

// "M1" index 35, the lease instalments paid: 36 (earlier years) + 37 (the
// year), 2016 column only.
inline constexpr int kLeaseInstalmentsPaid = 35;
inline constexpr Range kLeaseInstalmentParts{36, 37};

// "M2": the impairment at the end of each class of financial assets (24
// long term, 35 short term) follows the five movements before it whenever
// one of them is left, and can then be typed over; the fair value at the
// end (29, 40) is always the sum of the five values from the impairment.
inline constexpr int kLongTermImpairment = 24;
inline constexpr Range kLongTermImpairmentMoves{19, 23};
inline constexpr int kLongTermFairValue = 29;
inline constexpr Range kLongTermFairValueParts{24, 28};
inline constexpr int kShortTermImpairment = 35;
inline constexpr Range kShortTermImpairmentMoves{30, 34};
inline constexpr int kShortTermFairValue = 40;
inline constexpr Range kShortTermFairValueParts{35, 39};

// Recomputes the stored subtotals of section `code` after index `index` of
// year `column` (1 = 2016, 2 = 2015) was left; index 0 when the page is
// shown.  Values no rule names are left as they are.
void Recalculate(std::string_view code, int column, int index, AmountsRef y2016,
                 AmountsRef y2015);

}  // namespace talvera::memo

#endif  // TALVERA_MODEL_MEMORIA_H_
