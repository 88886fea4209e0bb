#include "tax/other_data_menu.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRASOC(RunContext&) {}

}  // namespace talvera
