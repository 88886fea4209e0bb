// Accounts data entry: the tables of the notes, the management report, the
// certificate of the general meeting and the presenter.
#ifndef TALVERA_ACCOUNTS_ACCOUNTS_ENTRY_H_
#define TALVERA_ACCOUNTS_ACCOUNTS_ENTRY_H_

namespace talvera {

struct RunContext;

// Runs the accounts data menu of the open company.
void ENTRACUE(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_ACCOUNTS_ENTRY_H_
