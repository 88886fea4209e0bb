#include "tax/transparency.h"

#include "model/special_regime_rules.h"
#include "shell/db.h"
#include "shell/list_editor.h"
#include "shell/numeric_screen.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/sections.h"
#include "tax/tax_base.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr std::string_view kPercentMask = "999.99";
constexpr int kLines = 8;
constexpr int kFurtherValues = 25;

// Line l (1-8): rows 7-10 for lines 1-4, rows 13-16 for lines 5-8.
int LineRow(int line) { return line <= 4 ? 6 + line : 8 + line; }

}  // namespace

double TransparencyBase(const Declaration& d, double base) { return t1::MembersBase(base, d.M_TIPOTRAN); }

bool F_TRANS2(RunContext& ctx) {
  Amounts<kFurtherValues> v;
  LoadNumericSection(Db(ctx), "T2", {{Values(v)}});
  NumericScreen s;
  s.key = "TF";
  s.arrays = {{t2::kRow, v}};
  for (int line = 1; line <= kLines; ++line) {
    const int form = line <= 4 ? 0 : 1;
    ScreenField amount{ElementOf(t2::kRow, t2::Amount(line)), LineRow(line), 26, kMask, 0, 0, form};
    amount.validated = false;
    ScreenField percentage{ElementOf(t2::kRow, t2::Percentage(line)), LineRow(line), 56,
                           kPercentMask, 0, 0, form};
    percentage.validated = false;
    s.fields.push_back(amount);
    s.fields.push_back(percentage);
  }
  for (int n : {t2::kFirstFurther, t2::kSecondFurther}) {
    ScreenField further{ElementOf(t2::kRow, n), n == t2::kFirstFurther ? 20 : 21, 66, kMask, 0, 0, 2};
    further.validated = false;
    s.fields.push_back(further);
  }
  return PageAccepted(RunNumericScreen(ctx, s, [&v](RunContext& c) {
    SaveTaxSection(c, "T2", {{Values(v)}});
  }));
}

bool F_SOCTRANS(RunContext& ctx) {
  Declaration& d = ctx.decl;
  d.M_BASETRAN = TransparencyBase(d, StoredTaxBase(ctx));
  if (!F_TRANS2(ctx)) return true;
  DeletedRowsVisible visible(ctx.db);
  PositionAfterBlocks(ctx, "TF", 1);
  F_ENTRA(ctx, "T1", "NO");
  return true;
}

}  // namespace talvera
