// The carrying over of declarants from the previous year's installation:
// which sections are carried, how the previous year's figures become this
// year's comparative ones, how identification page 3 ("I3") is brought to
// this year, and the company's period one year on.  Pure rules over rows,
// texts and dates; the transfer screen reads and writes the tables.
//
//   std::vector<ValueRow> b = ConvertNumericSection("B ", old_rows);  // 4 rows
//   std::string i3 = ConvertI3FirstRow(old_text);                      // 77 characters
#ifndef TALVERA_MODEL_YEAR_TRANSFER_H_
#define TALVERA_MODEL_YEAR_TRANSFER_H_

#include <string>
#include <string_view>
#include <vector>

#include "model/amounts.h"
#include "platform/date.h"

namespace talvera {

// Values 1 to 70 of one row of a numeric section.
using ValueRow = Amounts<70>;

// The groups of text sections carried, in the order they are carried: 0
// identification ("I..." but not "IG..."), 1 participations and persons
// ("P..."), 2 transparency members ("T..."); -1 for a section not carried
// (bank data, related parties, restructuring, group data, management
// report, certificate ...).
int CarriedTextGroup(std::string_view code);

// The groups of numeric sections carried, in order: 0 balance sheet
// ("B..."), 1 changes in equity ("EC"), 2 notes tables ("M..."), 3 profit
// and loss ("PE"); -1 for adjustments, deductions, settlement and the
// special regimes.
int CarriedNumericGroup(std::string_view code);

// The rows a converted numeric section has: 4 for "B " and "EC", 2 for
// "M1" to "M6" and "PE", 0 for a section carried as it is.
int ConvertedRowCount(std::string_view code);

// The rows of one company's section `code` after the transfer, from its
// rows of the previous year in order (rows it lacks read as zeros).  The
// previous year's current figures become this year's comparative ones and
// this year's start at zero; values no rule names keep what their row had.
// A section with no conversion comes back unchanged.
std::vector<ValueRow> ConvertNumericSection(std::string_view code,
                                            const std::vector<ValueRow>& old);

// The first row of "I3" (77 characters) from the previous year's: regime
// flags kept except characters 2, 6, 47, 49 and 54 (cleared) and 4 (a "1"
// or "2" becomes "+"); each staff figure of the previous year as both
// this year's and the comparative one; the registry sheets " 8  " and the
// formulation date "30-03-17".  Characters beyond the old text read as
// spaces.
std::string ConvertI3FirstRow(std::string_view old);
// The second row: the previous year's detailed staff figures (its
// characters 31 to 60) become the comparative ones; this year's blank.
std::string ConvertI3SecondRow(std::string_view old);
// Further rows (the free texts of the cause): 76 spaces.
std::string ConvertI3FreeRow();

// A company's period one year on: each date the same day and month of the
// next year (29 February becomes 28 February in a year without it; a blank
// date stays blank).  A period that now starts on 01-01-2016 becomes the
// calendar year 2016 with PERIODO "1"; otherwise PERIODO is kept.
struct Period {
  Date ini, fin;
  std::string periodo;
  bool operator==(const Period&) const = default;
};
Period NextYearPeriod(const Period& old);

}  // namespace talvera

#endif  // TALVERA_MODEL_YEAR_TRANSFER_H_
