// Entry point of the benchmarks.  "--make-installation=DIR" writes the
// master installations the benchmarks copy (synthetic_install.h) and exits;
// "--start-up=DIR" is the child of the start-up benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "synthetic_install.h"

namespace talvera::bench {
// startup_bench.cpp
int RunStartUpChild(const std::string& dir);
}  // namespace talvera::bench

int main(int argc, char** argv) {
  const char* kMake = "--make-installation=";
  const char* kStartUp = "--start-up=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kMake, std::strlen(kMake)) == 0) {
      const talvera::Status s =
          talvera::bench::MakeMasterInstallations(argv[i] + std::strlen(kMake));
      std::fprintf(stderr, "%s\n", s.ToString().c_str());
      return s.ok() ? 0 : 1;
    }
    if (std::strncmp(argv[i], kStartUp, std::strlen(kStartUp)) == 0) {
      return talvera::bench::RunStartUpChild(argv[i] + std::strlen(kStartUp));
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
