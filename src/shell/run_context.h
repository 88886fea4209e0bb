// RunContext: everything one workstation's run shares.
//
// Every routine of the program takes the run context and reaches the console,
// the settings (MMEM variables) and the named globals through it; nothing
// lives in static storage, so two contexts in one process are two
// independent workstations.  Later subsystems add their own members here
// (tables, declaration arrays, paths, output channel): each member is a plain
// value or a type constructed from the key source and display, and comes
// from a header that does not need the run context (the store is reached
// through shell/db.h, the shell's routines through their own headers).
#ifndef TALVERA_SHELL_RUN_CONTEXT_H_
#define TALVERA_SHELL_RUN_CONTEXT_H_

#include <memory>

#include "platform/console_io.h"
#include "platform/dos_path.h"
#include "model/declaration.h"
#include "platform/printer_port.h"
#include "shell/console.h"
#include "shell/globals.h"
#include "store/settings.h"
#include "store/store.h"

namespace talvera {

// Routines the entry protocol calls for keys of amount pages instead of the
// program's own calculator and converter (shell/calculator.h); empty, as a
// context starts, means the program's own.
struct ShellHooks {
  KeyHandler calculator;  // "+" on amount pages
  KeyHandler converter;   // "/" on amount pages
};

struct RunContext {
  // The console starts with confirm mode, colour and cursor shape taken from
  // the default settings (ApplyConsoleSettings).
  // REQUIRES: `keys` and `display` outlive the context.
  RunContext(KeySource& keys, Display& display);
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  Console con;
  Settings mem;
  Globals g;
  ShellHooks hooks;
  InstallPaths paths;  // installation directory and its drive
  Store db;            // the four tables
  Declaration decl;    // arrays and derived globals of the open company
  std::unique_ptr<PrinterPort> printer;  // "LPT1"; tests put a stand-in here
  // Saves running as units (SaveAsUnit, shell/failure.h): a failure inside
  // one ends it, and the error window waits only once its locks are gone.
  int save_units = 0;
};

// Sets confirm mode from MMEMCONFIR, monochrome when MMEMCOLOR is not "+" or
// the display has no colour, the normal scheme and the cursor shape MCURSOR.
void ApplyConsoleSettings(RunContext& ctx);

// Confirm mode back from the setting MMEMCONFIR ("+" on, otherwise off).
void RestoreConfirm(RunContext& ctx);

// Sounds the warning: writes the setting MMEMAVISO to the console.
void SoundWarning(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_SHELL_RUN_CONTEXT_H_
