// The adjustments to the accounting result that give the tax base: the four
// correction screens "A1" to "A4" and the tax base screen "A6".
#ifndef TALVERA_TAX_ADJUSTMENTS_H_
#define TALVERA_TAX_ADJUSTMENTS_H_

namespace talvera {

struct RunContext;

// Runs the five adjustment screens in order; true when all five were
// accepted, false as soon as one is escaped or discarded.
bool F_SOCAJUST(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_ADJUSTMENTS_H_
