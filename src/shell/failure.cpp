#include "shell/failure.h"

#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/cp850_literal.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

// The window: rows 8 to 17, columns 8 to 71, its message line row 16.
constexpr int kTop = 8, kLeft = 8, kBottom = 17, kRight = 71;
constexpr int kTextCol = kLeft + 3;
constexpr int kTextWidth = kRight - 2 - kTextCol + 1;
constexpr std::string_view kTitle = " ERROR DE FICHERO ";
constexpr std::string_view kFileLabel = "Fichero : ";
constexpr std::string_view kErrorLabel = "Problema: ";
// "[R] Reintentar / [A] Abandonar / [S] Salir del programa"
constexpr std::string_view kChoicesGiveUp =
    "[R] Reintentar / [A] Abandonar / [S] Salir del programa";
constexpr std::string_view kChoicesNoGiveUp = "[R] Reintentar / [S] Salir del programa";

enum class Choice { kRetry, kGiveUp, kExit };

// What is wrong with a file the tables refuse, said in Spanish on the line
// under the problem; empty when the status says nothing more.
std::string WhatIsWrong(const Status& status) {
  struct Line {
    std::string_view found;  // in the detail of the status
    std::string_view line;
  };
  static constexpr Line kLines[] = {
      // "El número de registros de la cabecera no cuadra con el fichero"
      {"record count", "El n\xA3mero de registros de la cabecera no cuadra"},
      {"records the header counts", "El n\xA3mero de registros de la cabecera no cuadra"},
      // "La longitud de registro no cuadra con sus campos"
      {"record length", "La longitud de registro no cuadra con sus campos"},
      {"header length", "La longitud de cabecera no cuadra con sus campos"},
      // "La descripción de los campos está dañada"
      {"field descriptor", "La descripci\xA2n de los campos est\xA0 da\xA4"
                           "ada"},
      {"field terminator", "La descripci\xA2n de los campos est\xA0 da\xA4"
                           "ada"},
      {"not a dBASE III table", "No es una tabla dBASE III"},
      {"lost its header", "El fichero ha perdido su cabecera"},
      // "Hay un diario de grabación que no es válido"
      {"journal", "Hay un diario de grabaci\xA2n que no es v\xA0lido"},
      {"not a regular file", "No es un fichero normal"},
      {"too large", "El fichero es demasiado grande"},
  };
  const std::string said = status.ToString();
  for (const Line& l : kLines) {
    if (said.find(l.found) != std::string::npos) return std::string(l.line);
  }
  return {};
}

}  // namespace

std::string FailurePhrase(const Status& status) {
  switch (status.code()) {
    case Status::Code::kNotFound:
      return "No se encuentra el fichero";
    case Status::Code::kCorruption:
      return "El fichero está dañado"_cp850;
    case Status::Code::kLocked:
      return "El fichero está en uso en otro puesto"_cp850;
    case Status::Code::kInvalidArgument:
      return "El fichero no admite esta operación"_cp850;
    case Status::Code::kIOError:
    case Status::Code::kOk:
      break;
  }
  return "No se puede leer o escribir el fichero";
}

namespace {

// The file name in code page 850, its end kept when it is too long.
std::string FileText(const Status& status, size_t width) {
  std::string name = Utf8ToCp850(status.context());
  if (name.empty()) name = "?";
  if (name.size() > width) name = "..." + name.substr(name.size() - (width - 3));
  return name;
}

void DrawWindow(RunContext& ctx, const Status& status, std::string_view choices) {
  F_ABRECUAD(ctx, kTop, kLeft, kBottom, kRight, kTitle);
  const size_t width = static_cast<size_t>(kTextWidth) - kFileLabel.size();
  ctx.con.Say(kTop + 4, kTextCol, std::string(kFileLabel) + FileText(status, width));
  ctx.con.Say(kTop + 5, kTextCol, std::string(kErrorLabel) + FailurePhrase(status));
  const std::string wrong = WhatIsWrong(status);
  if (!wrong.empty()) ctx.con.Say(kTop + 6, kTextCol + static_cast<int>(kErrorLabel.size()), wrong);
  ctx.con.Say(kBottom - 1, kTextCol, choices);
  ctx.con.SetCursor(kBottom - 1, kTextCol + static_cast<int>(choices.size()) + 1);
}

// Shows the window for `status` and waits for one of the offered keys;
// any other key sounds the warning.
Choice AskChoice(RunContext& ctx, const Status& status, bool can_give_up) {
  const Scheme scheme = ctx.con.colour();
  const int cursor_row = ctx.con.screen().cursor_row();
  const int cursor_col = ctx.con.screen().cursor_col();
  DrawWindow(ctx, status, can_give_up ? kChoicesGiveUp : kChoicesNoGiveUp);
  SoundWarning(ctx);
  for (;;) {
    const Key key = ctx.con.Inkey();
    const int upper = IsCharKey(key) ? Cp850Upper(static_cast<uint8_t>(key)) : -1;
    Choice choice;
    if (upper == 'R') {
      choice = Choice::kRetry;
    } else if (upper == 'S') {
      choice = Choice::kExit;
    } else if (upper == 'A' && can_give_up) {
      choice = Choice::kGiveUp;
    } else {
      SoundWarning(ctx);
      continue;
    }
    F_CIERCUAD(ctx);
    ctx.con.SetColour(scheme);
    ctx.con.SetCursor(cursor_row, cursor_col);
    return choice;
  }
}

}  // namespace

FailureAnswer ErrorWindow::OnFailure(const Status& failure) {
  switch (AskChoice(ctx_, failure, can_give_up_)) {
    case Choice::kRetry:
      return FailureAnswer::kRetry;
    case Choice::kGiveUp:
      return FailureAnswer::kGiveUp;
    case Choice::kExit:
      break;
  }
  throw ProgramExit{};
}

void Must(RunContext& ctx, const std::function<Status()>& op) {
  ErrorWindow window(ctx);
  RunStep(window, op);
}

bool MustOrGiveUp(RunContext& ctx, const std::function<Status()>& op) {
  ErrorWindow window(ctx, true);
  for (;;) {
    const Status status = op();
    if (status.ok()) return true;
    if (window.OnFailure(status) == FailureAnswer::kGiveUp) return false;
  }
}

}  // namespace talvera
