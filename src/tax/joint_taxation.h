// The joint-taxation screen (section "TR"): the volume of operations by
// territory.
#ifndef TALVERA_TAX_JOINT_TAXATION_H_
#define TALVERA_TAX_JOINT_TAXATION_H_

namespace talvera {

struct RunContext;

// Edits the volume of operations by territory; false when escaped or
// discarded.
bool F_SOCCONJU(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_JOINT_TAXATION_H_
