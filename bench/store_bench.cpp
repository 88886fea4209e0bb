// Benchmarks of the store on the synthetic installation: opening a company
// (F_DATOSINI: about thirty section seeks) and saving a four-row section
// with the write-back pattern.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>

#include "store/datosini.h"
#include "store/error_policy.h"
#include "store/sections.h"
#include "store/store.h"
#include "synthetic_install.h"

namespace talvera::bench {
namespace {

// The store alone, without a console: a failed step ends the benchmark.
class GiveUp : public ErrorPolicy {
 public:
  FailureAnswer OnFailure(const Status&) override { return FailureAnswer::kGiveUp; }
};

struct Workstation {
  Store tables;
  GiveUp on_error;
  Workstation() { OpenTables(At(0), SharedInstallationDir()); }
  ~Workstation() { (void)CloseTables(tables); }
  StoreAccess At(int company) { return {tables, company, on_error}; }
};

void BM_OpenCompany(benchmark::State& state) {
  Workstation w;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> company(1, kCompanies);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadDeclaration(w.At(company(rng))));
  }
}
BENCHMARK(BM_OpenCompany)->Unit(benchmark::kMicrosecond);

void BM_SaveBalanceSheet(benchmark::State& state) {
  Workstation w;
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> company(1, kCompanies);
  Declaration d;
  for (auto _ : state) {
    d.A_ACTI1[1] += 1;
    SaveNumericSection(w.At(company(rng)), "B ", BalanceRows(std::as_const(d)));
  }
}
BENCHMARK(BM_SaveBalanceSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvera::bench
