#include "utilities/maintenance.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "store/deleted_rows.h"
#include "store/locks.h"
#include "store/sections.h"
#include "store/store.h"
#include "store/table_structures.h"
#include "utilities/transfer.h"

namespace talvera {
namespace {

constexpr int kTextCol = 17;
constexpr std::string_view kProcessing = "PROCESANDO . . .";
constexpr std::string_view kContinue = "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"_cp850;
constexpr int kContinueAnswerCol = 19;

using Lines = std::initializer_list<std::pair<int, std::string_view>>;

void ShowLines(RunContext& ctx, Lines lines) {
  for (const auto& [row, text] : lines) ctx.con.Say(row, kTextCol, text);
}

// The confirmation of a task that changes data: true for "+".
bool Continue(RunContext& ctx) {
  return AskOneChar(ctx, kContinue, kContinueAnswerCol, "+-") == "+";
}

void ShowProcessing(RunContext& ctx) {
  ClearMessageLine(ctx);
  ShowMessage(ctx, kProcessing);
  ctx.con.display().Present(ctx.con.screen());
}

void Tell(RunContext& ctx, std::string_view message) {
  SoundWarning(ctx);
  MessageAndWait(ctx, message);
}

// ---- Restaurar Indices ----------------------------------------------------------

constexpr std::string_view kWaitingForCompanies =
    "¡ HAY EMPRESAS ABIERTAS EN OTROS PUESTOS ! ESPERANDO . . .  [-] Salir"_cp850;

// The whole SOCEMPRE table locked.  While other workstations hold companies
// open (their rows locked) it waits, saying so; "-" gives up waiting (false).
bool LockCompanies(RunContext& ctx) {
  DbfTable& t = ctx.db.EMPRE;
  bool told = false;
  for (;;) {
    const Status s = t.LockTable(1);
    if (s.ok()) return true;
    if (!s.IsLocked()) Must(ctx, [&] { return s; });
    if (!told) {
      ClearMessageLine(ctx);
      ShowMessage(ctx, kWaitingForCompanies);
      ctx.con.display().Present(ctx.con.screen());
      told = true;
    }
    while (ctx.con.keys().KeyPending()) {
      if (ctx.con.Inkey() == '-') return false;
    }
  }
}

void RestoreIndexes(RunContext& ctx) {
  F_CENTRA(ctx, 3, 1, 78, " 3.1.- RESTAURAR INDICES ");
  ShowLines(ctx, {{8, "¡ ATENCION ! con esta opción se restauran"_cp850},
                  {9, "             todos los ficheros Indice que"},
                  {10, "             el programa necesita para un"},
                  {11, "             correcto funcionamiento."},
                  {13, "IMPORTANTE : esta opción es conveniente"_cp850},
                  {14, "             realizarla siempre que se haya"},
                  {15, "             salido del programa sin seguir"},
                  {16, "             el orden de los menús."_cp850}});
  if (!Continue(ctx)) return;
  ShowProcessing(ctx);
  Must(ctx, [&] { return ctx.db.TEXTO.Reindex(); });
  // The table lock goes before any error window (SaveAsUnit).
  SaveAsUnit(ctx, [&] {
    if (!LockCompanies(ctx)) return;
    ShowProcessing(ctx);
    // Every reservation freed under the table lock.
    {
      DeletedRowsScope hidden(ctx.db, false);
      DbfTable& t = ctx.db.EMPRE;
      Must(ctx, [&] { return t.GoTop(); });
      while (!t.Eof()) {
        if (t.Text("CARACTER") != "  ") Must(ctx, [&] { return t.SetField("CARACTER", "  "); });
        Must(ctx, [&] { return t.Skip(1); });
      }
    }
    for (Area area : {Area::kEmpre, Area::kCarac, Area::kDatos}) {
      Must(ctx, [&] { return ctx.db.table(area).Reindex(); });
    }
    ReleaseAllLocks(Db(ctx));
    FlushIfWanted(Db(ctx));
  });
  ClearMessageLine(ctx);
}

// ---- Eliminar una Declaración ---------------------------------------------------

constexpr std::string_view kNoCompanyChosen =
    "¡ NO SE HA ELEGIDO NINGUNA EMPRESA ! NO SE ELIMINA NADA"_cp850;

// The company leaves the screen: row 1 cleared, no company open.
void ForgetCompany(RunContext& ctx) {
  ctx.con.Clear(1, 1, 1, 78);
  ctx.g.MNUMERO = 0;
  ctx.g.MMENSAJE.clear();
}

void DeleteDeclaration(RunContext& ctx, const CompanyChooser& choose_company) {
  Globals& g = ctx.g;
  F_CENTRA(ctx, 3, 1, 78, " 3.2.- ELIMINAR UNA DECLARACION ");
  g.MNUMERO = 0;
  g.MNOMBRE = std::string(35, ' ');
  g.MREGISLIS = 0;
  g.MMENSAJE = " ELIJA LA EMPRESA DE TRABAJO";
  const std::string chosen = choose_company(ctx);
  if (chosen == "-") return;
  if (chosen == "+") {  // a new company: there is nothing to delete
    ForgetCompany(ctx);
    return Tell(ctx, kNoCompanyChosen);
  }
  const int number = g.MNUMERO;
  ShowLines(ctx, {{8, "¡ ATENCION ! con esta opción se elimina"_cp850},
                  {9, "             del fichero la Declaración"_cp850},
                  {10, "             que especifique."},
                  {11, "             "},
                  {12, "             "}});
  if (!Continue(ctx)) {
    ReleaseCompany(Db(ctx));
    ForgetCompany(ctx);
    return;
  }
  ShowProcessing(ctx);
  // Every row of the declaration in one save across the three tables.
  if (SaveAsUnit(ctx, [&] { DeleteCompany(Db(ctx, number)); })) {
    ReleaseAllLocks(Db(ctx));
    ReleaseClaim(Db(ctx, number));
  } else {
    ReleaseCompany(Db(ctx, number));
  }
  ForgetCompany(ctx);
  ClearMessageLine(ctx);
}

// ---- Configuraciones --------------------------------------------------------------

constexpr int kLabelCol = 11, kAnswerCol = 32;
constexpr std::string_view kReview = "¿ CORRECTO ?  [ ]  [+] Revisar"_cp850;
constexpr char kBell[] = "\a";
// The marker file kept in line with MMEMSOLO1, and its source.
constexpr char kSolo1Marker[] = "SOCSOLO1.POS";
constexpr char kSolo1Source[] = "SOCSOLO1.NEG";

struct SettingsCopy {
  std::string MSUENA;  // "+" when the warning is the bell
  int MCURSOR = 1;
};

Condition OneOf(std::string& var, std::string choices) {
  return [&var, choices = std::move(choices)](RunContext& c) { return F_MENU(c, var, choices); };
}

// The five fields at column 32 (shown, and read when `edit`).
void SettingsFields(RunContext& ctx, SettingsCopy& w) {
  Settings& m = ctx.mem;
  ctx.con.Say(7, kLabelCol, "Avisos Sonoros     :    (+/-)");
  ctx.con.Say(8, kLabelCol, "Confirmar Entradas :    (+/-)");
  ctx.con.Say(9, kLabelCol, "Tipo de Cursor     :    (1='_'/2='▄'/3='█'/4='▀')"_cp850);
  ctx.con.Say(10, kLabelCol, "Monitor en Color   :    (+/-)");
  ctx.con.Say(12, kLabelCol, "Datos de visor del");
  ctx.con.Say(13, kLabelCol, "Programa de Windows");
  ctx.con.Say(14, kLabelCol, "\\Ruta\\Programa Win.:");
  F_GET(ctx, 7, kAnswerCol, FieldRef(w.MSUENA, "MSUENA"), "#", {}, OneOf(w.MSUENA, "+-"));
  F_GET(ctx, 8, kAnswerCol, FieldRef(m.MMEMCONFIR, "MMEMCONFIR"), "#", {},
        OneOf(m.MMEMCONFIR, "+-"));
  F_GET(ctx, 9, kAnswerCol, FieldRef(w.MCURSOR, "MCURSOR"), "9", {}, [&w](RunContext& c) {
    if (w.MCURSOR >= 1 && w.MCURSOR <= 4) return true;
    SoundWarning(c);
    return false;
  });
  F_GET(ctx, 10, kAnswerCol, FieldRef(m.MMEMCOLOR, "MMEMCOLOR"), "#", {}, OneOf(m.MMEMCOLOR, "+-"));
  F_GET(ctx, 14, kAnswerCol, FieldRef(m.MMEMDIRWIN, "MMEMDIRWIN"), "@!");
}

// The settings take effect: the warning, confirm mode, the cursor, the
// colours with the frame drawn again as the new menu background.
void ApplySettings(RunContext& ctx, const SettingsCopy& w) {
  Settings& m = ctx.mem;
  m.MMEMAVISO = w.MSUENA == "+" ? kBell : "";
  ctx.g.MCURSOR = w.MCURSOR;
  if (!ctx.con.display().HasColour()) m.MMEMCOLOR = "-";
  ApplyConsoleSettings(ctx);  // confirm mode, colours, cursor shape
  DrawMenuBackground(ctx);
  F_CENTRA(ctx, 3, 1, 78, " 3.3.- CONFIGURACIONES ");
}

// SOCSOLO1.POS exists exactly when MMEMSOLO1 is "+".
void KeepSolo1Marker(RunContext& ctx) {
  std::string marker;
  const bool exists = DosFileExists(ctx, kSolo1Marker, &marker);
  if (ctx.mem.MMEMSOLO1 == "+" && !exists) {
    const std::string source = InstallationFile(ctx, kSolo1Source);
    const std::string target = InstallationFile(ctx, kSolo1Marker);
    MustOrGiveUp(ctx, [&] { return CopyFile(source, target); });
  } else if (ctx.mem.MMEMSOLO1 != "+" && exists) {
    MustOrGiveUp(ctx, [&] { return RemoveFile(marker); });
  }
}

void EditSettings(RunContext& ctx) {
  F_CENTRA(ctx, 3, 1, 78, " 3.3.- CONFIGURACIONES ");
  SettingsCopy w;
  w.MSUENA = ctx.mem.MMEMAVISO == kBell ? "+" : "-";
  w.MCURSOR = ctx.g.MCURSOR;
  for (;;) {
    SettingsFields(ctx, w);
    CLEAR_GETS(ctx);
    if (AskOneChar(ctx, kReview, 19, " +") == " ") break;
    ClearMessageLine(ctx);
    SettingsFields(ctx, w);
    READ(ctx);
    if (Updated(ctx)) ApplySettings(ctx, w);
  }
  ctx.mem.MMEMCURSOR = w.MCURSOR;
  ClearMessageLine(ctx);
  SaveSettingsFile(ctx);
  KeepSolo1Marker(ctx);
}

// ---- Traspaso desde 2015 --------------------------------------------------------------

constexpr std::string_view kDirectoryPrompt = "¿ DIRECTORIO ? [        ]  [        ] Salir"_cp850;
constexpr int kDirectoryCol = 20;
constexpr size_t kDirectoryWidth = 8;
// "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \" + name + "!"
constexpr std::string_view kMissingFiles = "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\"_cp850;
// The transfer refused or undone: nothing has changed.
constexpr std::string_view kTablesInUse =
    "¡ FICHEROS EN USO EN OTRO PUESTO ! NO SE HA CAMBIADO NADA"_cp850;
constexpr std::string_view kTransferUndone = "¡ TRASPASO ANULADO ! NO SE HA CAMBIADO NADA"_cp850;

// The file a failure names, its end kept when it is too long for the line.
std::string FileName(const Status& failure) {
  constexpr size_t kWidth = 52;
  const std::string& name = failure.context();
  return name.size() <= kWidth ? name : "..." + name.substr(name.size() - (kWidth - 3));
}

// The previous year's folder: blank when the user leaves (a blank name, or
// "-" as at every prompt).
std::string AskDirectory(RunContext& ctx) {
  std::string MNUEVODIR =
      PadRight(Columns(ctx.mem.MMEMDIRANT, 1, kDirectoryWidth), kDirectoryWidth);
  ClearMessageLine(ctx);
  ShowMessage(ctx, kDirectoryPrompt);
  ctx.con.Bind(Key{'-'}, F_SETMENU);
  F_GET(ctx, kMessageRow, kDirectoryCol, FieldRef(MNUEVODIR, "MNUEVODIR"), "!!!!!!!!");
  READ(ctx);
  ctx.con.Unbind(Key{'-'});
  ClearMessageLine(ctx);
  if (MNUEVODIR == "-") return "";
  return std::string(Trim(MNUEVODIR));
}

void TransferYear(RunContext& ctx) {
  F_CENTRA(ctx, 3, 1, 78, " 3.4.- RECUPERAR DATOS DE 2015 ");
  ShowLines(ctx, {{8, "¡ ATENCION ! con esta opción se borrarán"_cp850},
                  {9, "             todas las Declaraciones ya"},
                  {10, "             introducidas de 2016 y se"},
                  {11, "             añadirán los datos desde el"_cp850},
                  {12, "             ejercicio de 2015."},
                  {14, "IMPORTANTE : Indique el directorio donde"},
                  {15, "             se encuentren los ficheros"},
                  {16, "             de \"TALVERA-15\"."}});
  const std::string name = AskDirectory(ctx);
  if (name.empty()) return;
  for (std::string_view file : kPreviousTables) {
    if (!DosFileExists(ctx, "\\" + name + "\\" + std::string(file), nullptr)) {
      SoundWarning(ctx);
      SoundWarning(ctx);
      MessageAndWait(ctx, std::string(kMissingFiles) + name + "!");
      return;
    }
  }
  ctx.con.Clear(14, 1, 18, 78);
  const std::string dir = "\"\\" + name + "\\";
  ShowLines(ctx, {{14, "IMPORTANTE : Los datos se recuperarán de"_cp850},
                  {15, "             los ficheros de 2015 :"}});
  ctx.con.Say(16, kTextCol, "             " + dir + "SOCEMPRE.DBF\" y");
  ctx.con.Say(17, kTextCol, "             " + dir + "SOCDATOS.DBF\",");
  ctx.con.Say(18, kTextCol, "             " + dir + "SOCCARAC.DBF\".");
  if (!Continue(ctx)) return;  // confirm mode off while it asks
  ShowProcessing(ctx);
  const TransferResult result = TransferFromPreviousYear(ctx, name);
  switch (result.outcome) {
    case TransferOutcome::kDone:
      ClearMessageLine(ctx);
      return;
    case TransferOutcome::kInUse:
      return Tell(ctx, kTablesInUse);
    case TransferOutcome::kFailed:
      ctx.con.Clear(20, 1, 21, 78);
      ctx.con.Say(20, kTextCol, "Fichero : " + FileName(result.failure));
      ctx.con.Say(21, kTextCol, "Problema: " + FailurePhrase(result.failure));
      return Tell(ctx, kTransferUndone);
  }
}

}  // namespace

void ENTRAMAN(RunContext& ctx, char option, const CompanyChooser& choose_company) {
  switch (option) {
    case '1':
      return RestoreIndexes(ctx);
    case '2':
      return DeleteDeclaration(ctx, choose_company);
    case '3':
      return EditSettings(ctx);
    case '4':
      return TransferYear(ctx);
    default:
      return;
  }
}

}  // namespace talvera
