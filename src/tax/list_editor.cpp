#include "tax/list_editor.h"

#include "shell/run_context.h"

namespace talvera {

bool F_ENTRA(RunContext& ctx, std::string_view code, std::string_view text_key,
             bool always_save) {
  // The list pages are not built yet: the list is passed over.
  return true;
}

}  // namespace talvera
