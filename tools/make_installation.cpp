// make_installation DRIVE_DIR TEXTS_SOURCE
// make_installation --at INSTALL_DIR TEXTS_SOURCE
//
// Builds the ready installation DRIVE_DIR/TALV16 (tables, templates, folders)
// from the texts source data/soctexto.txt, or the installation directory
// INSTALL_DIR of any name (its parent is the drive); a rebuild keeps the
// user's data.
#include <cstdio>
#include <cstring>

#include "store/installation.h"

int main(int argc, char** argv) {
  const bool at = argc == 4 && std::strcmp(argv[1], "--at") == 0;
  if (argc != 3 && !at) {
    std::fprintf(stderr, "usage: %s DRIVE_DIR TEXTS_SOURCE\n       %s --at INSTALL_DIR TEXTS_SOURCE\n",
                 argv[0], argv[0]);
    return 2;
  }
  const talvera::Status s = at ? talvera::BuildInstallationAt(argv[2], argv[3])
                               : talvera::BuildInstallation(argv[1], argv[2]);
  if (!s.ok()) {
    std::fprintf(stderr, "make_installation: %s\n", s.ToString().c_str());
    return 1;
  }
  return 0;
}
