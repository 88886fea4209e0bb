#include "forms/form_viewer.h"

#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {

// The form viewer is not built yet: the user is told so instead of the menu
// coming back without a word.
void VISUASOC(RunContext& ctx) {
  SoundWarning(ctx);
  // "¡ VISUALIZACION DE IMPRESOS NO DISPONIBLE EN ESTA VERSION ! ... "
  MessageAndWait(ctx, "\xAD VISUALIZACION DE IMPRESOS NO DISPONIBLE EN ESTA VERSION ! ... ");
}

}  // namespace talvera
