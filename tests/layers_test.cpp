// The layers of the program run one way:
//
//   platform <- model <- store <- output, shell <- entry, tax, forms, accounts, utilities <- menus
//
// A folder of src/ includes only its own headers and those of the layers
// below it: the screen folders (entry, tax, forms, accounts, utilities) do
// not include each other, output does not include shell, and only the menus
// (the main menu and the declaration menu) run the screens of several
// folders.  No include runs up or sideways, and no two units (a header and
// its source) reach each other through their includes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace talvera {
namespace {

namespace fs = std::filesystem;

// What each folder of src/ may include besides itself.
const std::map<std::string, std::set<std::string>>& AllowedBelow() {
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    const std::set<std::string> below_shell = {"platform", "model", "store", "output", "shell"};
    std::set<std::string> screens = below_shell;
    screens.insert({"entry", "tax", "forms", "accounts", "utilities"});
    return std::map<std::string, std::set<std::string>>{
        {"platform", {}},
        {"model", {"platform"}},
        {"store", {"platform", "model"}},
        {"output", {"platform", "model", "store"}},
        {"shell", {"platform", "model", "store", "output"}},
        {"entry", below_shell},
        {"tax", below_shell},
        {"forms", below_shell},
        {"accounts", below_shell},
        {"utilities", below_shell},
        {"menus", screens},
    };
  }();
  return allowed;
}

struct Include {
  std::string file;  // "store/sections.cpp", relative to src/
  int line;
  std::string target;  // "shell/run_context.h"
};

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp";
}

// Every #include "..." of every source file under `src`.
std::vector<Include> Includes(const fs::path& src) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    const std::string file = entry.path().lexically_relative(src).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    std::smatch m;
    for (int number = 1; std::getline(in, text); ++number) {
      if (std::regex_search(text, m, kInclude)) found.push_back({file, number, m[1]});
    }
  }
  std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
    return a.file < b.file || (a.file == b.file && a.line < b.line);
  });
  return found;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// "store/sections.cpp:9: shell/failure.h" for every include against the
// direction of the layers.
std::vector<std::string> UpwardIncludes(const fs::path& src) {
  std::vector<std::string> found;
  for (const Include& inc : Includes(src)) {
    const std::string from = FolderOf(inc.file);
    const std::string to = FolderOf(inc.target);
    if (from.empty() || from == to) continue;  // main.cpp sits on top of everything
    const auto allowed = AllowedBelow().find(from);
    if (allowed != AllowedBelow().end() && allowed->second.count(to) != 0) continue;
    found.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + inc.target);
  }
  return found;
}

// The units (paths without extension) that reach each other through their
// includes, one group per cycle.
std::vector<std::vector<std::string>> UnitCycles(const fs::path& src) {
  std::map<std::string, std::set<std::string>> edges;
  auto unit = [](const std::string& path) {
    return fs::path(path).replace_extension().generic_string();
  };
  for (const Include& inc : Includes(src)) {
    const std::string from = unit(inc.file), to = unit(inc.target);
    edges[from];
    if (from != to) edges[from].insert(to);
  }
  // Tarjan's strongly connected components.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::vector<std::string>> cycles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    for (const std::string& w : edges[v]) {
      if (index.count(w) == 0) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (on_stack.count(w) != 0) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> group;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      group.push_back(w);
    } while (w != v);
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      cycles.push_back(group);
    }
  };
  std::vector<std::string> units;
  for (const auto& [u, _] : edges) units.push_back(u);
  for (const std::string& u : units) {
    if (index.count(u) == 0) visit(u);
  }
  return cycles;
}

std::string Report(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

std::string Report(const std::vector<std::vector<std::string>>& groups) {
  std::string text;
  for (const auto& group : groups) {
    text += "\n ";
    for (const std::string& unit : group) text += " " + unit;
  }
  return text;
}

TEST(Layers, ShouldIncludeOnlyDownward) {
  const fs::path src = fs::path(TALVERA_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "store"));
  for (const auto& entry : fs::directory_iterator(src)) {
    if (entry.is_directory()) {
      EXPECT_EQ(AllowedBelow().count(entry.path().filename().string()), 1u)
          << "a folder of src/ without its place among the layers: " << entry.path();
    }
  }
  const std::vector<std::string> upward = UpwardIncludes(src);
  EXPECT_TRUE(upward.empty()) << "includes against the layers:" << Report(upward);
}

TEST(Layers, ShouldHaveNoUnitsThatIncludeEachOther) {
  const std::vector<std::vector<std::string>> cycles =
      UnitCycles(fs::path(TALVERA_SOURCE_DIR) / "src");
  EXPECT_TRUE(cycles.empty()) << "units in an include cycle:" << Report(cycles);
}

// A small tree with one include of each kind shows what the rules catch.
class LayersOfATree : public ::testing::Test {
 protected:
  LayersOfATree() {
    std::string pattern = (fs::temp_directory_path() / "talv16-layers-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  ~LayersOfATree() override { fs::remove_all(root_); }

  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }

  fs::path root_;
};

TEST_F(LayersOfATree, ShouldReportEachUpwardIncludeAndNothingElse) {
  Write("main.cpp", "#include \"menus/main_menu.h\"\n#include \"entry/renta.h\"\n");
  Write("platform/a.cpp", "#include \"platform/a.h\"\n#include <string>\n");
  Write("platform/b.cpp", "#include \"model/amounts.h\"\n");
  Write("model/amounts.h", "#include \"platform/a.h\"\n#include \"store/store.h\"\n");
  Write("store/sections.cpp",
        "#include \"store/sections.h\"\n#include \"model/amounts.h\"\n"
        "  #  include \"shell/failure.h\"\n");
  Write("output/channel.cpp", "#include \"store/store.h\"\n#include \"shell/console.h\"\n");
  Write("menus/main_menu.cpp",
        "#include \"output/channel.h\"\n#include \"entry/renta.h\"\n"
        "#include \"menus/declaration_menu.h\"\n");
  Write("menus/declaration_menu.cpp", "#include \"tax/menu.h\"\n#include \"utilities/x.h\"\n");
  Write("shell/windows.cpp", "#include \"entry/renta.h\"\n");
  Write("tax/menu.cpp", "#include \"shell/windows.h\"\n#include \"entry/renta.h\"\n");
  // A menu outside the top folder is a screen folder including its peers.
  Write("entry/declaration_menu.cpp", "#include \"tax/menu.h\"\n#include \"utilities/x.h\"\n");
  Write("utilities/maintenance.cpp", "#include \"menus/main_menu.h\"\n");
  EXPECT_EQ(UpwardIncludes(root_), (std::vector<std::string>{
                                       "entry/declaration_menu.cpp:1: tax/menu.h",
                                       "entry/declaration_menu.cpp:2: utilities/x.h",
                                       "model/amounts.h:2: store/store.h",
                                       "output/channel.cpp:2: shell/console.h",
                                       "platform/b.cpp:1: model/amounts.h",
                                       "shell/windows.cpp:1: entry/renta.h",
                                       "store/sections.cpp:3: shell/failure.h",
                                       "tax/menu.cpp:2: entry/renta.h",
                                       "utilities/maintenance.cpp:1: menus/main_menu.h",
                                   }));
}

TEST_F(LayersOfATree, ShouldFindUnitsThatReachEachOther) {
  Write("shell/run_context.h", "#include \"store/store.h\"\n");
  Write("store/store.cpp", "#include \"store/store.h\"\n#include \"shell/failure.h\"\n");
  Write("shell/failure.cpp", "#include \"shell/failure.h\"\n#include \"shell/run_context.h\"\n");
  Write("shell/windows.cpp", "#include \"shell/windows.h\"\n#include \"shell/run_context.h\"\n");
  EXPECT_EQ(UnitCycles(root_), (std::vector<std::vector<std::string>>{
                                   {"shell/failure", "shell/run_context", "store/store"}}));
}

}  // namespace
}  // namespace talvera
