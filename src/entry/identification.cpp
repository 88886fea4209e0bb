#include "entry/identification.h"

#include "entry/renta.h"
#include "shell/failure.h"
#include "shell/list_editor.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/store.h"
#include "store/texts_source.h"

namespace talvera {
namespace {

// Leaves TEXTO on the last body line of the block `key`, as drawing it
// does, so that F_TITULO(ctx, "NO") draws the block after it.
void PositionAfterBlock(RunContext& ctx, std::string_view key) {
  DbfTable& texts = ctx.db.TEXTO;
  bool found = false;
  Must(ctx, [&] { return texts.Seek(key, &found); });
  Must(ctx, [&] { return texts.Skip(kTextBlockRecords - 1); });
}

}  // namespace

void ENTRACAR(RunContext& ctx) {
  DeletedRowsVisible visible(ctx.db);
  Globals& g = ctx.g;
  if (g.MNUMERO == kNewCompanyNumber) {
    ctx.con.Clear(1, 1, 1, 78);
    ctx.con.Say(1, 4, "Nueva Alta");
    if (!F_DATOS1(ctx)) {
      g.MNUMERO = 0;
      return;
    }
    Must(ctx, [&] { return ctx.db.EMPRE.GoTo(static_cast<uint32_t>(g.MREGISLIS)); });
    PositionAfterBlock(ctx, "I ");
  } else if (!F_DATOS1(ctx)) {
    return;
  }
  g.MMENSAJE.clear();
  if (!F_ENTRA(ctx, "I2", "NO")) return;
  if (!F_DATOS3(ctx)) return;
  F_ENTRA(ctx, "I4", "NO");
}

}  // namespace talvera
