// TALVERA-16: the program started from its installation directory.
//
// The current directory is the installation (tables and settings file); its
// parent is the drive that "\..." paths name.  The terminal is taken over
// for the run and given back at the end, however the run ends: the
// confirmed exit, "end the program" in an error window, or an unexpected
// failure, which is reported on standard error once the terminal is back.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "menus/main_menu.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/terminal.h"
#include "shell/run_context.h"

namespace {

// Runs the program on the terminal; the terminal is given back when this
// returns or throws.
int RunOnTerminal(talvera::Terminal& terminal) {
  talvera::RunContext ctx(terminal, terminal);
  ctx.paths = talvera::InstallPaths::At(".");
  try {
    return talvera::RunProgram(ctx);
  } catch (...) {
    (void)talvera::CloseTables(ctx.db);
    throw;
  }
}

}  // namespace

int main() {
  std::unique_ptr<talvera::Terminal> terminal;
  const talvera::Status status = talvera::Terminal::Open(talvera::TerminalOptions{}, &terminal);
  if (!status.ok()) {
    std::fprintf(stderr, "TALVERA-16: no hay un terminal disponible (%s)\n",
                 status.ToString().c_str());
    return 1;
  }
  int code = 1;
  std::string failure;
  try {
    code = RunOnTerminal(*terminal);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "error desconocido";
  }
  terminal.reset();  // the terminal back before anything is printed
  if (!failure.empty()) {
    std::fprintf(stderr, "TALVERA-16: error interno: %s\n", failure.c_str());
    return 1;
  }
  if (code == 0) std::printf("%s\n", talvera::Cp850ToUtf8(talvera::kFarewell).c_str());
  return code;
}
