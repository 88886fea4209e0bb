// Benchmarks of the table engine on a synthetic full installation.
//
//   build/bench/talvera_bench                      run every benchmark
//   build/bench/talvera_bench --make-installation=DIR
//                                                  only write the tables
//
// The installation is written once into a temporary folder (or reused from
// $TALVERA_BENCH_DIR when that names a folder holding one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "store/table_structures.h"
#include "synthetic_install.h"

namespace talvera::bench {
namespace {

// The folder of the installation, made at first use.
struct Installation {
  static const std::string& Dir() { return SharedInstallationDir(); }
};

// The four tables of one workstation, opened as at start-up.
struct Workstation {
  DbfContext context;
  DbfTable tables[4];

  Status Open() {
    const auto defs = InstallationTables();
    for (size_t i = 0; i < defs.size(); ++i) {
      const std::string dir = Installation::Dir() + "/";
      Status s = tables[i].Open(dir + defs[i]->file, DbfOpenMode::kShared, &context);
      if (s.ok()) s = tables[i].UseIndex(dir + defs[i]->index_file, defs[i]->key);
      if (!s.ok()) return s;
    }
    return Status::Ok();
  }
  DbfTable& datos() { return tables[3]; }
};

void Check(benchmark::State& state, const Status& s) {
  if (!s.ok()) state.SkipWithError(s.ToString().c_str());
}

double Round2(double value) { return std::round(value * 100) / 100; }

void BM_OpenAllTables(benchmark::State& state) {
  Installation::Dir();
  for (auto _ : state) {
    Workstation w;
    Check(state, w.Open());
    benchmark::DoNotOptimize(w.tables[3].RecCount());
  }
}
BENCHMARK(BM_OpenAllTables)->Unit(benchmark::kMillisecond);

// Seek company n's balance sheet and load its 4 rows of 70 values.
void BM_LoadSection4Rows(benchmark::State& state) {
  Workstation w;
  Check(state, w.Open());
  std::mt19937 rng(1);
  double values[4][kDatosValueCount];
  for (auto _ : state) {
    bool found = false;
    Check(state,
          w.datos().Seek(SectionKey(static_cast<int>(rng() % kCompanies) + 1, "B "), &found));
    for (int row = 0; row < 4; ++row) {
      for (int n = 1; n <= kDatosValueCount; ++n) {
        values[row][n - 1] = Round2(w.datos().Number(DatosValueField(n)));
      }
      if (row < 3) Check(state, w.datos().Skip());
    }
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_LoadSection4Rows)->Unit(benchmark::kMicrosecond);

// The write-back pattern: seek, then for each of the 4 rows lock and write
// its 70 values, moving forward; release the locks.  No fsync.
void BM_SaveSection4Rows(benchmark::State& state) {
  Workstation w;
  Check(state, w.Open());
  std::mt19937 rng(2);
  for (auto _ : state) {
    const int company = static_cast<int>(rng() % kCompanies) + 1;
    bool found = false;
    Check(state, w.datos().Seek(SectionKey(company, "B "), &found));
    for (int row = 0; row < 4; ++row) {
      Check(state, w.datos().RecLock(0));
      for (int n = 1; n <= kDatosValueCount; ++n) {
        Check(state, w.datos().SetField(DatosValueField(n), company * 1000.25 + n * 0.01 + row));
      }
      if (row < 3) Check(state, w.datos().Skip());
    }
    Check(state, w.datos().UnlockAll());
  }
}
BENCHMARK(BM_SaveSection4Rows)->Unit(benchmark::kMicrosecond);

// Every row of SOCDATOS with all 70 values read, in large blocks.
void BM_FullScanSocdatos(benchmark::State& state) {
  Workstation w;
  Check(state, w.Open());
  int64_t rows = 0;
  for (auto _ : state) {
    double total = 0;
    Check(state, w.datos().Scan([&](uint32_t, const DbfRecordView& row) {
      for (int n = 1; n <= kDatosValueCount; ++n) total += row.Number(DatosValueField(n));
      ++rows;
      return true;
    }));
    benchmark::DoNotOptimize(total);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullScanSocdatos)->Unit(benchmark::kMillisecond);

// The same through the current-record model: GoTop and Skip in index order.
void BM_FullScanSocdatosBySkip(benchmark::State& state) {
  Workstation w;
  Check(state, w.Open());
  for (auto _ : state) {
    double total = 0;
    Check(state, w.datos().GoTop());
    while (!w.datos().Eof()) {
      for (int n = 1; n <= kDatosValueCount; ++n) total += w.datos().Number(DatosValueField(n));
      Check(state, w.datos().Skip());
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FullScanSocdatosBySkip)->Unit(benchmark::kMillisecond);

// "Restaurar Indices": rebuild and write the four indexes.
void BM_RebuildAllIndexes(benchmark::State& state) {
  Workstation w;
  Check(state, w.Open());
  for (auto _ : state) {
    for (DbfTable& t : w.tables) Check(state, t.Reindex());
  }
}
BENCHMARK(BM_RebuildAllIndexes)->Unit(benchmark::kMillisecond);

// Reads a whole file in 1 MiB blocks into one reused buffer; returns the
// sum of its bytes so the reading cannot be skipped.
uint64_t ReadInBlocks(const std::string& path, std::string* buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  uint64_t sum = 0;
  size_t got = 0;
  for (off_t at = 0; fd >= 0; at += static_cast<off_t>(got)) {
    if (!PreadFull(fd, buffer->data(), buffer->size(), at, &got, path).ok() || got == 0) break;
    sum += static_cast<uint8_t>((*buffer)[got - 1]);
  }
  if (fd >= 0) ::close(fd);
  return sum;
}

// The floor for the rebuild: read the four tables whole and write files of
// the size of their indexes the same crash-safe way (temporary file, fsync,
// rename).
void BM_ReadTablesWriteIndexBytes(benchmark::State& state) {
  const auto defs = InstallationTables();
  const std::string dir = Installation::Dir() + "/";
  std::vector<std::string> index_bytes;
  for (const TableDefinition* t : defs) {
    index_bytes.emplace_back();
    Check(state, ReadFileToString(dir + t->index_file, &index_bytes.back()));
  }
  std::string buffer(1 << 20, '\0');
  for (auto _ : state) {
    for (size_t i = 0; i < defs.size(); ++i) {
      benchmark::DoNotOptimize(ReadInBlocks(dir + defs[i]->file, &buffer));
      Check(state, WriteFileAtomically(dir + "SCRATCH.TMP", index_bytes[i]));
    }
  }
  std::remove((dir + "SCRATCH.TMP").c_str());
}
BENCHMARK(BM_ReadTablesWriteIndexBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvera::bench
