// The restructuring screen (section "FU"): one merger, split or exchange of
// securities in which the declarant took part, with the other entity and
// three amounts.
//
// "FU" is two rows of SOCCARAC:
//   row 1: 1 kind ("A" merger, "B" split, "C" exchange of securities),
//          2-10 identifier and 11-55 name of the first entity, 56-63 the
//          date "dd-mm-yy", 64-75 the first amount (12 characters, 2 decimals)
//   row 2: 1 the kind again, 2-10 and 11-55 the second entity, 56-67 and
//          68-79 the second and third amounts
#ifndef TALVERA_TAX_RESTRUCTURING_H_
#define TALVERA_TAX_RESTRUCTURING_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"

namespace talvera {

struct RunContext;

struct RestructuringData {
  std::string kind = " ";  // AGRUPO[1]
  std::string first_id = std::string(9, ' ');     // AGRUPO[2]
  std::string first_name = std::string(45, ' ');  // AGRUPO[3]
  Date date;                                      // AGRUPO[4]
  double first_amount = 0;                        // AGRUPO[5]
  std::string second_id = std::string(9, ' ');     // AGRUPO[6]
  std::string second_name = std::string(45, ' ');  // AGRUPO[7]
  double second_amount = 0;                        // AGRUPO[8]
  double third_amount = 0;                         // AGRUPO[9]

  bool operator==(const RestructuringData&) const = default;
};

// The data of the section's rows (missing rows read blank).
RestructuringData DecodeRestructuring(const std::vector<std::string>& rows);
// The two rows of the section.
std::vector<std::string> EncodeRestructuring(const RestructuringData& data);

// The name of a kind: "Fusión", "Escisión", "Canje de valores" (code page
// 850); empty for any other.
std::string_view RestructuringKindName(std::string_view kind);

// Edits the restructuring data of the open company; false when escaped or
// discarded.
bool F_SOCFUSIO(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_RESTRUCTURING_H_
