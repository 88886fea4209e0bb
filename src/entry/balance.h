// Balance sheet entry: the pages of section "B " for both years.
#ifndef TALVERA_ENTRY_BALANCE_H_
#define TALVERA_ENTRY_BALANCE_H_

namespace talvera {

struct RunContext;

// Runs the balance sheet pages of the open company.
void ENTRABAL(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_BALANCE_H_
