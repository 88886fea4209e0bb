#include "forms/form_viewer.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void VISUASOC(RunContext&) {}

}  // namespace talvera
