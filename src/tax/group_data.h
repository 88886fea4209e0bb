// The group data screen (section "GR"): the identifiers of the companies of
// the declarant's group and three figures.
//
// "GR" is two rows of SOCCARAC:
//   row 1: 1-63 identifiers 1 to 7 (9 characters each), 64-66 three
//          spaces, 67-79 the first amount (13 characters, 2 decimals)
//   row 2: 1-63 identifiers 8 to 14, 64-66 a number of 3 digits, 67-79 the
//          second amount
#ifndef TALVERA_TAX_GROUP_DATA_H_
#define TALVERA_TAX_GROUP_DATA_H_

#include <array>
#include <string>
#include <vector>

namespace talvera {

struct RunContext;

struct GroupData {
  std::array<std::string, 14> ids;  // AGRUPO[1..14], 9 characters each
  double first_amount = 0;
  double number = 0;
  double second_amount = 0;

  GroupData() { ids.fill(std::string(9, ' ')); }
  bool operator==(const GroupData&) const = default;
};

GroupData DecodeGroup(const std::vector<std::string>& rows);
std::vector<std::string> EncodeGroup(const GroupData& data);

// Edits the group data of the open company; false when escaped or discarded.
bool F_SOCGRUPO(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_GROUP_DATA_H_
