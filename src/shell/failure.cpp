#include "shell/failure.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "platform/codepage.h"
#include "platform/cp850_literal.h"
#include "platform/dos_path.h"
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
constexpr std::string_view kChoicesNoRetry = "[A] Abandonar / [S] Salir del programa";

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
      {"unknown type", "Un campo es de un tipo desconocido"},
      {"lost its header", "El fichero ha perdido su cabecera"},
      // "Hay un diario de grabación que no es válido"
      {"journal", "Hay un diario de grabaci\xA2n que no es v\xA0lido"},
      {"not a regular file", "No es un fichero normal"},
      {"too large", "Fichero demasiado grande"},
  };
  const std::string said = status.ToString();
  for (const Line& l : kLines) {
    if (said.find(l.found) != std::string::npos) return std::string(l.line);
  }
  return {};
}

}  // namespace

std::string SystemErrorPhrase(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
      return "El disco está lleno"_cp850;
    case EACCES:
    case EPERM:
      return "Permiso denegado";
    case EROFS:
      return "El disco sólo admite lectura"_cp850;
    case EISDIR:
      return "En su lugar hay una carpeta";
    case ENOENT:
    case ENOTDIR:
      return "Falta el fichero o carpeta";
    case EFBIG:
      return "Fichero demasiado grande";
    case EMFILE:
    case ENFILE:
      return "Demasiados ficheros abiertos";
    case ENAMETOOLONG:
      return "Nombre demasiado largo";
    case EIO:
      return "Error de lectura o escritura";
    default:
      return {};
  }
}

std::string FailurePhrase(const Status& status) {
  if (std::string phrase = SystemErrorPhrase(status.system_error()); !phrase.empty()) {
    return phrase;
  }
  if (status.IsInvalidArgument() && (status.ToString().find("leaves the drive") != std::string::npos ||
                                     status.ToString().find("not a file name") != std::string::npos)) {
    return "Ruta fuera del disco";
  }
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

// The file name in code page 850 as the program calls it (its DOS path),
// its end kept when it is too long.
std::string FileText(const RunContext& ctx, const Status& status, size_t width) {
  std::string name = Utf8ToCp850(ToDosPath(ctx.paths, status.context()));
  if (name.empty()) name = "?";
  if (name.size() > width) name = "..." + name.substr(name.size() - (width - 3));
  return name;
}

void DrawWindow(RunContext& ctx, const Status& status, std::string_view choices) {
  F_ABRECUAD(ctx, kTop, kLeft, kBottom, kRight, kTitle);
  const size_t width = static_cast<size_t>(kTextWidth) - kFileLabel.size();
  ctx.con.Say(kTop + 4, kTextCol, std::string(kFileLabel) + FileText(ctx, status, width));
  ctx.con.Say(kTop + 5, kTextCol, std::string(kErrorLabel) + FailurePhrase(status));
  const std::string wrong = WhatIsWrong(status);
  if (!wrong.empty()) ctx.con.Say(kTop + 6, kTextCol + static_cast<int>(kErrorLabel.size()), wrong);
  ctx.con.Say(kBottom - 1, kTextCol, choices);
  ctx.con.SetCursor(kBottom - 1, kTextCol + static_cast<int>(choices.size()) + 1);
}

// Shows the window for `status` and waits for one of the offered keys;
// any other key sounds the warning.
Choice AskChoice(RunContext& ctx, const Status& status, bool can_give_up, bool can_retry = true) {
  const Scheme scheme = ctx.con.colour();
  const int cursor_row = ctx.con.screen().cursor_row();
  const int cursor_col = ctx.con.screen().cursor_col();
  DrawWindow(ctx, status,
             !can_retry ? kChoicesNoRetry : can_give_up ? kChoicesGiveUp : kChoicesNoGiveUp);
  SoundWarning(ctx);
  for (;;) {
    const Key key = ctx.con.Inkey();
    const int upper = IsCharKey(key) ? Cp850Upper(static_cast<uint8_t>(key)) : -1;
    Choice choice;
    if (upper == 'R' && can_retry) {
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
  // Inside a save unit the unit asks, once the save's locks are released.
  if (ctx_.save_units > 0) return FailureAnswer::kGiveUp;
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
    Status status = op();
    if (status.ok()) return true;
    if (ctx.save_units > 0) throw StoreFailure{std::move(status)};
    if (window.OnFailure(status) == FailureAnswer::kGiveUp) return false;
  }
}

bool RetryCanSucceed(const Status& status) {
  switch (status.system_error()) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EFBIG:
      return false;
    default:
      break;
  }
  return !status.IsInvalidArgument() && !status.IsCorruption() && !status.IsNotFound();
}

namespace {

// The locks of the four tables, by table: whole-table lock, records.
struct HeldLocks {
  bool table[4] = {};
  std::vector<uint32_t> records[4];
};

HeldLocks LocksHeld(Store& db) {
  HeldLocks held;
  for (Area area : kAllAreas) {
    const size_t i = static_cast<size_t>(area) - 1;
    held.table[i] = db.table(area).TableLocked();
    held.records[i] = db.table(area).LockedRecords();
  }
  return held;
}

// Drops the rows of an unfinished save and releases every lock taken since
// `held` (the reservation of the open company stays).  Nothing here can be
// retried: what fails is left to the next operation on the table.
void ReleaseWhatTheSaveTook(Store& db, const HeldLocks& held) {
  for (Area area : kAllAreas) {
    const size_t i = static_cast<size_t>(area) - 1;
    DbfTable& t = db.table(area);
    t.AbandonBatch();
    if (t.TableLocked() && !held.table[i]) {
      (void)t.UnlockAll();
      continue;
    }
    const std::vector<uint32_t> now = t.LockedRecords();
    for (uint32_t r : now) {
      if (std::find(held.records[i].begin(), held.records[i].end(), r) == held.records[i].end()) {
        (void)t.Unlock(r);
      }
    }
  }
}

}  // namespace

std::string RefusedValueMessage(const RefusedValue& r) {
  std::string what;
  if (!r.section.empty() && r.value > 0) {
    what = "APARTADO \"" + r.section + "\" FILA " + std::to_string(r.row) + " VALOR " +
           std::to_string(r.value) +
           (std::isfinite(r.amount) ? " DEMASIADO GRANDE" : " NO VALIDO");
  } else if (!r.section.empty()) {
    what = "APARTADO \"" + r.section + "\" FILA " + std::to_string(r.row) +
           ": TEXTO DEMASIADO LARGO";
  } else {
    what = "EL CAMPO " + r.field + " DE " + r.table + " NO ADMITE EL DATO";
  }
  return "¡ "_cp850 + what + " ! NO SE HA GRABADO NADA";
}

bool SaveAsUnit(RunContext& ctx, const std::function<void()>& save) {
  if (ctx.save_units > 0) {
    save();
    return true;
  }
  const HeldLocks held = LocksHeld(ctx.db);
  for (;;) {
    Status failure;
    ++ctx.save_units;
    try {
      save();
      --ctx.save_units;
      return true;
    } catch (const RefusedValue& refused) {
      --ctx.save_units;
      ReleaseWhatTheSaveTook(ctx.db, held);
      SoundWarning(ctx);
      MessageAndWait(ctx, RefusedValueMessage(refused));
      ClearMessageLine(ctx);
      return false;
    } catch (const StoreFailure& f) {
      --ctx.save_units;
      failure = f.status;
    } catch (...) {
      --ctx.save_units;
      throw;
    }
    ReleaseWhatTheSaveTook(ctx.db, held);
    switch (AskChoice(ctx, failure, true, RetryCanSucceed(failure))) {
      case Choice::kRetry:
        continue;
      case Choice::kGiveUp:
        return false;
      case Choice::kExit:
        throw ProgramExit{};
    }
  }
}

}  // namespace talvera
