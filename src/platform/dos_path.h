// DOS-style paths of the program mapped onto this system.
//
// The program names its files as it always has: "SOCDATOS.DBF" and
// ".\MEMORIAS\MEM16007.TXT" in the installation directory, and
// "\AEAT\200\20016007.SOC" or "\TALV15\SOCMEMOR.MEM" on "the current drive",
// which here is the parent folder of the installation directory.  A drive
// letter ("C:\WINDOWS\NOTEPAD") is dropped and the rest is read as a path on
// the drive.  Backslashes become slashes; names keep the case they are
// written in, and looking up a file that already exists falls back to a
// case-insensitive match of every path component.
#ifndef TALVERA_PLATFORM_DOS_PATH_H_
#define TALVERA_PLATFORM_DOS_PATH_H_

#include <string>
#include <string_view>

#include "platform/status.h"

namespace talvera {

struct InstallPaths {
  std::string install_dir;  // absolute path of the installation directory
  std::string drive_dir;    // its parent: the root of "\..." paths

  // The installation at `dir` (made absolute), on the drive that is its parent.
  static InstallPaths At(const std::string& dir);
};

// The host path for a DOS path, without looking at the file system.
// Returns InvalidArgument for a path that would leave the drive ("..").
Status ToHostPath(const InstallPaths& paths, std::string_view dos_path, std::string* host_path);

// How the program names the host file `host_path` (the reverse of
// ToHostPath): relative to the installation inside it ("SOCDATOS.DBF",
// "MEMORIAS\MEM16007.TXT"), from the root of the drive elsewhere on it
// ("\AEAT\200\20016007.SOC"), the file name alone for any other path;
// a text that is no path (no "/": "LPT1") is returned as it is.
std::string ToDosPath(const InstallPaths& paths, std::string_view host_path);

// The host path of an existing file or folder: the exact path when it exists,
// otherwise the first case-insensitive match of its components; NotFound when
// there is none.
Status ResolveExisting(const std::string& host_path, std::string* actual);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DOS_PATH_H_
