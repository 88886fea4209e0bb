#include "entry/identification.h"

#include "shell/run_context.h"

namespace talvera {

void ENTRACAR(RunContext& ctx) {
  // The pages are not built yet: creating a company is always abandoned.
  if (ctx.g.MNUMERO == 999) ctx.g.MNUMERO = 0;
}

}  // namespace talvera
