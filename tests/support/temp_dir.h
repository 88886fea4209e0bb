// A fresh temporary folder for one test, and small byte-level file helpers.
#ifndef TALVERA_TESTS_SUPPORT_TEMP_DIR_H_
#define TALVERA_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvera::testing {

// Creates a new folder under $TMPDIR (or /tmp) and removes it with all it
// holds when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The names in the folder, sorted.
  std::vector<std::string> List() const;
  // Writes / reads a whole file of the folder.
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadBytes(const std::string& path);
// Replaces the content of a file.
void WriteBytes(const std::string& path, std::string_view bytes);
// Overwrites bytes of a file at `offset`.
void PokeBytes(const std::string& path, long offset, std::string_view bytes);
// Cuts a file to `size` bytes.
void TruncateFile(const std::string& path, long size);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_TEMP_DIR_H_
