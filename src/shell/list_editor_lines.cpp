// Editing a list line by line (F_DATOSPAT), the rules of its fields and the
// movements of the window.
#include <algorithm>
#include <string>

#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "shell/calculator.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/list_editor_engine.h"
#include "shell/nif.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr int kMovementRow = 21;
constexpr std::string_view kMovementHelp =
    "Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]"_cp850;
constexpr std::string_view kBlankDeletes = "En blanco borra. ";
constexpr std::string_view kLeave = "[-] Salir";
constexpr std::string_view kCalculatorOnlyHint = "[+] Calculadora ";

// The keys that end a line from its first field.
constexpr Key kNavigationKeys[] = {Key{'-'}, kDown, kUp, kPgDn, kPgUp};

void ClearMovementRow(RunContext& ctx) { ctx.con.Clear(kMovementRow, 1, kMovementRow, 78); }

void ReleaseNavigationKeys(RunContext& ctx) {
  for (Key key : kNavigationKeys) ctx.con.Unbind(key);
}

// Binds "+" (and "/") to the run's calculator (and converter) for a field
// with calculator keys.
void BindCalculatorKeys(RunContext& ctx, ListKeys keys) {
  UnbindAmountKeys(ctx);
  if (keys == ListKeys::kNone) return;
  BindAmountKeys(ctx);
  if (keys == ListKeys::kCalculator) ctx.con.Unbind('/');
}

// "-", Down, Up, PgDn or PgUp in the first field: remembers the key and ends
// the line, once the field's value is accepted (a refused value keeps the
// cursor in the field, as Enter would).
void NavigationKey(RunContext& ctx, ListState& list) {
  F_SETKEY(ctx);
  if (!ActiveFieldValid(ctx)) return;
  list.line_key = ctx.g.M_ULTIMA_T;
  EndForm(ctx);
}

// Adds the entry fields of the current entry's line (the window line
// cleared first) in increasing screen column.
void AddLineFields(RunContext& ctx, ListState& list) {
  const int row = list.Row();
  const int n = list.M_NUM;
  ctx.con.Clear(row, 1, row, 78);
  for (const ListField* f : list.spec.LineFields()) {
    ListValue& value = list.Var(f->var, n);
    if (f->rule == ListRule::kComputed) {
      ctx.con.Say(row, f->col, ShownText(*f, value));
      continue;
    }
    if (f->var == 1) {
      F_GET(
          ctx, row, f->col, value.text, f->mask,
          [&list, f](RunContext& c) { return F_WHEVAR1(c, list, *f); },
          [f, &value](RunContext& c) { return F_VALVAR1(c, *f, value.text); });
      continue;
    }
    Condition valid = [f, &value](RunContext& c) { return F_VALVAR(c, *f, value); };
    if (f->rule == ListRule::kOffice) {
      valid = [&list, &value](RunContext& c) { return F_VALCARGO(c, list, value.text); };
    } else if (f->rule == ListRule::kPercentage) {
      valid = [&list, row](RunContext& c) { return F_VALTRAN1(c, list, row); };
    }
    Condition when = [&list, f](RunContext& c) { return F_WHEVAR(c, list, *f); };
    if (f->number()) {
      F_GET(ctx, row, f->col, value.number, f->mask, std::move(when), std::move(valid));
    } else {
      F_GET(ctx, row, f->col, value.text, f->mask, std::move(when), std::move(valid));
    }
  }
}

// Reads the current entry's line; false when Esc abandoned the list.
bool ReadLine(RunContext& ctx, ListState& list) {
  list.line_key = kNoKey;
  ctx.g.MOPCION = " ";
  ctx.con.Bind(kEsc, F_ESCAPE);
  AddLineFields(ctx, list);
  READ(ctx);
  ReleaseNavigationKeys(ctx);
  UnbindAmountKeys(ctx);
  ctx.con.Unbind(kEsc);
  CloseOfficeTable(ctx, list);
  ClearMovementRow(ctx);
  return ctx.g.MOPCION != "-";
}

// Moves one entry forward (step 1) or back (step -1): the cursor's line
// follows, and past the window's last or first line the window scrolls.
void MoveBy(RunContext& ctx, ListState& list, int step) {
  list.M_NUM += step;
  const int pos = list.M_POS + step;
  if (pos >= 1 && pos <= kWindowLines) {
    list.M_POS = pos;
    return;
  }
  list.M_POS = pos < 1 ? 1 : kWindowLines;
  DrawWindow(ctx, list, list.TopEntry());
}

// Moves to entry `target` and redraws the window with it on the first line.
void PageTo(RunContext& ctx, ListState& list, int target) {
  list.M_NUM = target;
  list.M_POS = 1;
  DrawWindow(ctx, list, target);
}

// The next position after a line, by the key that ended its first field.
void NextPosition(RunContext& ctx, ListState& list) {
  switch (list.line_key) {
    case kUp:
      if (list.M_NUM > 1) MoveBy(ctx, list, -1);
      return;
    case kPgDn:
      PageTo(ctx, list, std::min(list.M_NUM + kWindowLines - list.M_POS, list.M_LEN));
      return;
    case kPgUp:
      PageTo(ctx, list, std::max(list.M_NUM - (kWindowLines - 2) - list.M_POS, 1));
      return;
    default:  // Down, or the line completed
      if (list.M_NUM == list.M_LEN) F_MASPATRI(list);
      MoveBy(ctx, list, +1);
      return;
  }
}

}  // namespace

// ---- Field rules -------------------------------------------------------------------------------

bool F_WHEVAR1(RunContext& ctx, ListState& list, const ListField& field) {
  CloseOfficeTable(ctx, list);
  UnbindAmountKeys(ctx);
  ClearMovementRow(ctx);
  ctx.con.Say(kMovementRow, kMessageCol, kMovementHelp);
  ClearMessageLine(ctx);
  ShowMessage(ctx, std::string(kBlankDeletes) + field.help + std::string(kLeave));
  for (Key key : kNavigationKeys) {
    ctx.con.Bind(key, [&list](RunContext& c) { NavigationKey(c, list); });
  }
  return true;
}

bool F_VALVAR1(RunContext& ctx, const ListField& field, std::string& value) {
  // An empty first field is always accepted: it blanks the entry.
  const bool empty = IsBlank(value);
  if (!empty) {
    if (!field.accepted.empty() && !F_MENU(ctx, value, field.accepted)) return false;
    if (field.rule == ListRule::kNif && !F_NIF(ctx, value)) return false;
  }
  ReleaseNavigationKeys(ctx);
  ClearMovementRow(ctx);
  // An empty first field ends the line without the other fields.
  if (empty) EndForm(ctx);
  return true;
}

bool F_WHEVAR(RunContext& ctx, ListState& list, const ListField& field) {
  if (field.rule == ListRule::kOffice) return F_WHECARGO(ctx, list);
  CloseOfficeTable(ctx, list);
  BindCalculatorKeys(ctx, field.keys);
  ClearMessageLine(ctx);
  switch (field.keys) {
    case ListKeys::kCalculatorAndConverter:
      ShowMessage(ctx, kCalculatorHint);
      break;
    case ListKeys::kCalculator:
      ShowMessage(ctx, kCalculatorOnlyHint);
      break;
    case ListKeys::kNone:
      ShowMessage(ctx, field.help);
      break;
  }
  return true;
}

bool F_VALVAR(RunContext& ctx, const ListField& field, const ListValue& value) {
  if (field.number()) {
    // A number must fit its positions in the row (STR never cuts, it gives
    // asterisks, which would read back as 0).
    const std::string text = Str(value.number, field.width, field.decimals);
    if (text.find('*') == std::string::npos) return true;
    SoundWarning(ctx);
    return false;
  }
  return field.accepted.empty() || F_MENU(ctx, value.text, field.accepted);
}

// ---- Lines
// ---------------------------------------------------------------------------------------

bool F_DATOSPAT(RunContext& ctx, ListState& list) {
  for (;;) {
    if (!ReadLine(ctx, list)) return false;
    F_ANULAPAT(ctx, list, list.M_NUM);
    F_SAYPATRI(ctx, list, list.Row(), list.Row(), list.M_NUM);
    if (list.line_key == '-') return true;
    NextPosition(ctx, list);
  }
}

bool EditListWide(RunContext& ctx, ListState& list) {
  bool any = false;
  for (const ListField& f : list.spec.fields) {
    if (f.rule != ListRule::kListWide) continue;
    F_GET(ctx, f.screen_row, f.col, list.Var(f.var, 1).number, f.mask, {},
          [&f, &list](RunContext& c) { return F_VALVAR(c, f, list.Var(f.var, 1)); });
    any = true;
  }
  if (!any) return true;
  ClearMessageLine(ctx);
  ctx.g.MOPCION = " ";
  ctx.con.Bind(kEsc, F_ESCAPE);
  READ(ctx);
  ctx.con.Unbind(kEsc);
  ShowListWide(ctx, list);
  return ctx.g.MOPCION != "-";
}

}  // namespace talvera
