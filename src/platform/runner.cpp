#include "platform/runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"

namespace talvera {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// "NOTEPAD.EXE" -> "NOTEPAD"; other names unchanged.
std::string WithoutDosExtension(const std::string& name) {
  const std::string lower = Lower(name);
  for (const char* ext : {".exe", ".com", ".bat"}) {
    const size_t n = std::strlen(ext);
    if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0) {
      return name.substr(0, name.size() - n);
    }
  }
  return name;
}

bool FindOnDrive(const InstallPaths& paths, std::string_view program, std::string* found) {
  std::string host;
  if (!ToHostPath(paths, program, &host).ok()) return false;
  for (const char* ext : {"", ".EXE", ".COM"}) {
    std::string actual;
    if (ResolveExisting(host + ext, &actual).ok() && IsExecutableFile(actual)) {
      *found = actual;
      return true;
    }
  }
  return false;
}

bool FindInPath(const std::string& name, std::string* found) {
  const char* env = std::getenv("PATH");
  const std::string path = env != nullptr && *env != '\0' ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string dir = end > start ? path.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) {
      *found = candidate;
      return true;
    }
    start = end + 1;
  }
  return false;
}

int WaitForChild(pid_t pid, int* status) {
  pid_t r;
  do {
    r = ::waitpid(pid, status, 0);
  } while (r < 0 && errno == EINTR);
  return r < 0 ? errno : 0;
}

// Runs the program and waits; with `stdout_fd` >= 0 its standard output
// goes there.  A failed exec is reported through a close-on-exec pipe.
Status RunChild(const std::string& host_program, const std::vector<std::string>& args,
                int stdout_fd, int* exit_code) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(host_program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return PosixError(host_program, errno);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::close(report[0]);
    ::close(report[1]);
    return PosixError(host_program, e);
  }
  if (pid == 0) {
    ::close(report[0]);
    if (stdout_fd >= 0) ::dup2(stdout_fd, STDOUT_FILENO);
    ::execv(host_program.c_str(), argv.data());
    const int e = errno;
    ssize_t w = ::write(report[1], &e, sizeof e);
    (void)w;
    ::_exit(127);
  }
  ::close(report[1]);
  int exec_errno = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &exec_errno, sizeof exec_errno);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  const int wait_errno = WaitForChild(pid, &status);
  if (n == static_cast<ssize_t>(sizeof exec_errno)) return PosixError(host_program, exec_errno);
  if (wait_errno != 0) return PosixError(host_program, wait_errno);
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return Status::Ok();
}

}  // namespace

Status FindProgram(const InstallPaths& paths, std::string_view program, std::string* host_program) {
  if (program.empty()) return Status::NotFound("", "no program named");
  if (FindOnDrive(paths, program, host_program)) return Status::Ok();
  std::string name(program);
  const size_t cut = name.find_last_of("\\/:");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  if (!name.empty()) {
    const std::string bare = WithoutDosExtension(name);
    for (const std::string& candidate : {Lower(name), name, Lower(bare), bare}) {
      if (FindInPath(candidate, host_program)) return Status::Ok();
    }
  }
  return Status::NotFound(program, "program not found");
}

Status RunAndWait(const std::string& host_program, const std::vector<std::string>& args,
                  int* exit_code) {
  return RunChild(host_program, args, -1, exit_code);
}

Status RunCapturingOutput(const std::string& host_program, const std::vector<std::string>& args,
                          std::string* output, int* exit_code) {
  char name[] = "/tmp/talvera-out-XXXXXX";
  const int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd < 0) return PosixError(name, errno);
  ::unlink(name);
  Status s = RunChild(host_program, args, fd, exit_code);
  output->clear();
  char buffer[4096];
  off_t offset = 0;
  size_t got = 0;
  while (s.ok()) {
    s = PreadFull(fd, buffer, sizeof buffer, offset, &got, host_program);
    if (got == 0) break;
    output->append(buffer, got);
    offset += static_cast<off_t>(got);
  }
  ::close(fd);
  return s;
}

Status FindInSearchPath(const std::string& name, std::string* host_program) {
  if (name.find('/') != std::string::npos) {
    if (!IsExecutableFile(name)) return Status::NotFound(name, "program not found");
    *host_program = name;
    return Status::Ok();
  }
  if (FindInPath(name, host_program)) return Status::Ok();
  return Status::NotFound(name, "program not found");
}

}  // namespace talvera
