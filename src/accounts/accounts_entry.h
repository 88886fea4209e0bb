// Accounts data entry: the menu of the accounts data, the tables of the
// memoria (memoria_entry.h), the management report, the certificate of the
// general meeting and the presenter of the accounts.
//
// Every save of the accounts texts and tables blanks the company's MEMORIA
// field (the accounts count as unfinished until the declaration is finished
// again) and flushes the tables when MMEMDOS is "-"; the presenter is kept
// in the settings file, shared by every company.
#ifndef TALVERA_ACCOUNTS_ACCOUNTS_ENTRY_H_
#define TALVERA_ACCOUNTS_ACCOUNTS_ENTRY_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvera {

struct RunContext;

// Runs the accounts data menu of the open company.
void ENTRACUE(RunContext& ctx);

// The management report ("IG", 8 lines of 60 characters).  True when saved.
bool F_CUEINFOR(RunContext& ctx);

// The certificate of the general meeting ("CE" and "CJ").  True when saved.
bool F_CUECERTI(RunContext& ctx);

// The presenter of the accounts (MMEMPRE... in SOCMEMOR.MEM).  True when
// saved.
bool F_CUEPRESE(RunContext& ctx);

// Writes each text section's lines over its first rows, appending the rows
// it lacks and leaving any further rows as they are; then MEMORIA becomes
// two spaces and the tables are flushed when MMEMDOS is "-".
void SaveAccountsTexts(RunContext& ctx,
                       const std::vector<std::pair<std::string_view, std::vector<std::string>>>&
                           sections);

// Clears the body of the screen (rows 5-21) and centres `title` on the
// shaded title band (row 3).
void DrawAccountsScreen(RunContext& ctx, std::string_view title);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_ACCOUNTS_ENTRY_H_
