// Benchmarks of the table engine on a synthetic full installation.
//
//   build/bench/talvera_bench                      run every benchmark
//   build/bench/talvera_bench --make-installation=DIR
//                                                  only write the tables
//
// Each process works on fresh copies of the installations
// (synthetic_install.h).  Benchmarks with an argument run on the full
// installation (1) and on the one ten times larger (10).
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

// The folder of the installation of a benchmark's size argument.
const std::string& DirOf(const benchmark::State& state) {
  return InstallationDir(static_cast<Size>(state.range(0)));
}

// The four tables of one workstation, opened as at start-up.
struct Workstation {
  DbfContext context;
  DbfTable tables[4];

  Status Open(const std::string& folder = SharedInstallationDir()) {
    const auto defs = InstallationTables();
    for (size_t i = 0; i < defs.size(); ++i) {
      const std::string dir = folder + "/";
      Status s = tables[i].Open(dir + defs[i]->file, DbfOpenMode::kShared, &context);
      if (s.ok()) s = tables[i].UseIndex(dir + defs[i]->index_file, defs[i]->key);
      if (!s.ok()) return s;
    }
    return Status::Ok();
  }
  DbfTable& datos() { return tables[3]; }
  Status Close() {
    Status first;
    for (DbfTable& t : tables) {
      Status s = t.Close();
      if (first.ok()) first = s;
    }
    return first;
  }
};

void Check(benchmark::State& state, const Status& s) {
  if (!s.ok()) state.SkipWithError(s.ToString().c_str());
}

double Round2(double value) { return std::round(value * 100) / 100; }

void BM_OpenAllTables(benchmark::State& state) {
  const std::string& dir = DirOf(state);
  for (auto _ : state) {
    Workstation w;
    Check(state, w.Open(dir));
    benchmark::DoNotOptimize(w.tables[3].RecCount());
    state.PauseTiming();
    Check(state, w.Close());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAllTables)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Closing the four tables of a workstation that only read: it opened a
// company's balance sheet and text rows, and wrote nothing.
void BM_CloseAfterReading(benchmark::State& state) {
  const std::string& dir = DirOf(state);
  std::mt19937 rng(3);
  for (auto _ : state) {
    state.PauseTiming();
    Workstation w;
    Check(state, w.Open(dir));
    const int company = static_cast<int>(rng() % kCompanies) + 1;
    bool found = false;
    Check(state, w.datos().Seek(SectionKey(company, "B "), &found));
    Check(state, w.tables[2].Seek(SectionKey(company, "I3"), &found));
    state.ResumeTiming();
    Check(state, w.Close());
  }
}
BENCHMARK(BM_CloseAfterReading)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Appending one SOCDATOS row with its key (a section of a random company)
// and releasing its lock: ADDREC as a save does it.
void BM_AppendRow(benchmark::State& state) {
  Workstation w;
  Check(state, w.Open(DirOf(state)));
  std::mt19937 rng(4);
  for (auto _ : state) {
    const int company = static_cast<int>(rng() % kCompanies) + 1;
    Check(state, w.datos().AddRec(0, {{"EMPRESA", company}, {"APARTADO", "ZZ"}}));
    Check(state, w.datos().UnlockAll());
  }
}
BENCHMARK(BM_AppendRow)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Another workstation appended a row: the next positioning takes it in.
void BM_TakeInAppendedRow(benchmark::State& state) {
  Workstation reader, writer;
  Check(state, reader.Open(DirOf(state)));
  Check(state, writer.Open(DirOf(state)));
  std::mt19937 rng(5);
  for (auto _ : state) {
    state.PauseTiming();
    const int company = static_cast<int>(rng() % kCompanies) + 1;
    Check(state, writer.datos().AddRec(0, {{"EMPRESA", company}, {"APARTADO", "ZY"}}));
    Check(state, writer.datos().UnlockAll());
    state.ResumeTiming();
    Check(state, reader.datos().Refresh());
  }
}
BENCHMARK(BM_TakeInAppendedRow)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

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
  Check(state, w.Open(DirOf(state)));
  for (auto _ : state) {
    for (DbfTable& t : w.tables) Check(state, t.Reindex());
  }
}
BENCHMARK(BM_RebuildAllIndexes)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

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
  const std::string dir = DirOf(state) + "/";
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
BENCHMARK(BM_ReadTablesWriteIndexBytes)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvera::bench
