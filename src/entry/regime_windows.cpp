#include "entry/regime_windows.h"

#include <cmath>
#include <string>

#include "platform/cp850_literal.h"
#include "shell/code_tables.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

// The page's row 6: the regime's name and the type's name.
constexpr int kNamesRow = 6;
constexpr int kRegimeNameCol = 26;
constexpr int kTypeNameCol = 47;

// The table of regimes.
constexpr int kTableTop = 6, kTableLeft = 40, kTableBottom = 22, kTableRight = 79;
constexpr int kTableFirstRow = 9, kTableCol = 42;

// The transparency and cooperative windows, their message line and body.
constexpr int kWinTop = 6, kWinLeft = 48, kWinBottom = 22, kWinRight = 79;
constexpr int kWinMessageRow = 21;
constexpr int kWinBodyTop = 10, kWinBodyBottom = 19;
constexpr int kWinInnerLeft = 49, kWinInnerRight = 78;
constexpr int kTypeRow = 9, kTypeLabelCol = 49, kTypeCol = 55, kTypeNameInWindowCol = 57;
constexpr int kValeCol = 50, kValeAnswerCol = 59;

// The types window.
constexpr int kTypesTop = 10, kTypesLeft = 54, kTypesBottom = 20, kTypesRight = 79;
constexpr int kTypesFirstRow = 13, kTypesCol = 55;

// The rate of a cooperative.
constexpr int kRateLabelCol = 49, kRateRow = 13, kRateCol = 67;

constexpr std::string_view kRegimeHelp = "Régimen s/ Tabla"_cp850;
constexpr std::string_view kTypesHelp = "Tipo s/Tabla";
constexpr std::string_view kRatesHelp = " 20%, 25%, 30% ó 35%"_cp850;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char FirstChar(std::string_view text) { return text.empty() ? ' ' : text[0]; }

// The name of a transparency type "1".."5", or nothing for other codes.
std::string_view TransName(char type) {
  if (type < '1' || type > '5' || type == '2') return {};
  return A_TRANS[type - '0'];
}

// The name of a cooperative kind "1".."3", or nothing.
std::string_view CoopName(char kind) {
  if (kind < '1' || kind > '3') return {};
  return A_COOPE[kind - '0'];
}

void ShowTypeName(RunContext& ctx, std::string_view name) {
  ctx.con.Clear(kNamesRow, kTypeNameCol, kNamesRow, 78);
  ctx.con.Say(kNamesRow, kTypeNameCol, name);
}

void ClearWindowMessage(RunContext& ctx) {
  ctx.con.Clear(kWinMessageRow, kWinInnerLeft, kWinMessageRow, kWinInnerRight);
}

// Opens the types window listing `names` ("1 : " + name + two spaces).
template <size_t N>
void OpenTypesWindow(RunContext& ctx, const CodeTable<N>& names) {
  ClearWindowMessage(ctx);
  ctx.con.Say(kWinMessageRow, kValeCol, kTypesHelp);
  F_ABRECUAD(ctx, kTypesTop, kTypesLeft, kTypesBottom, kTypesRight, " TABLA DE TIPOS ");
  for (int k = 1; k <= names.size(); ++k) {
    ctx.con.Say(kTypesFirstRow + k - 1, kTypesCol,
                std::to_string(k) + " : " + std::string(names[k]) + "  ");
  }
}

// The type or kind at row 9, chosen from the types window; false when Esc
// ended the entry.
bool AskType(RunContext& ctx, std::string* type, std::string_view allowed,
             bool (*when)(RunContext&)) {
  ctx.con.Say(kTypeRow, kTypeLabelCol, "Tipo  ");
  const std::string choices(allowed);
  F_GET(ctx, kTypeRow, kTypeCol, FieldRef(*type), "#", when,
        [type, choices](RunContext& c) { return F_MENU(c, *type, choices); });
  const ReadExit exit = READ(ctx, ReadOptions{.esc_ends_form = true});
  F_CIERCUAD(ctx);  // the types window
  return exit != ReadExit::kEsc;
}

// "¿VALE?" on the window's message line: ' ' accepts, '+' revises, '-'
// refuses.
char AskVale(RunContext& ctx) {
  ClearWindowMessage(ctx);
  ctx.con.Say(kWinMessageRow, kValeCol, kValePrompt);
  std::string answer = " ";
  F_GET(ctx, kWinMessageRow, kValeAnswerCol, FieldRef(answer), "#", {},
        [&answer](RunContext& c) { return F_MENU(c, answer, " +-"); });
  READ(ctx);
  return FirstChar(answer);
}

// The tax rate of a cooperative; false when Esc ended the entry.
bool AskRate(RunContext& ctx, int* rate) {
  ctx.con.Say(kWinMessageRow, kWinInnerLeft, kRatesHelp);
  ctx.con.Say(kRateRow - 1, kRateLabelCol, "Tipo de Gravamen ");
  ctx.con.Say(kRateRow, kRateLabelCol, "Rdos.Cooperativos");
  F_GET(ctx, kRateRow, kRateCol, FieldRef(*rate), "99", {}, [rate](RunContext& c) {
    if (*rate == 20 || *rate == 25 || *rate == 30 || *rate == 35) return true;
    SoundWarning(c);
    return false;
  });
  return READ(ctx, ReadOptions{.esc_ends_form = true}) != ReadExit::kEsc;
}

void OpenWindow(RunContext& ctx, std::string_view title) {
  ctx.con.Unbind(kEsc);
  F_ABRECUAD(ctx, kWinTop, kWinLeft, kWinBottom, kWinRight, title);
}

// Closes the window and gives Esc back to the entry screen.
bool LeaveWindow(RunContext& ctx, bool accepted) {
  F_CIERCUAD(ctx);
  ctx.con.Bind(kEsc, F_ESCAPE);
  if (!accepted) ctx.g.MOPCION = " ";
  return accepted;
}

}  // namespace

bool F_REGIM(RunContext& ctx, std::string_view value, char kind) {
  const char c = FirstChar(value);
  if (kind == '3') return c == ' ' || c == '1' || c == '2';
  if (c == ' ' || c == '+') return true;
  SoundWarning(ctx);
  return false;
}

bool F_WHEREGIM(RunContext& ctx, RegimeField& field) {
  F_WHEN(ctx, 1, kRegimeHelp);
  CloseRegimeTable(ctx, field);
  F_ABRECUAD(ctx, kTableTop, kTableLeft, kTableBottom, kTableRight, " TABLA DE REGIMENES ");
  for (int code = 0; code <= 9; ++code) {
    ctx.con.Say(kTableFirstRow + code, kTableCol,
                std::to_string(code) + " : " + std::string(A_REGIM[code + 1]));
  }
  field.table_open = true;
  return true;
}

bool F_VALREGIM(RunContext& ctx, std::string_view code, RegimeField& field) {
  const char c = FirstChar(code);
  if (!IsDigit(c)) {
    SoundWarning(ctx);
    return false;
  }
  CloseRegimeTable(ctx, field);
  // The code just typed stays visible while a window is asked over the page.
  if (GetField* active = ActiveField(ctx)) active->Draw(ctx.con.screen(), true);
  ctx.con.Clear(kNamesRow, kRegimeNameCol, kNamesRow, 78);
  ctx.con.Say(kNamesRow, kRegimeNameCol, A_REGIM[c - '0' + 1]);
  if (c == '3') return F_REGTRANS(ctx, field.data);
  if (c == '4') return F_REGCOOPE(ctx, field.data);
  return true;
}

void CloseRegimeTable(RunContext& ctx, RegimeField& field) {
  if (!field.table_open) return;
  F_CIERCUAD(ctx);
  field.table_open = false;
}

bool F_WHETRANS(RunContext& ctx) {
  OpenTypesWindow(ctx, A_TRANS);
  return true;
}

bool F_WHECOOPE(RunContext& ctx) {
  OpenTypesWindow(ctx, A_COOPE);
  return true;
}

bool F_REGTRANS(RunContext& ctx, I3Data& data) {
  OpenWindow(ctx, " CARACTER DE TRANSPARENCIA ");
  std::string type(1, FirstChar(data.M_TIPOTRAN));
  char answer = '-';
  for (;;) {
    if (!AskType(ctx, &type, "1345", F_WHETRANS)) break;
    ctx.con.Say(kTypeRow, kTypeNameInWindowCol, TransName(type[0]));
    ctx.con.Clear(kWinBodyTop, kWinInnerLeft, kWinBodyBottom, kWinInnerRight);
    answer = AskVale(ctx);
    if (answer != '+') break;
    ClearWindowMessage(ctx);
  }
  if (!LeaveWindow(ctx, answer == ' ')) return false;
  data.M_TIPOTRAN = type;
  ShowTypeName(ctx, TransName(type[0]));
  return true;
}

bool F_REGCOOPE(RunContext& ctx, I3Data& data) {
  OpenWindow(ctx, " CARACTER DE COOPERATIVA ");
  std::string kind(1, FirstChar(data.M_TIPOTRAN));
  int rate = static_cast<int>(std::lround(data.M_TIPOCOOP));
  char answer = '-';
  for (;;) {
    if (!AskType(ctx, &kind, "123", F_WHECOOPE)) break;
    ctx.con.Say(kTypeRow, kTypeNameInWindowCol, CoopName(kind[0]));
    ctx.con.Clear(kWinBodyTop, kWinInnerLeft, kWinBodyBottom, kWinInnerRight);
    if (!AskRate(ctx, &rate)) break;
    answer = AskVale(ctx);
    if (answer != '+') break;
    ClearWindowMessage(ctx);
    ctx.con.Clear(kWinBodyTop, kWinInnerLeft, kWinBodyBottom, kWinInnerRight);
  }
  if (!LeaveWindow(ctx, answer == ' ')) return false;
  data.M_TIPOTRAN = kind;
  data.M_TIPOCOOP = rate;
  ShowTypeName(ctx, CoopName(kind[0]));
  return true;
}

void ShowRegimeNames(RunContext& ctx, const I3Data& data) {
  const char regime = data.Flag(1);
  ctx.con.Clear(kNamesRow, kRegimeNameCol, kNamesRow, 78);
  if (IsDigit(regime)) ctx.con.Say(kNamesRow, kRegimeNameCol, A_REGIM[regime - '0' + 1]);
  // Only a transparent entity shows its type beside the regime when the page
  // is drawn; a cooperative's kind appears there once its window accepts it.
  if (regime == '3') ctx.con.Say(kNamesRow, kTypeNameCol, TransName(FirstChar(data.M_TIPOTRAN)));
}

}  // namespace talvera
