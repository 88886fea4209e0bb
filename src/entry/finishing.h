// Finishing a declaration: the summary and the states of the tax
// declaration and the annual accounts, and the bank data of the filing
// (section "BA", codec BankData in model/text_rows.h).
#ifndef TALVERA_ENTRY_FINISHING_H_
#define TALVERA_ENTRY_FINISHING_H_

#include "model/text_rows.h"  // BankData, kBankRowWidth

namespace talvera {

struct RunContext;

// Runs the finishing dialogue of the open company: false when the
// settlement is not confirmed or the user stops at the tax half, true when
// both halves were answered.
bool ACABAR(RunContext& ctx);

// The bank and payment screen; always true.
bool F_PREPABAN(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_FINISHING_H_
