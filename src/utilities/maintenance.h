// File maintenance (main menu option 3): indexes, deleting a declaration,
// settings and the transfer from the previous year.
#ifndef TALVERA_UTILITIES_MAINTENANCE_H_
#define TALVERA_UTILITIES_MAINTENANCE_H_

#include <functional>
#include <string>

namespace talvera {

struct RunContext;

// How "Eliminar una Declaración" chooses the company: the company prompt of
// the declarations (F_RENTA), which the main menu passes.  It answers "-"
// when the user leaves, "+" when a new company is asked for, and anything
// else with the company MNUMERO open and reserved.
using CompanyChooser = std::function<std::string(RunContext&)>;

// Runs maintenance task `option` ('1' to '4'), the answer of the maintenance
// menu (MOPCION); deleting a declaration chooses its company with
// `choose_company`.
void ENTRAMAN(RunContext& ctx, char option, const CompanyChooser& choose_company);

}  // namespace talvera

#endif  // TALVERA_UTILITIES_MAINTENANCE_H_
