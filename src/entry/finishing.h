// Finishing a declaration: the summary and the states of the tax
// declaration and the annual accounts.
#ifndef TALVERA_ENTRY_FINISHING_H_
#define TALVERA_ENTRY_FINISHING_H_

namespace talvera {

struct RunContext;

// Runs the finishing screen of the open company.
void ACABAR(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_FINISHING_H_
