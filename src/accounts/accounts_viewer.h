// Accounts viewer: the pages of the annual accounts on screen and printed,
// and the way to the digital deposit.
#ifndef TALVERA_ACCOUNTS_ACCOUNTS_VIEWER_H_
#define TALVERA_ACCOUNTS_ACCOUNTS_VIEWER_H_

namespace talvera {

struct RunContext;

// Runs the accounts viewer of the open company.
// REQUIRES: CUENTA and MEMORIA of the company are not blank.
void VISUACUE(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_ACCOUNTS_VIEWER_H_
