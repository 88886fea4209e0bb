// A synthetic full installation for benchmarks: 998 companies, each with
// about 43 rows of numeric sections in SOCDATOS and 60 rows of text sections
// in SOCCARAC, appended in a shuffled order of (company, section) as years of
// use by several workstations would leave them, and a texts table.
#ifndef TALVERA_BENCH_SYNTHETIC_INSTALL_H_
#define TALVERA_BENCH_SYNTHETIC_INSTALL_H_

#include <string>
#include <vector>

#include "platform/status.h"

namespace talvera::bench {

// The numeric section codes with their row counts, as the program has them.
struct SectionShape {
  const char* code;
  int rows;
};
const std::vector<SectionShape>& NumericSections();
const std::vector<SectionShape>& TextSections();

inline constexpr int kCompanies = 998;

// Writes SOCEMPRE, SOCCARAC, SOCDATOS and SOCTEXTO (.DBF and .NDX) into
// `dir`, replacing what is there.  Deterministic: the same files every time.
Status MakeInstallation(const std::string& dir);

// The folder of the installation the benchmarks share: $TALVERA_BENCH_DIR
// when that names a folder holding one, otherwise a temporary folder made
// at first use and removed when the process ends.  Ends the process when
// the installation cannot be written.
const std::string& SharedInstallationDir();

}  // namespace talvera::bench

#endif  // TALVERA_BENCH_SYNTHETIC_INSTALL_H_
