// Declarant selection (module socentra): the company prompt on the message
// line of "1.- PREPARAR DECLARACIONES" (F_RENTA) and its name search window
// (F_LOCA).
//
// Opening a company reserves it against every other workstation: its row's
// CARACTER becomes "R ", written while the row lock is held, and stays so
// until the declaration menu is left.
#ifndef TALVERA_ENTRY_RENTA_H_
#define TALVERA_ENTRY_RENTA_H_

#include <string>
#include <string_view>

namespace talvera {

struct RunContext;

// "(+) Alta ": the prompt suffix that says "+" creates a company.
inline constexpr std::string_view kAltaHint = "(+) Alta ";

// MNUMERO while a new company is being created: what "+" gives at the
// company prompt, until "Alta Número" allocates the real number.
inline constexpr int kNewCompanyNumber = 999;

// The company prompt, asked until it returns: "-" when the user leaves
// (MNUMERO 0, MMENSAJE empty, row 1 cleared), "+" when a new company is
// asked for (MNUMERO kNewCompanyNumber), otherwise MOPCION with the company
// MNUMERO open: reserved, its row in MREGISLIS, MNOMBRE, MPERINI and MPERFIN
// set, the company line on row 1 and the declaration loaded (F_DATOSINI).  A company
// that does not exist or is in use elsewhere is reported in MMENSAJE and the
// prompt comes back.
std::string F_RENTA(RunContext& ctx);

// The name search window " LOCALIZACION DE EMPRESAS " (rows 8-22, columns
// 35-79): asks for the first letters of the name and lists the companies
// whose NOMBRE begins with them, five at a time in company-number order.
// Leaves the window and its list on screen (Esc closes it at once).
// `what` names what is searched ("EMPRESAS").  Returns true.
bool F_LOCA(RunContext& ctx, std::string_view what);

}  // namespace talvera

#endif  // TALVERA_ENTRY_RENTA_H_
