// The other-data menu of the corporate tax: adjustments, deductions,
// settlement, regimes, persons and group data.
#ifndef TALVERA_TAX_OTHER_DATA_MENU_H_
#define TALVERA_TAX_OTHER_DATA_MENU_H_

namespace talvera {

struct RunContext;

// Runs the other-data menu of the open company.
void ENTRASOC(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_OTHER_DATA_MENU_H_
