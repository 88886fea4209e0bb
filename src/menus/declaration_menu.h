// The declaration menu of the open company (F_SOCENTRA, module socentra):
// the entry screens, the tax and accounts data, finishing, and the two
// viewers, each offered when the declaration's state allows it.
#ifndef TALVERA_MENUS_DECLARATION_MENU_H_
#define TALVERA_MENUS_DECLARATION_MENU_H_

namespace talvera {

struct RunContext;

// Runs the declaration menu of company MNUMERO, or first creates a new one
// when MNUMERO is 999 (an abandoned creation returns at once, without the
// menu).  Leaving the menu with "-" releases the company's reservation.
void F_SOCENTRA(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_MENUS_DECLARATION_MENU_H_
