#include "forms/internet_file.h"

#include <string>
#include <string_view>
#include <vector>

#include "output/filing_file.h"
#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "shell/db.h"
#include "shell/filing_review.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/snapshot.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr std::string_view kFolder = "\\AEAT\\200";
constexpr std::string_view kTitle = " 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES ";

constexpr std::string_view kPrintPrompt = "¿ IMPRIMIR ?  [ ]  [-] Salir "_cp850;
// "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?" and, at column 53, "[ ] [+] Sí / [-] No"
constexpr std::string_view kMarkPrompt = "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"_cp850;
constexpr std::string_view kMarkChoices = "[ ] [+] Sí / [-] No"_cp850;
constexpr int kMarkCol = 53;

void DrawScreen(RunContext& ctx) {
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78, kTitle);
  const std::string number = FixedDigits(ctx.g.MNUMERO, 0);
  const std::string lines[] = {
      "Con esta opción se prepara el fichero para Internet"_cp850,
      "del Impuesto de Sociedades que se guardará en la"_cp850,
      "carpeta \\Aeat\\200 del disco origen del programa",
      "con el nombre : 20016" + std::string(3 - number.size(), '0') + number + ".SOC.",
      "",
      "Para todas las entidades sujetas al Impuesto sobre",
      "Sociedades, es obligatoria la presentación por"_cp850,
      "Internet mediante el fichero generado con la opción"_cp850,
      "del programa \"P \".",
  };
  int row = 6;
  for (const std::string& line : lines) ctx.con.Say(row++, 10, line);
}

// "¿ IMPRIMIR ?": a space goes on, "-" (which ends the field at once) does not.
bool AskPrint(RunContext& ctx) {
  std::string answer = " ";
  ctx.con.set_confirm(false);
  ctx.con.Bind(Key{'-'}, F_SETMENU);
  ClearMessageLine(ctx);
  SoundWarning(ctx);
  ShowMessage(ctx, kPrintPrompt);
  ReadAnswer(ctx, answer, "!", 19, " -");
  ctx.con.Unbind(Key{'-'});
  RestoreConfirm(ctx);
  return answer != "-";
}

// Why a file could not be written, in the program's words (at most 26
// characters, so the message fits row 23): the system's own text never
// reaches the screen.
std::string Reason(const Status& s) {
  const std::string said = s.ToString();
  const auto says = [&said](std::string_view text) { return said.find(text) != std::string::npos; };
  if (says("ermission denied") || says("not permitted")) return "SIN PERMISO DE ESCRITURA";
  if (says("No space") || says("quota")) return "DISCO LLENO";
  if (says("Read-only")) return "DISCO SOLO DE LECTURA";
  if (says("Is a directory")) return "ES UNA CARPETA";
  if (says("Not a directory") || says("File exists")) return "\\AEAT NO ES UNA CARPETA";
  if (s.IsNotFound()) return "FALTA LA CARPETA";
  return "ERROR DE ESCRITURA";
}

std::string CannotWrite(const std::string& file, const Status& s) {
  return "¡ NO SE PUEDE GRABAR "_cp850 + file + ": " + Reason(s) + " !";
}

// After a new file could not be written: the previous one, whose figures
// may no longer be the declaration's, is renamed "20016nnn.OLD" (replacing
// an older one) so that it can never be sent by mistake.  The row-23
// message saying what became of it; "" when there was none.
std::string SetAsidePreviousFile(RunContext& ctx, const std::string& name) {
  std::string previous;
  if (!DosFileExists(ctx, name, &previous) || IsDirectory(previous)) return {};
  const std::string old_name = name.substr(0, name.size() - 4) + ".OLD";
  std::string host_old;
  if (HostPath(ctx, old_name, &host_old).ok() && RenameFile(previous, host_old).ok()) {
    return "¡ EL FICHERO ANTERIOR "_cp850 + name + " PASA A LLAMARSE " +
           old_name.substr(old_name.rfind('\\') + 1) + " !";
  }
  if (RemoveFile(previous).ok()) return "¡ SE HA BORRADO EL FICHERO ANTERIOR "_cp850 + name + " !";
  return "¡ NO SE HA PODIDO APARTAR EL FICHERO ANTERIOR "_cp850 + name + " !";
}

// The message of a file that could not be prepared, followed by what
// became of the previous one.
std::vector<std::string> NotPrepared(RunContext& ctx, const std::string& name, std::string message) {
  std::vector<std::string> messages = {std::move(message)};
  if (std::string aside = SetAsidePreviousFile(ctx, name); !aside.empty()) {
    messages.push_back(std::move(aside));
  }
  return messages;
}

}  // namespace

std::string FilingFileName(int company) {
  const std::string number = FixedDigits(company, 0);
  return std::string(kFolder) + "\\20016" + std::string(3 - std::min<size_t>(3, number.size()), '0') +
         number + ".SOC";
}

std::vector<std::string> WriteFilingFile(RunContext& ctx) {
  const std::string name = FilingFileName(ctx.g.MNUMERO);
  const CompanySnapshot snapshot = LoadCompanySnapshot(ctx, ctx.g.MNUMERO);
  FilingOptions options;
  options.file_name = name;
  options.reference = ctx.mem.MMEMREFER == "+";
  const FilingFileBytes file = F_CREAFICH(snapshot, options);
  if (!file.overflows.empty()) {
    const FilingOverflow& o = file.overflows.front();
    std::string page = o.page;
    if (page.back() == ' ') page.pop_back();
    return NotPrepared(ctx, name,
                       "¡ VALOR DEMASIADO GRANDE EN PAGINA "_cp850 + page + (o.sheet > 1 ? "C" : "") +
                           " POSICION " + std::to_string(o.position) + " ! FICHERO NO GRABADO");
  }
  std::string folder, host_file;
  Status s = HostPath(ctx, kFolder, &folder);
  if (s.ok()) s = MakeDirectory(folder);
  if (s.ok()) s = HostPath(ctx, name, &host_file);
  if (!s.ok()) return NotPrepared(ctx, name, CannotWrite(name, s));
  if (const Status s = WriteFileAtomically(host_file, file.bytes); !s.ok()) {
    return NotPrepared(ctx, name, CannotWrite(name, s));
  }
  std::string read_back;
  if (const Status s = ReadFileToString(host_file, &read_back); !s.ok()) {
    (void)RemoveFile(host_file);
    return NotPrepared(ctx, name, CannotWrite(name, s));
  }
  if (const std::string fault = CheckFilingFile(read_back); !fault.empty() || read_back != file.bytes) {
    (void)RemoveFile(host_file);
    return NotPrepared(ctx, name,
                       "¡ "_cp850 + name + " ERRONEO: " +
                           (fault.empty() ? std::string("CONTENIDO") : fault) + " !");
  }
  return {};
}

void INTDIREC(RunContext& ctx) {
  DrawScreen(ctx);
  if (AskPrint(ctx)) {
    // What is missing is read before the file is written; "-" goes back
    // to the declaration to put it right, writing and marking nothing.
    if (!ReviewBeforeFiling(ctx, CheckFor::kFilingFile)) return;
    ClearMessageLine(ctx);
    ShowMessage(ctx, "PREPARANDO -> " + FilingFileName(ctx.g.MNUMERO));
    const std::vector<std::string> failure = WriteFilingFile(ctx);
    if (!failure.empty()) {
      SoundWarning(ctx);
      for (const std::string& message : failure) MessageAndWait(ctx, message);
      // Nothing new was prepared: the declaration is not marked as printed.
      ClearMessageLine(ctx);
      return;
    }
  }
  ClearMessageLine(ctx);
  SoundWarning(ctx);
  ShowMessage(ctx, kMarkPrompt);
  const std::string prompt = std::string(kMarkPrompt) +
                             std::string(static_cast<size_t>(kMarkCol - 4) - kMarkPrompt.size(), ' ') +
                             std::string(kMarkChoices);
  const std::string mark = AskOneChar(ctx, prompt, kMarkCol + 1, "+-");
  SetDeclarationState(Db(ctx), kEstado, mark == "+" ? "+ " : "- ");
}

}  // namespace talvera
