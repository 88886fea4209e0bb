// The cooperative screen (section "CO"): the split of the result and the
// adjustments between cooperative and extra-cooperative results.
#ifndef TALVERA_TAX_COOPERATIVES_H_
#define TALVERA_TAX_COOPERATIVES_H_

namespace talvera {

struct RunContext;

// Edits the cooperative split; false when escaped or discarded.
bool F_SOCCOOPE(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_COOPERATIVES_H_
