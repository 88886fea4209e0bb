// make_installation DRIVE_DIR TEXTS_SOURCE
//
// Builds the ready installation DRIVE_DIR/TALV16 (tables, templates, folders)
// from the texts source data/soctexto.txt; a rebuild keeps the user's data.
#include <cstdio>

#include "store/installation.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DRIVE_DIR TEXTS_SOURCE\n", argv[0]);
    return 2;
  }
  const talvera::Status s = talvera::BuildInstallation(argv[1], argv[2]);
  if (!s.ok()) {
    std::fprintf(stderr, "make_installation: %s\n", s.ToString().c_str());
    return 1;
  }
  return 0;
}
