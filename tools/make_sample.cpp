// make_sample INSTALL_DIR TEXTS_SOURCE
//
// Builds a sample installation in INSTALL_DIR (which must not exist or be
// empty; its parent is the drive that gets AEAT/200 and D2_2016): the
// ready installation of make_installation, then the five sample
// declarations of tools/sample (companies 1 to 5), settled and finished
// with the program's own rules, with the registry's deposit folders.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "sample/sample_declarations.h"
#include "store/installation.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INSTALL_DIR TEXTS_SOURCE\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  if (std::filesystem::exists(dir, error) && !std::filesystem::is_empty(dir, error)) {
    std::fprintf(stderr, "make_sample: %s is not empty: the sample goes into a new folder\n",
                 argv[1]);
    return 1;
  }
  const talvera::Status s = talvera::BuildInstallationAt(argv[1], argv[2]);
  if (!s.ok()) {
    std::fprintf(stderr, "make_sample: %s\n", s.ToString().c_str());
    return 1;
  }
  try {
    talvera::SampleInstallation at(argv[1]);
    int number = 1;
    for (talvera::SampleKind kind : talvera::kSampleKinds) {
      talvera::WriteSampleCompany(at, number++, kind);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
