#include "tax/other_data_menu.h"

#include <array>
#include <string_view>

#include "platform/cp850_literal.h"
#include "shell/list_editor.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/deleted_rows.h"
#include "tax/adjustments.h"
#include "tax/cooperatives.h"
#include "tax/deductions.h"
#include "tax/group_data.h"
#include "tax/joint_taxation.h"
#include "tax/restructuring.h"
#include "tax/settlement.h"
#include "tax/transparency.h"

namespace talvera {
namespace {

constexpr std::string_view kTitle = " 1.5.- OTROS DATOS I.SOCIEDADES ";
constexpr char kMark = '\xAF';  // "»"

struct MenuLine {
  int row;
  int col;
  std::string_view text;
};

// The options as written.  Options 4, 5 and 6 start at column 17 and get
// their mark at column 16 when they apply to the declarant.
constexpr std::array<MenuLine, 8> kOptions = {{
    {6, 16, "»[1] Participaciones             (Pág. 2 )"_cp850},
    {8, 16, "»[2] Oper.Paraísos Fiscales      (Pág. 19)"_cp850},
    {10, 16, "»[3] Compensaciones/Deducciones  (Pág. 15, 16 y 17)"_cp850},
    {12, 17, "[4] Agrup.Int.Econ./UTE         (Pág. 22)"_cp850},
    {14, 17, "[5] Cooperativas                (Pág. 20)"_cp850},
    {16, 17, "[6] Tributación Conjunta        (Pág. 24)"_cp850},
    {18, 16, "»[7] Operaciones Vinculadas      (Pág. 20)"_cp850},
    {20, 16, "»[8] Liquidación                 (Pág. 12, 13 y 14)"_cp850},
}};

void DrawMenu(RunContext& ctx) {
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78, kTitle);
  for (const MenuLine& option : kOptions) ctx.con.Say(option.row, option.col, option.text);
  const Declaration& d = ctx.decl;
  const std::string mark(1, kMark);
  if (d.M_REGTRIBU == "3") ctx.con.Say(12, 16, mark);
  if (d.M_REGTRIBU == "4") ctx.con.Say(14, 16, mark);
  if (d.M_REGCONJU == "+") ctx.con.Say(16, 16, mark);
}

// Option 1: shareholders, participations, then the group and restructuring
// screens of the declarants that have them; each step only after the
// previous one was accepted.
void Participations(RunContext& ctx) {
  DeletedRowsVisible visible(ctx.db);
  if (!F_ENTRA(ctx, "P2", "PA") || !F_ENTRA(ctx, "P1", "NO")) return;
  if (ctx.decl.M_REGGRUPO == "+" && !F_SOCGRUPO(ctx)) return;
  if (ctx.decl.M_REGFUSIO == "+") F_SOCFUSIO(ctx);
}

// Option 2: operations with tax havens, persons then investments.
void TaxHavens(RunContext& ctx) {
  DeletedRowsVisible visible(ctx.db);
  if (F_ENTRA(ctx, "P3", "PF")) F_ENTRA(ctx, "P4", "NO");
}

// Option 7: related-party operations.
void RelatedParties(RunContext& ctx) {
  DeletedRowsVisible visible(ctx.db);
  F_ENTRA(ctx, "VI", "VI");
}

void RunOption(RunContext& ctx, char option) {
  const std::string& regime = ctx.decl.M_REGTRIBU;
  switch (option) {
    case '1':
      return Participations(ctx);
    case '2':
      return TaxHavens(ctx);
    case '3':
      F_SOCDEDUC(ctx);
      return;
    case '4':
      if (regime == "3") F_SOCTRANS(ctx);
      return;
    case '5':
      if (regime == "4") F_SOCCOOPE(ctx);
      return;
    case '6':
      F_SOCCONJU(ctx);
      return;
    case '7':
      return RelatedParties(ctx);
    case '8':
      if (F_SOCAJUST(ctx)) F_SOCLIQUI(ctx);
      return;
    default:
      return;
  }
}

}  // namespace

void ENTRASOC(RunContext& ctx) {
  ctx.g.MMENSAJE.clear();
  ctx.mem.MMEMLASER = "-";
  for (;;) {
    DrawMenu(ctx);
    const char option = F_OPCION(ctx, "12345678-", ctx.g.MMENSAJE)[0];
    if (option == '-') return;
    RunOption(ctx, option);
  }
}

}  // namespace talvera
