// The operating system stays behind src/platform: no other part of the
// program includes the terminal, process or file-control headers or calls
// ioctl, so the screens can run on the headless console of the tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace talvera {
namespace {

namespace fs = std::filesystem;

const std::regex kForbidden(
    R"(^\s*#\s*include\s*<(termios\.h|unistd\.h|fcntl\.h|signal\.h|csignal|poll\.h|pty\.h|sys/ioctl\.h)>)"
    R"(|\bioctl\s*\()");

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".cc" || ext == ".hpp";
}

// "src/shell/menu.cpp:12: #include <unistd.h>" for every forbidden line
// outside src/platform.
std::vector<std::string> Breaches(const fs::path& src) {
  std::vector<std::string> found;
  const fs::path platform = src / "platform";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || !IsSource(path)) continue;
    const auto relative_to_platform = path.lexically_relative(platform);
    if (!relative_to_platform.empty() && *relative_to_platform.begin() != "..") continue;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (std::regex_search(line, kForbidden)) {
        found.push_back(path.lexically_relative(src.parent_path()).string() + ":" +
                        std::to_string(number) + ": " + line);
      }
    }
  }
  return found;
}

TEST(PlatformWall, ShouldKeepTerminalAndProcessHeadersInsidePlatform) {
  const fs::path src = fs::path(TALVERA_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "platform"));
  const std::vector<std::string> breaches = Breaches(src);
  std::string report;
  for (const std::string& b : breaches) report += "\n  " + b;
  EXPECT_TRUE(breaches.empty()) << "only src/platform may use these:" << report;
}

TEST(PlatformWall, ShouldSpotABreachOutsidePlatformOnly) {
  std::string pattern = (fs::temp_directory_path() / "talv16-wall-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "src" / "platform");
  fs::create_directories(root / "src" / "shell");
  std::ofstream(root / "src" / "platform" / "tty.cpp") << "#include <termios.h>\n";
  std::ofstream(root / "src" / "shell" / "menu.cpp")
      << "// fine\n#include <string>\n  #  include <unistd.h>\n";
  std::ofstream(root / "src" / "shell" / "size.cpp") << "int n = ioctl(0, 1, &w);\n";
  std::ofstream(root / "src" / "main.cpp") << "#include \"platform/terminal.h\"\n";
  const std::vector<std::string> breaches = Breaches(root / "src");
  fs::remove_all(root);
  ASSERT_EQ(breaches.size(), 2u);
  for (const std::string& b : breaches) EXPECT_EQ(b.rfind("src/shell/", 0), 0u) << b;
}

}  // namespace
}  // namespace talvera
