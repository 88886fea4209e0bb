// A fresh empty folder for one test, removed with everything in it when the
// test ends.
#ifndef TALVERA_TESTS_SUPPORT_SCRATCH_DIR_H_
#define TALVERA_TESTS_SUPPORT_SCRATCH_DIR_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvera::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The names of the entries of the folder, sorted.
  std::vector<std::string> List() const;

  // Whole-file helpers for fixtures and checks; they fail the test on error.
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_SCRATCH_DIR_H_
