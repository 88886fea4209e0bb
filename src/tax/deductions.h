// Loss compensation and deductions: the screens of sections "D1" to "D8".
#ifndef TALVERA_TAX_DEDUCTIONS_H_
#define TALVERA_TAX_DEDUCTIONS_H_

namespace talvera {

struct RunContext;

// Runs the deduction screens in their order, stopping at the first one that
// is escaped or discarded.  Always true.
bool F_SOCDEDUC(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_DEDUCTIONS_H_
