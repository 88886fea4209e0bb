// Cost of the text forms that every printed page and output file goes through.
#include <benchmark/benchmark.h>

#include "output/output_channel.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

void BM_TransformAmount(benchmark::State& state) {
  double x = -1234567.891;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Transform(x, "99,999,999.99"));
    x += 0.37;
  }
}
BENCHMARK(BM_TransformAmount);

void BM_StrDefault(benchmark::State& state) {
  double x = 10.0 / 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StrDefault(x));
    x += 1.01;
  }
}
BENCHMARK(BM_StrDefault);

// A page of a filing file: 60 rows of amounts at fixed columns, to /dev/null.
void BM_PrintPage(benchmark::State& state) {
  OutputChannel out(nullptr, nullptr);
  if (!out.SelectPrintFile("/dev/null").ok()) state.SkipWithError("no /dev/null");
  out.SetDevice(OutputChannel::Device::kPrinter);
  for (auto _ : state) {
    out.SetPrc(0, 0);
    for (int row = 0; row < 60; ++row) {
      out.Say(row, 1, "CAPTION OF THE LINE");
      out.Say(row, 40, OutValue::Masked(row * 1234.56, "99,999,999.99"));
      out.Say(row, 60, OutValue::Masked(-row * 99.5, "99,999,999.99"));
    }
  }
  (void)out.Close();
}
BENCHMARK(BM_PrintPage);

}  // namespace
}  // namespace talvera
