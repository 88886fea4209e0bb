// Start-up of the program as a fresh process, on the empty, full and large
// installations, and what single system calls cost on this machine (the
// unit the other figures are made of).
//
// The child is this benchmark binary run with "--start-up=DIR": it runs the
// program's start-up (settings, title screen, the four tables with their
// indexes, the first key) without a terminal, closes the tables as the exit
// does, and ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/console_io.h"
#include "platform/dos_path.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/store.h"
#include "synthetic_install.h"

extern char** environ;

namespace talvera::bench {
namespace {

class EnterKeys : public KeySource {
 public:
  Key WaitKey() override { return kEnter; }
  bool KeyPending() override { return false; }
  void Flush() override {}
};
class NoDisplay : public Display {
 public:
  void Present(const Screen&) override {}
  void Bell() override {}
  bool HasColour() const override { return true; }
};

std::string SelfPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Runs `argv` and waits for it; false when it could not run or failed.
bool RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Start-up on tables nobody has written since the last start.  The first,
// unmeasured start leaves the index files as a start leaves them; the
// tables are left alone for a few seconds first, as between two days of
// work, so that the index files can record that they were checked.
void BM_StartUpProcess(benchmark::State& state) {
  const std::string dir = InstallationDir(static_cast<Size>(state.range(0)));
  const std::string self = SelfPath();
  ::sleep(6);
  if (!RunProcess({self, "--start-up=" + dir})) state.SkipWithError("start-up failed");
  for (auto _ : state) {
    if (!RunProcess({self, "--start-up=" + dir})) state.SkipWithError("start-up failed");
  }
}
BENCHMARK(BM_StartUpProcess)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up after another workstation saved something: a byte of the
// section tables is written again (the same byte) before each start, so
// every key of their indexes is compared with the tables.
void BM_StartUpProcessAfterASave(benchmark::State& state) {
  const std::string dir = InstallationDir(static_cast<Size>(state.range(0)));
  const std::string self = SelfPath();
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* table : {"/SOCDATOS.DBF", "/SOCCARAC.DBF"}) {
      const int fd = ::open((dir + table).c_str(), O_RDWR | O_CLOEXEC);
      char byte = 0;
      if (fd < 0 || ::pread(fd, &byte, 1, 40) != 1 || ::pwrite(fd, &byte, 1, 40) != 1) {
        state.SkipWithError("cannot touch the table");
      }
      if (fd >= 0) ::close(fd);
    }
    state.ResumeTiming();
    if (!RunProcess({self, "--start-up=" + dir})) state.SkipWithError("start-up failed");
  }
}
BENCHMARK(BM_StartUpProcessAfterASave)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The cost of starting any process: /bin/true.
void BM_CallSpawnTrue(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunProcess({"/bin/true"})) state.SkipWithError("/bin/true failed");
  }
}
BENCHMARK(BM_CallSpawnTrue)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A scratch file of 1 MiB in the full installation's folder.
struct Scratch {
  std::string path = SharedInstallationDir() + "/SCRATCH.TMP";
  int fd = -1;
  Scratch() {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string bytes(1 << 20, 'x');
    (void)PwriteFull(fd, bytes.data(), bytes.size(), 0, path);
  }
  ~Scratch() {
    ::close(fd);
    ::unlink(path.c_str());
  }
};

void BM_CallPread4Bytes(benchmark::State& state) {
  Scratch f;
  char bytes[4];
  for (auto _ : state) benchmark::DoNotOptimize(::pread(f.fd, bytes, 4, 4));
}
BENCHMARK(BM_CallPread4Bytes);

void BM_CallPread1MiB(benchmark::State& state) {
  Scratch f;
  std::string bytes(1 << 20, '\0');
  for (auto _ : state) benchmark::DoNotOptimize(::pread(f.fd, bytes.data(), bytes.size(), 0));
}
BENCHMARK(BM_CallPread1MiB)->Unit(benchmark::kMicrosecond);

void BM_CallPwriteRecord(benchmark::State& state) {
  Scratch f;
  std::string bytes(986, 'y');
  for (auto _ : state) benchmark::DoNotOptimize(::pwrite(f.fd, bytes.data(), bytes.size(), 4096));
}
BENCHMARK(BM_CallPwriteRecord);

void BM_CallFstat(benchmark::State& state) {
  Scratch f;
  struct stat st;
  for (auto _ : state) benchmark::DoNotOptimize(::fstat(f.fd, &st));
}
BENCHMARK(BM_CallFstat);

void BM_CallLockAndUnlock(benchmark::State& state) {
  Scratch f;
  for (auto _ : state) {
    bool acquired = false;
    (void)TryLockRange(f.fd, 1'000'000'000, 1, LockType::kExclusive, f.path, &acquired);
    (void)UnlockRange(f.fd, 1'000'000'000, 1, f.path);
  }
}
BENCHMARK(BM_CallLockAndUnlock);

void BM_CallFsyncAfterWrite(benchmark::State& state) {
  Scratch f;
  std::string bytes(986, 'z');
  for (auto _ : state) {
    (void)::pwrite(f.fd, bytes.data(), bytes.size(), 8192);
    benchmark::DoNotOptimize(::fsync(f.fd));
  }
}
BENCHMARK(BM_CallFsyncAfterWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int RunStartUpChild(const std::string& dir) {
  EnterKeys keys;
  NoDisplay display;
  RunContext ctx(keys, display);
  ctx.paths = InstallPaths::At(dir);
  try {
    StartUp(ctx);
  } catch (...) {
    return 2;
  }
  return CloseTables(ctx.db).ok() ? 0 : 1;
}

}  // namespace talvera::bench
