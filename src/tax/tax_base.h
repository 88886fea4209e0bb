// The tax base the special regimes and the settlement start from (value 40
// of "A6" as the adjustment chain stored it), and the save of a section of
// the tax data.
#ifndef TALVERA_TAX_TAX_BASE_H_
#define TALVERA_TAX_TAX_BASE_H_

#include <string_view>
#include <vector>

#include "store/sections.h"

namespace talvera {

struct RunContext;

// The save of a numeric section of the tax data: the write-back pattern,
// then ESTADO becomes two spaces (the settlement has to be confirmed again;
// the annual accounts keep their state) and the tables are flushed when
// MMEMDOS is "-".
void SaveTaxSection(RunContext& ctx, std::string_view code,
                    const std::vector<ConstNumericRow>& rows);

// "A6" value 40 of the open company, rounded to 2 decimals; 0 when the
// section has no row.
double StoredTaxBase(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_TAX_BASE_H_
