#include "shell/prompts.h"

#include <string>

#include "platform/cp850_literal.h"
#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr std::string_view kOpcionPrompt = "¿ OPCION ?   [ ]  [-] Salir"_cp850;
constexpr std::string_view kCorrectoPrompt =
    "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"_cp850;
constexpr std::string_view kObligatorio = "Dato obligatorio";

}  // namespace

std::string AskOneChar(RunContext& ctx, std::string_view prompt, int answer_col,
                       std::string_view choices) {
  ctx.con.set_confirm(false);
  SoundWarning(ctx);
  ctx.g.MOPCION = " ";
  ClearMessageLine(ctx);
  ShowMessage(ctx, prompt);
  const std::string allowed(choices);
  F_GET(ctx, kMessageRow, answer_col, FieldRef(ctx.g.MOPCION, "MOPCION"), "#", {},
        [allowed](RunContext& c) { return F_MENU(c, c.g.MOPCION, allowed); });
  READ(ctx);
  RestoreConfirm(ctx);
  return ctx.g.MOPCION;
}

bool F_MENU(RunContext& ctx, std::string_view answer, std::string_view choices) {
  const size_t len = answer.size();
  if (len > 0) {
    for (size_t i = 0; i + len <= choices.size(); i += len) {
      if (choices.substr(i, len) == answer) return true;
    }
  }
  SoundWarning(ctx);
  return false;
}

std::string F_OPCION(RunContext& ctx, std::string_view choices, std::string_view suffix) {
  return AskOneChar(ctx, std::string(kOpcionPrompt) + std::string(suffix), 18, choices);
}

std::string F_CORRECTO(RunContext& ctx, std::string_view choices, std::string_view suffix) {
  return AskOneChar(ctx, std::string(kCorrectoPrompt) + std::string(suffix), 19, choices);
}

bool F_WHEN(RunContext& ctx, int mode, std::string_view text) {
  ClearMessageLine(ctx);
  if (mode == 1) ShowMessage(ctx, text);
  if (mode == 3) ShowMessage(ctx, std::string(kObligatorio) + std::string(text));
  return true;
}

Condition WhenHelp(int mode, std::string text) {
  return [mode, text = std::move(text)](RunContext& ctx) { return F_WHEN(ctx, mode, text); };
}

bool F_NADA(RunContext&, std::string_view) { return true; }

}  // namespace talvera
