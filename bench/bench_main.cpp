// Entry point of the benchmarks.  "--make-installation=DIR" writes the
// synthetic installation the table benchmarks run on and exits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "synthetic_install.h"

int main(int argc, char** argv) {
  const char* kMake = "--make-installation=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kMake, std::strlen(kMake)) == 0) {
      const talvera::Status s = talvera::bench::MakeInstallation(argv[i] + std::strlen(kMake));
      std::fprintf(stderr, "%s\n", s.ToString().c_str());
      return s.ok() ? 0 : 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
