// F_ENTRA and the parts of the list editor that load, show and save a list.
#include "shell/list_editor.h"

#include <cassert>
#include <string>

#include "model/text_rows.h"
#include "platform/fixed_text.h"
#include "platform/text_forms.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/list_editor_engine.h"
#include "shell/page_text.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/datosini.h"
#include "store/sections.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

constexpr std::string_view kSaving = "GUARDANDO ... ";

// The fields of entry n loaded from its rows.
void CutEntry(ListState& list, const std::vector<std::string_view>& rows) {
  for (const ListField& f : list.spec.fields) {
    const std::string_view row = rows[static_cast<size_t>(f.row - 1)];
    list.A_VAR[static_cast<size_t>(f.var - 1)].push_back(CutField(f, row));
  }
}

// The text of row `row` of entry n.  `list_wide` says whether the entry
// carries the list-wide values (the first entry written).
std::string ComposeRow(const ListState& list, int n, int row, bool list_wide) {
  std::string text;
  for (const ListField& f : list.spec.fields) {
    if (f.row != row) continue;
    ListValue value = list.Var(f.var, n);
    if (f.rule == ListRule::kListWide) value = list_wide ? list.Var(f.var, 1) : ListValue{};
    Put(text, f.cols(), StoredText(f, value));
  }
  return text;
}

// The presence flag of the list's kind after a save, as opening the company
// finds it.
void SetPresenceFlag(RunContext& ctx, ListFlag flag) {
  Declaration& d = ctx.decl;
  if (flag == ListFlag::kTaxHavens) d.M_REGPARAI = TaxHavensFlag(Db(ctx));
  if (flag == ListFlag::kRelatedParties) d.M_REGVINCU = RelatedPartiesFlag(Db(ctx));
}

// The page as it is shown before and between the edits.
void DrawList(RunContext& ctx, ListState& list) {
  DrawWindow(ctx, list, 1);
  ShowListWide(ctx, list);
  if (list.spec.members) ShowUnidentified(ctx, list);
}

// Puts the first entry on the window's first line and redraws it.
void StartAtFirstEntry(RunContext& ctx, ListState& list) {
  list.M_NUM = 1;
  list.M_POS = 1;
  DrawWindow(ctx, list, 1);
}

}  // namespace

// ---- State and values ------------------------------------------------------------------

ListState::ListState(const ListSpec& list_spec) : spec(list_spec) {
  for (const ListField& f : spec.fields) {
    ListValue& blank = M_VACIVAR[static_cast<size_t>(f.var - 1)];
    if (!f.number()) blank.text.assign(static_cast<size_t>(f.width), ' ');
  }
}

bool ListState::FirstFieldEmpty(int n) const { return IsBlank(Var(1, n).text); }

ListValue CutField(const ListField& field, std::string_view row) {
  ListValue value;
  if (field.number()) {
    value.number = RoundedNumberIn(row, field.cols(), field.decimals);
  } else {
    value.text = Cut(row, field.cols());
  }
  return value;
}

std::string StoredText(const ListField& field, const ListValue& value) {
  if (!field.number()) return PadRight(value.text, field.width);
  return ListNumberText(value.number, field.cols(), field.decimals);
}

std::string ShownText(const ListField& field, const ListValue& value) {
  if (field.number()) return Transform(value.number, field.line_mask());
  return TransformText(value.text, field.line_mask());
}

// ---- Loading -------------------------------------------------------------------------------

bool F_BUSCAPAT(RunContext& ctx, ListState& list) {
  const ListSpec& spec = list.spec;
  list.MAMBITO = SectionKey(ctx.g.MNUMERO, spec.code);
  const std::vector<TextRow> rows = ReadTextSection(Db(ctx), spec.code);
  const size_t step = static_cast<size_t>(spec.rows_per_entry);
  for (size_t i = 0; i < rows.size(); i += step) {
    const TextRow& first = rows[i];
    if (first.deleted || IsBlank(first.text)) continue;  // with the rest of its entry
    std::vector<std::string_view> entry_rows;
    for (size_t r = 0; r < step; ++r) {
      entry_rows.push_back(i + r < rows.size() ? std::string_view(rows[i + r].text) : "");
    }
    list.A_REGI.push_back(first.recno);
    CutEntry(list, entry_rows);
    ++list.M_LEN;
  }
  const bool found = list.M_LEN > 0;
  if (!found) F_MASPATRI(list);
  list.M_NUM = 1;
  list.M_POS = 1;
  if (spec.members) ComputeShares(ctx, list);
  return found;
}

// ---- The window ------------------------------------------------------------------------------

void F_SAYPATRI(RunContext& ctx, const ListState& list, int first_row, int last_row,
                int first_entry) {
  Console& con = ctx.con;
  const std::vector<const ListField*> line = list.spec.LineFields();
  for (int row = first_row, n = first_entry; row <= last_row; ++row, ++n) {
    con.Clear(row, 1, row, 78);
    if (n < 1 || n > list.M_LEN) continue;
    for (const ListField* f : line) con.Say(row, f->col, ShownText(*f, list.Var(f->var, n)));
  }
}

void DrawWindow(RunContext& ctx, const ListState& list, int top_entry) {
  F_SAYPATRI(ctx, list, kWindowTop, kWindowTop + kWindowLines - 1, top_entry);
}

void ShowListWide(RunContext& ctx, const ListState& list) {
  for (const ListField& f : list.spec.fields) {
    if (f.rule == ListRule::kListWide) {
      ctx.con.Say(f.screen_row, f.col, ShownText(f, list.Var(f.var, 1)));
    }
  }
}

// ---- Entries ----------------------------------------------------------------------------------

void F_MASPATRI(ListState& list) {
  list.A_REGI.push_back(0);
  for (size_t k = 0; k < list.A_VAR.size(); ++k) {
    if (k < list.spec.fields.size()) list.A_VAR[k].push_back(list.M_VACIVAR[k]);
  }
  ++list.M_LEN;
}

void F_ANULAPAT(RunContext& ctx, ListState& list, int n) {
  if (!list.FirstFieldEmpty(n)) return;
  for (const ListField& f : list.spec.fields) {
    // The list-wide values belong to the list, not to its first entry.
    if (f.rule == ListRule::kListWide && n == 1) continue;
    list.Var(f.var, n) = list.M_VACIVAR[static_cast<size_t>(f.var - 1)];
  }
  if (list.spec.members) {
    ComputeShares(ctx, list);
    ShowUnidentified(ctx, list);
  }
}

// ---- Saving -------------------------------------------------------------------------------------

void F_TRASPASA(RunContext& ctx, ListState& list) {
  const ListSpec& spec = list.spec;
  ClearMessageLine(ctx);
  ShowMessage(ctx, kSaving);
  if (spec.members) SetMemberShares(ctx, list);
  const Db db(ctx);
  MarkDeclarationChanged(db, spec.state_fields);
  SeekSection(db, Area::kCarac, spec.code);
  bool first_written = true;
  for (int n = 1; n <= list.M_LEN; ++n) {
    if (list.FirstFieldEmpty(n)) continue;
    for (int row = 1; row <= spec.rows_per_entry; ++row) {
      WriteSectionText(db, spec.code, ComposeRow(list, n, row, first_written));
    }
    first_written = false;
  }
  DeleteRestOfSection(db, spec.code);
  ReleaseLocks(db, Area::kCarac);
  SetPresenceFlag(ctx, spec.flag);
  FlushIfWanted(db);
}

// ---- F_ENTRA ------------------------------------------------------------------------------------

bool F_ENTRA(RunContext& ctx, std::string_view code, std::string_view text_key, bool always_save) {
  const ListSpec* spec = FindListSpec(code);
  assert(spec != nullptr && "F_ENTRA: no such list");
  if (spec == nullptr) return false;
  ListState list(*spec);
  const bool found = F_BUSCAPAT(ctx, list);
  F_TITULO(ctx, text_key);
  DrawList(ctx, list);
  // A list without entries opens in editing mode on its blank line.
  ctx.g.MPASA = found ? "+" : "-";
  for (bool edit = !found;; edit = true) {
    if (edit) {
      if (!F_DATOSPAT(ctx, list)) return false;
      if (!EditListWide(ctx, list)) return false;
    }
    const std::string answer = F_CORRECTO(ctx, " +-", ctx.g.MMENSAJE);
    if (answer == "-") return false;
    if (answer != "+") {
      if (ctx.g.MPASA != "-" && !always_save) break;
      // A save that could not be made (nothing was written) puts the user
      // back in the list.
      if (SaveAsUnit(ctx, [&] { F_TRASPASA(ctx, list); })) break;
    }
    ctx.g.MPASA = "-";
    StartAtFirstEntry(ctx, list);
  }
  return true;
}

}  // namespace talvera
