// The one main() of the benchmark program; benchmarks live in the other files.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
