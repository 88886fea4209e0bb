// The group data screen (section "GR", layout and codec GroupData in
// model/text_rows.h): the identifiers of the companies of the declarant's
// group and three figures.
#ifndef TALVERA_TAX_GROUP_DATA_H_
#define TALVERA_TAX_GROUP_DATA_H_

namespace talvera {

struct RunContext;

// Edits the group data of the open company; false when escaped or discarded.
bool F_SOCGRUPO(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_GROUP_DATA_H_
