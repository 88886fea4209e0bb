// The installation's settings file as the screens use it: where it is,
// reading it at start-up and writing it whole through the error window.
//
// SOCMEMOR.MEM lives in the installation directory; a file that already
// exists under another case ("socmemor.mem") is the one read and written.
#ifndef TALVERA_SHELL_SETTINGS_IO_H_
#define TALVERA_SHELL_SETTINGS_IO_H_

#include <string>
#include <string_view>

#include "platform/status.h"

namespace talvera {

struct RunContext;

// The host path of a DOS path of the program ("SOCMEMOR.MEM",
// "\TALV15\SOCMEMOR.MEM"): the existing file when there is one, matched
// without regard to case, otherwise the name as written.  A path the drive
// mapping refuses (one that leaves the drive) is never used: InvalidArgument
// naming it.
Status HostPath(const RunContext& ctx, std::string_view dos_path, std::string* host_path);

// The host path of a file of the installation directory named by the
// program itself ("VISSOCIE.TXT", "SOCSOLO1.POS"), which the mapping always
// takes.
std::string InstallationFile(const RunContext& ctx, std::string_view name);

// True when the file of a DOS path exists (any case); `*host_path` (may be
// null) gets its host path.
bool DosFileExists(const RunContext& ctx, std::string_view dos_path, std::string* host_path);

// The host path of SOCMEMOR.MEM.
std::string SettingsFilePath(const RunContext& ctx);

// Reads the settings file at `host_path` over ctx.mem (additive).  A missing
// file changes nothing.  A file that cannot be read, or is damaged, shows
// the error window: retry reads it again, give up goes on with the values
// read so far (the records before the damage), end stops the program.
void ReadSettingsFile(RunContext& ctx, const std::string& host_path);

// Writes every MMEM setting to SOCMEMOR.MEM.  A failure shows the error
// window; false when the user gave up (the file is left as it was).
bool SaveSettingsFile(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_SHELL_SETTINGS_IO_H_
