#include "shell/entry_protocol.h"

#include <algorithm>

#include "shell/calculator.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

void BindPageKeys(RunContext& ctx, const EntryPage& page) {
  ctx.con.Bind(kEsc, F_ESCAPE);
  if (page.amount_page) BindAmountKeys(ctx);
}

void UnbindPageKeys(RunContext& ctx, const EntryPage& page) {
  ctx.con.Unbind(kEsc);
  if (page.amount_page) UnbindAmountKeys(ctx);
}

bool IsAmountForm(const EntryPage& page, int form) {
  return std::find(page.amount_forms.begin(), page.amount_forms.end(), form) !=
         page.amount_forms.end();
}

// Steps 3 and 4: shows or edits the page's forms; false when Esc abandoned
// the edit.
bool ShowOrEdit(RunContext& ctx, const EntryPage& page) {
  const bool edit = ctx.g.MPASA != "+";
  ClearMessageLine(ctx);
  if (edit && page.amount_page) ShowMessage(ctx, kCalculatorHint);
  if (edit) ctx.g.MOPCION = " ";
  BindPageKeys(ctx, page);
  for (size_t i = 0; i < page.forms.size(); ++i) {
    if (page.forms[i]) page.forms[i](ctx);
    if (!edit) {
      CLEAR_GETS(ctx);
      continue;
    }
    const bool amounts = !page.amount_page && IsAmountForm(page, static_cast<int>(i));
    if (amounts) {
      ShowMessage(ctx, kCalculatorHint);
      BindAmountKeys(ctx);
    }
    READ(ctx);
    if (amounts) {
      UnbindAmountKeys(ctx);
      ClearMessageLine(ctx);
    }
    if (ctx.g.MOPCION == "-") break;
  }
  UnbindPageKeys(ctx, page);
  return !(edit && ctx.g.MOPCION == "-");
}

}  // namespace

PageResult RunEntryPage(RunContext& ctx, const EntryPage& page) {
  if (page.draw) page.draw(ctx);
  ctx.g.MPASA = page.edit_at_once ? "-" : "+";
  for (;;) {
    if (!ShowOrEdit(ctx, page)) return PageResult::kAbandoned;
    const std::string answer = F_CORRECTO(ctx, " +-", ctx.g.MMENSAJE);
    if (answer == "-") return PageResult::kDiscarded;
    if (answer == "+") {
      ctx.g.MPASA = "-";
      continue;
    }
    if (ctx.g.MPASA == "+") return PageResult::kAcceptedShown;
    // A page that saves when accepted and could not (a value refused, a
    // failure given up): nothing was written, the page is edited again.
    if (page.accept && !SaveAsUnit(ctx, [&] { page.accept(ctx); })) {
      ctx.g.MPASA = "-";
      continue;
    }
    ctx.g.M_GRABA = true;
    return PageResult::kAcceptedEdited;
  }
}

PageStep AsPage(const EntryPage& page) {
  return [page](RunContext& ctx) { return PageAccepted(RunEntryPage(ctx, page)); };
}

bool RunEntryPages(RunContext& ctx, const std::vector<PageStep>& pages,
                   const std::function<void(RunContext&)>& save) {
  const Declaration before = ctx.decl;
  ctx.g.M_GRABA = false;
  for (bool refused = false;; refused = true) {
    bool completed = true;
    for (const PageStep& page : pages) {
      if (!page(ctx)) {
        completed = false;
        break;
      }
    }
    if (!ctx.g.M_GRABA || !save) return ctx.g.M_GRABA;
    if (refused && !completed) {
      // Left after a save that could not be made: the edits are dropped.
      ctx.decl = before;
      ctx.g.M_GRABA = false;
      return false;
    }
    if (SaveAsUnit(ctx, [&] { save(ctx); })) return true;
    // Nothing was written: the pages again, with the edits, to correct
    // them (M_GRABA stays set).
  }
}

}  // namespace talvera
