#include "support/temp_dir.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace talvera::testing {
namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

}  // namespace

TempDir::TempDir() {
  const char* env = std::getenv("TMPDIR");
  std::string pattern =
      std::string(env != nullptr && *env != '\0' ? env : "/tmp") + "/talvera-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

std::vector<std::string> TempDir::List() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TempDir::~TempDir() { ::nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PokeBytes(const std::string& path, long offset, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
  ::close(fd);
  if (n != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("short write " + path);
}

void TruncateFile(const std::string& path, long size) {
  if (::truncate(path.c_str(), size) != 0) throw std::runtime_error("cannot truncate " + path);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  WriteBytes(File(name), bytes);
}

std::string TempDir::Read(std::string_view name) const { return ReadBytes(File(name)); }

}  // namespace talvera::testing
