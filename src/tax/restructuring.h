// The restructuring screen (section "FU", layout and codec
// RestructuringData in model/text_rows.h): one merger, split or exchange of
// securities in which the declarant took part, with the other entity and
// three amounts.
#ifndef TALVERA_TAX_RESTRUCTURING_H_
#define TALVERA_TAX_RESTRUCTURING_H_

#include <string_view>

namespace talvera {

struct RunContext;

// The name of a kind: "Fusión", "Escisión", "Canje de valores" (code page
// 850); empty for any other.
std::string_view RestructuringKindName(std::string_view kind);

// Edits the restructuring data of the open company; false when escaped or
// discarded.
bool F_SOCFUSIO(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_RESTRUCTURING_H_
