// Running an external program (the viewer named by MMEMDIRWIN) with one
// argument and waiting for it to end.  No shell is involved: the argument is
// passed as it is, whatever characters it holds.
#ifndef TALVERA_PLATFORM_RUNNER_H_
#define TALVERA_PLATFORM_RUNNER_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"
#include "platform/status.h"

namespace talvera {

// Finds the program a setting names: "C:\WINDOWS\NOTEPAD" or "LESS".  Tries the
// DOS path on the drive (case-insensitive, with or without ".EXE"/".COM"), then
// the last component of the name, lower-cased and as written, in the PATH.
Status FindProgram(const InstallPaths& paths, std::string_view program, std::string* host_program);

// Runs `host_program` with `args` and waits for it to end; `*exit_code` gets
// its exit status (128 + signal when it was killed).  The caller suspends the
// console around the call.
Status RunAndWait(const std::string& host_program, const std::vector<std::string>& args,
                  int* exit_code);

// Like RunAndWait, with the program's standard output collected in
// `*output` (standard input and error stay the caller's).
Status RunCapturingOutput(const std::string& host_program, const std::vector<std::string>& args,
                          std::string* output, int* exit_code);

// The executable named `name` in the folders of PATH (or `name` itself when
// it holds a '/'); NotFound when there is none.
Status FindInSearchPath(const std::string& name, std::string* host_program);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_RUNNER_H_
