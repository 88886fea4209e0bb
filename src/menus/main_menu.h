// The main menu (module soc): preparing declarations, listings, file
// maintenance and the confirmed exit; and the whole program run on one
// run context.
#ifndef TALVERA_MENUS_MAIN_MENU_H_
#define TALVERA_MENUS_MAIN_MENU_H_

namespace talvera {

struct RunContext;

// Runs the main menu until the user confirms the exit, then shows the
// farewell line and closes the tables.  REQUIRES: StartUp has run.  May
// throw ProgramExit.
void MainMenu(RunContext& ctx);

// The exit dialogue: " SALIR DEL PROGRAMA " over the title screen and
// "¿ SEGURO ?".  True when the exit was confirmed ("+"); "-" redraws nothing
// and returns false.
bool ConfirmExit(RunContext& ctx);

// The program: start-up, then the main menu.  Returns the exit code: 0 after
// the confirmed exit, ProgramExit's code when the user ended the program
// from an error window (the tables are closed in both cases).
int RunProgram(RunContext& ctx);

// "Salida de TALVERA-16. Gracias por su utilización" (code page 850).
extern const char* const kFarewell;

}  // namespace talvera

#endif  // TALVERA_MENUS_MAIN_MENU_H_
