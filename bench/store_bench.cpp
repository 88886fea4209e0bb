// Benchmarks of the store on the synthetic installation: opening a company
// (F_DATOSINI: about thirty section seeks) and saving a four-row section
// with the write-back pattern.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>

#include "platform/console_io.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/sections.h"
#include "store/store.h"
#include "synthetic_install.h"

namespace talvera::bench {
namespace {

// A workstation without a terminal: no key is ever asked for here, and the
// error window would be answered "-" (end).
class NoKeys : public KeySource {
 public:
  Key WaitKey() override { return '-'; }
  bool KeyPending() override { return false; }
  void Flush() override {}
};
class NoDisplay : public Display {
 public:
  void Present(const Screen&) override {}
  void Bell() override {}
  bool HasColour() const override { return true; }
};

struct Workstation {
  NoKeys keys;
  NoDisplay display;
  RunContext ctx{keys, display};
  Workstation() {
    ctx.paths = InstallPaths::At(SharedInstallationDir());
    OpenTables(ctx);
  }
  ~Workstation() { (void)CloseTables(ctx); }
};

void BM_OpenCompany(benchmark::State& state) {
  Workstation w;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> company(1, kCompanies);
  for (auto _ : state) {
    benchmark::DoNotOptimize(F_DATOSINI(w.ctx, company(rng)));
  }
}
BENCHMARK(BM_OpenCompany)->Unit(benchmark::kMicrosecond);

void BM_SaveBalanceSheet(benchmark::State& state) {
  Workstation w;
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> company(1, kCompanies);
  Declaration& d = w.ctx.decl;
  for (auto _ : state) {
    w.ctx.g.MNUMERO = company(rng);
    d.A_ACTI1[1] += 1;
    SaveNumericSection(w.ctx, "B ", BalanceRows(std::as_const(d)));
  }
}
BENCHMARK(BM_SaveBalanceSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvera::bench
