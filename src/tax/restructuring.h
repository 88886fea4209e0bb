// The restructuring screen (section "FU"): one merger, split or exchange of
// securities in which the declarant took part.
#ifndef TALVERA_TAX_RESTRUCTURING_H_
#define TALVERA_TAX_RESTRUCTURING_H_

namespace talvera {

struct RunContext;

// Edits the restructuring data of the open company; false when escaped or
// discarded.
bool F_SOCFUSIO(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_RESTRUCTURING_H_
