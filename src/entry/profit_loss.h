// Profit and loss entry: the pages of section "PE" and the distribution of
// the result.
#ifndef TALVERA_ENTRY_PROFIT_LOSS_H_
#define TALVERA_ENTRY_PROFIT_LOSS_H_

namespace talvera {

struct RunContext;

// Runs the profit and loss pages of the open company.
void ENTRAPER(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_PROFIT_LOSS_H_
