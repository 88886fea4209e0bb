// The other-data menu of the corporate tax ("1.5"): the entry point to the
// participations, tax-haven and related-party lists, deductions, the special
// regimes, joint taxation and the settlement chain.  It only dispatches.
#ifndef TALVERA_TAX_OTHER_DATA_MENU_H_
#define TALVERA_TAX_OTHER_DATA_MENU_H_

namespace talvera {

struct RunContext;

// Runs the other-data menu of the open company until "-" is chosen.  Options
// 1, 2 and 7 edit their lists with deleted rows visible (so that the lists
// reuse them) and always hide them again before the menu comes back.
void ENTRASOC(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_OTHER_DATA_MENU_H_
