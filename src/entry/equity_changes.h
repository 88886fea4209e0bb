// Statement of changes in equity: the pages of section "EC".
#ifndef TALVERA_ENTRY_EQUITY_CHANGES_H_
#define TALVERA_ENTRY_EQUITY_CHANGES_H_

namespace talvera {

struct RunContext;

// Runs the changes-in-equity pages of the open company.
void ENTRACAM(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_EQUITY_CHANGES_H_
