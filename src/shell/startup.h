// Start-up of the program (module soc): the console behaviour, the settings
// file (migrated from the previous year's installation at the first start),
// the title screen, the four tables, the globals of the run, the first key
// (Ins edits the dealer line) and the menu background.
#ifndef TALVERA_SHELL_STARTUP_H_
#define TALVERA_SHELL_STARTUP_H_

#include <string>
#include <string_view>

#include "platform/date.h"

namespace talvera {

struct RunContext;
struct Settings;

// The previous year's settings file, read at the first start.
inline constexpr char kPreviousSettingsFile[] = "\\TALV15\\SOCMEMOR.MEM";
// The delivered template of the settings file.
inline constexpr char kSettingsTemplateFile[] = "SOCMEMOR.RES";
// The previous-year directory the migration and the normalisation give.
inline constexpr char kPreviousYearDir[] = "TALV15  ";

// Runs start-up in order, from a fresh run context whose `paths` name the
// installation: console, settings, title screen, tables (a table that
// cannot be opened shows the error window), globals, the first key, and the
// menu background saved as MPANTAMENU.  May throw ProgramExit.
void StartUp(RunContext& ctx);

// Start-up steps 2 to 5: the settings file is created (from the previous
// year's file, or the template) when missing and read, the forced settings
// are set in memory and MMEMDIRANT normalised.
void StartUpSettings(RunContext& ctx);

// Start-up step 4: MMEMLIMI2 and MMEMEUROS "+" and MMEMVALEN "-", whatever
// the settings file said (in memory only).
void ForceSettings(Settings& mem);

// MMEMDIRANT as start-up leaves it: a value beginning with "TALV00" to
// "TALV10" becomes "TALV15" padded to 8 characters; any other stays.
std::string NormalisedDirAnt(std::string_view value);

// Sets the globals of the run (start-up step 10): MFECHA `today`, MLONG
// from MMEMPAGINA, MCURSOR from MMEMCURSOR (1 when not 1 to 4), the fiscal
// year and the company's period, no open company, empty prompt suffix,
// empty window stack, and the declaration arrays and regime globals at
// their start values.
void CreateRunGlobals(RunContext& ctx, Date today);

// Today's date on this computer.
Date Today();

}  // namespace talvera

#endif  // TALVERA_SHELL_STARTUP_H_
