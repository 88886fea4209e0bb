#include "tax/tax_base.h"

#include "shell/db.h"
#include "shell/run_context.h"
#include "store/sections.h"

namespace talvera {

double StoredTaxBase(RunContext& ctx) {
  constexpr int kBaseValue = 40;
  Amounts<70> a6;
  ReadNumericRow(Db(ctx), "A6", &a6);
  return Money(a6[kBaseValue]);
}

void SaveTaxSection(RunContext& ctx, std::string_view code,
                    const std::vector<ConstNumericRow>& rows) {
  // One save: the values checked, then ESTADO blanked, then the rows.
  OneSave save(ctx.db);
  MarkDeclarationChanged(Db(ctx), kEstado);
  WriteNumericSection(Db(ctx), code, rows);
  save.Commit(Db(ctx));
}

}  // namespace talvera
