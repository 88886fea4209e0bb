// The offices of the persons list "I4": the table of offices shown while the
// office field is entered, and the window of the office's data (date of
// appointment, duration, notary, address, province) kept in the entry's
// second row (A_VAR9, OfficeData in model/text_rows.h).
#include <string>

#include "model/text_rows.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/text_forms.h"
#include "shell/calculator.h"
#include "shell/code_tables.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/list_editor_engine.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr int kOfficeDataVar = 9;
constexpr std::string_view kOfficeHelp = "Cargo s/ Tabla";
constexpr std::string_view kOfficeCodes = "1234567890 R";

// The A_CARGO element of an office code: "1".."9" are 1..9, "0" is 10, " "
// 11 and "R" 12.
int OfficeIndex(char code) {
  const size_t at = kOfficeCodes.find(code);
  return at == std::string_view::npos ? 11 : static_cast<int>(at) + 1;
}

// The office data as the window edits it: the date of appointment as a
// date, the rest as the row holds it.
struct OfficeWindowData {
  explicit OfficeWindowData(std::string_view row)
      : stored(OfficeData::Decode(row)), date(stored.AppointedDate()) {}
  std::string Row() const {
    OfficeData o = stored;
    o.appointed = Dtoc(date);
    return o.Encode();
  }
  OfficeData stored;
  Date date;
};

// Shows the office data's fields (show only when not `edit`); in edit mode
// reads them.  False when Esc ended the edit.
bool OfficeFields(RunContext& ctx, OfficeWindowData& data, bool edit) {
  F_GET(ctx, 12, 59, data.date);
  F_GET(ctx, 13, 59, data.stored.duration, "@!");
  F_GET(ctx, 14, 59, data.stored.notary, "@!");
  F_GET(ctx, 15, 59, data.stored.address, "@!");
  F_GET(ctx, 16, 59, data.stored.province, "##");
  if (!edit) {
    CLEAR_GETS(ctx);
    return true;
  }
  ctx.g.M_ULTIMA_T = kNoKey;
  READ(ctx);
  return ctx.g.M_ULTIMA_T != kEsc;
}

// "¿VALE?" on the window's message line: " ", "+" or "-"; Esc answers "-".
std::string AskVale(RunContext& ctx) {
  std::string answer = " ";
  ctx.con.set_confirm(false);
  ctx.con.Clear(21, 49, 21, 78);
  ctx.con.Say(21, 50, kValePrompt);
  F_GET(ctx, 21, 59, answer, "!", {},
        [&answer](RunContext& c) { return F_MENU(c, answer, " +-"); });
  ctx.g.M_ULTIMA_T = kNoKey;
  READ(ctx);
  RestoreConfirm(ctx);
  return ctx.g.M_ULTIMA_T == kEsc ? "-" : answer;
}

// The window " DATOS DEL CARGO " of the current entry: the data shown, then
// "¿VALE?" until it is answered with blank or "-"; "+" edits the data.
// The entry's second row takes the edited data unless the last answer was
// "-" or Esc left the edit.
void OfficeDataWindow(RunContext& ctx, ListState& list, char code) {
  std::string& row = list.Var(kOfficeDataVar, list.M_NUM).text;
  OfficeWindowData data(row);
  // Esc closes this window only, never the whole list.
  ctx.con.Bind(kEsc, F_SETVALID);
  F_ABRECUAD(ctx, 7, 48, 22, 79, " DATOS DEL CARGO ");
  ctx.con.Say(11, 49, "Cargo   :");
  ctx.con.Say(11, 59, A_CARGO[OfficeIndex(code)]);
  ctx.con.Say(12, 49, "Fecha    ");
  ctx.con.Say(13, 49, "Duración "_cp850);
  ctx.con.Say(14, 49, "Notaría  "_cp850);
  ctx.con.Say(15, 49, "Domicilio");
  ctx.con.Say(16, 49, "Provincia");
  OfficeFields(ctx, data, false);
  bool edited = false;
  std::string answer;
  for (;;) {
    answer = AskVale(ctx);
    if (answer != "+") break;
    if (!OfficeFields(ctx, data, true)) {
      edited = false;
      break;
    }
    edited = true;
  }
  if (edited && answer != "-") row = data.Row();
  F_CIERCUAD(ctx);
  ctx.con.Bind(kEsc, F_ESCAPE);
}

}  // namespace

bool F_WHECARGO(RunContext& ctx, ListState& list) {
  UnbindAmountKeys(ctx);
  ClearMessageLine(ctx);
  ShowMessage(ctx, kOfficeHelp);
  if (list.office_table_open) return true;
  F_ABRECUAD(ctx, 5, 62, 22, 79, "TABLA DE CARGOS");
  for (int i = 1; i <= A_CARGO.size(); ++i) {
    const int row = i <= 10 ? 7 + i : i == 11 ? 18 : 19;
    ctx.con.Say(row, 63, std::string(1, kOfficeCodes[static_cast<size_t>(i - 1)]));
    ctx.con.Say(row, 65, A_CARGO[i]);
  }
  list.office_table_open = true;
  return true;
}

bool F_VALCARGO(RunContext& ctx, ListState& list, const std::string& code) {
  if (!F_MENU(ctx, code, kOfficeCodes)) return false;
  CloseOfficeTable(ctx, list);
  OfficeDataWindow(ctx, list, code.empty() ? ' ' : code[0]);
  return true;
}

void CloseOfficeTable(RunContext& ctx, ListState& list) {
  if (!list.office_table_open) return;
  F_CIERCUAD(ctx);
  list.office_table_open = false;
}

}  // namespace talvera
