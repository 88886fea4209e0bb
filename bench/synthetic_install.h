// Synthetic installations for benchmarks: 998 companies, each with about 43
// rows of numeric sections in SOCDATOS and 60 rows of text sections in
// SOCCARAC, appended in a shuffled order of (company, section) as years of
// use by several workstations would leave them, and a texts table.  The
// larger installation holds every section `scale` times (10: 429,140 rows in
// SOCDATOS); the empty one has the texts table and no company.
//
// Every benchmark process works on fresh copies: the master installations
// are written once (or found in $TALVERA_BENCH_DIR), and each process copies
// the one it uses into a temporary folder at first use and removes it at
// the end, so what one run appends or changes never reaches the next.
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

// The sizes of installation the benchmarks use.
enum class Size { kEmpty = 0, kFull = 1, kLarge = 10 };

// Writes SOCEMPRE, SOCCARAC, SOCDATOS and SOCTEXTO (.DBF and .NDX) into
// `dir`, replacing what is there: `scale` times every section of 998
// companies (0: no company).  Deterministic: the same files every time.
Status MakeInstallation(const std::string& dir, int scale = 1);

// Writes the three master installations into the folders "empty", "full"
// and "large" of `dir`.
Status MakeMasterInstallations(const std::string& dir);

// A fresh copy of the installation of that size for this process, made at
// first use: copied from the masters in $TALVERA_BENCH_DIR when that names a
// folder holding them, otherwise from masters written into a temporary
// folder.  Everything is removed when the process ends.  Ends the process
// when an installation cannot be written.
const std::string& InstallationDir(Size size);

// The installation of the table and store benchmarks (the full one).
inline const std::string& SharedInstallationDir() { return InstallationDir(Size::kFull); }

// Copies every file of the folder `from` into the new or empty folder `to`.
Status CopyFolder(const std::string& from, const std::string& to);

}  // namespace talvera::bench

#endif  // TALVERA_BENCH_SYNTHETIC_INSTALL_H_
