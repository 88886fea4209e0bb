#include "menus/main_menu.h"

#include <string>
#include <string_view>

#include "entry/renta.h"
#include "menus/declaration_menu.h"
#include "platform/cp850_literal.h"
#include "shell/failure.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "shell/title_screen.h"
#include "shell/windows.h"
#include "utilities/listings.h"
#include "utilities/maintenance.h"

namespace talvera {
namespace {

constexpr int kItemCol = 17;

// A menu screen: the background, its title centred on row 3 and its items
// on rows 8, 10, 12 ... from column 17.
void DrawMenu(RunContext& ctx, std::string_view title,
              std::initializer_list<std::string_view> items) {
  RestoreMenuBackground(ctx);
  F_CENTRA(ctx, 3, 1, 78, title);
  int row = 8;
  for (std::string_view item : items) {
    ctx.con.Say(row, kItemCol, item);
    row += 2;
  }
}

// "1": the company prompt and the declaration menu, until the user leaves
// the prompt.
void PrepareDeclarations(RunContext& ctx) {
  Globals& g = ctx.g;
  g.MNUMERO = 0;
  for (;;) {
    g.MOPCION = "1";
    g.MNOMBRE = std::string(35, ' ');
    g.MREGISLIS = 0;
    g.MREGIS = 0;
    g.MMENSAJE = kAltaHint;
    RestoreMenuBackground(ctx);
    F_CENTRA(ctx, 3, 1, 78, " 1.- PREPARAR DECLARACIONES ");
    if (F_RENTA(ctx) == "-") return;
    F_SOCENTRA(ctx);
  }
}

// "2": the listings sub-menu.
void Listings(RunContext& ctx) {
  for (;;) {
    ctx.g.MMENSAJE.clear();
    DrawMenu(ctx, " 2.- LISTADOS INFORMATIVOS ",
             {"[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
              "[3] De Declaraciones Impresas", "[4] Total de Declarantes"});
    const std::string option = F_OPCION(ctx, "1234-", ctx.g.MMENSAJE);
    if (option == "-") return;
    RestoreMenuBackground(ctx);
    ENTRALIS(ctx, option[0]);
  }
}

// "3": the file maintenance sub-menu.
void Maintenance(RunContext& ctx) {
  for (;;) {
    DrawMenu(ctx, " 3.- MANTENIMIENTO DE FICHEROS ",
             {"[1] Restaurar Indices", "[2] Eliminar una Declaración"_cp850, "[3] Configuraciones",
              "[4] Traspaso desde 2015"});
    const std::string option = F_OPCION(ctx, "1234-", ctx.g.MMENSAJE);
    if (option == "-") return;
    RestoreMenuBackground(ctx);
    ENTRAMAN(ctx, option[0], F_RENTA);
  }
}

// The title screen with the three boxes of the menu background over it.
void DrawExitScreen(RunContext& ctx) {
  TITULSOC(ctx);
  DrawMenuFrames(ctx);
  F_CENTRA(ctx, 3, 1, 78, " SALIR DEL PROGRAMA ");
}

// The farewell: the line on row 23, then the tables closed.
void Leave(RunContext& ctx) {
  SoundWarning(ctx);
  ClearMessageLine(ctx);
  ShowMessage(ctx, kFarewell);
  ctx.con.display().Present(ctx.con.screen());
  Must(ctx, [&] { return CloseTables(ctx.db); });
}

}  // namespace

const char* const kFarewell = "Salida de TALVERA-16. Gracias por su utilización"_cp850;

bool ConfirmExit(RunContext& ctx) {
  DrawExitScreen(ctx);
  return AskOneChar(ctx, "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"_cp850, 19, "+-") == "+";
}

void MainMenu(RunContext& ctx) {
  for (;;) {
    DrawMenu(ctx, " MENU DE TALVERA-16 ",
             {"[1] Preparar Declaraciones", "[2] Listados Informativos",
              "[3] Mantenimiento de Ficheros"});
    const char choice = F_OPCION(ctx, "123-", ctx.g.MMENSAJE)[0];
    if (choice != '-') {
      if (choice == '1') PrepareDeclarations(ctx);
      if (choice == '2') Listings(ctx);
      if (choice == '3') Maintenance(ctx);
      continue;
    }
    if (ConfirmExit(ctx)) break;
  }
  Leave(ctx);
}

int RunProgram(RunContext& ctx) {
  try {
    StartUp(ctx);
    MainMenu(ctx);
    return 0;
  } catch (const ProgramExit& exit) {
    (void)CloseTables(ctx.db);  // ending anyway: nothing more to tell the user
    return exit.exit_code;
  }
}

}  // namespace talvera
