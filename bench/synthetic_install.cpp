#include "synthetic_install.h"

#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "store/table_structures.h"

namespace talvera::bench {
namespace {

Status Recreate(const std::string& dir, const TableDefinition& t, DbfTable* table) {
  std::remove((dir + "/" + t.index_file).c_str());
  Status s = DbfTable::Create(dir + "/" + t.file, t.fields);
  if (s.ok()) s = table->Open(dir + "/" + t.file, DbfOpenMode::kExclusive);
  return s;
}

Status Finish(const std::string& dir, const TableDefinition& t, DbfTable* table) {
  Status s = table->UseIndex(dir + "/" + t.index_file, t.key, /*rebuild=*/true);
  if (s.ok()) s = table->Close();
  return s;
}

Status MakeCompanies(const std::string& dir, int scale, std::mt19937* rng) {
  const TableDefinition& t = SocempreTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  std::vector<int> numbers(scale > 0 ? kCompanies : 0);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>(i) + 1;
  std::shuffle(numbers.begin(), numbers.end(), *rng);
  for (int n : numbers) {
    if (!s.ok()) return s;
    const std::string name = "EMPRESA DE PRUEBA NUMERO " + std::to_string(n) + " S.L.";
    s = table.AddRec(0, {{"NUMERO", n},
                         {"NOMBRE", name},
                         {"NIF", "B" + std::to_string(10000000 + n)},
                         {"PERINI", Date::FromYmd(2016, 1, 1)},
                         {"PERFIN", Date::FromYmd(2016, 12, 31)},
                         {"PERIODO", "1"},
                         {"MUNIC", "MADRID"},
                         {"ESTADO", n % 3 == 0 ? "- " : "  "}});
  }
  return s.ok() ? Finish(dir, t, &table) : s;
}

// Appends the rows of every (company, section) pair, `scale` times, in
// shuffled order.
template <typename AddRows>
Status MakeSections(const std::vector<SectionShape>& shapes, int scale, std::mt19937* rng,
                    AddRows add_rows) {
  std::vector<std::pair<int, const SectionShape*>> pairs;
  for (int copy = 0; copy < scale; ++copy) {
    for (int c = 1; c <= kCompanies; ++c) {
      for (const SectionShape& shape : shapes) pairs.emplace_back(c, &shape);
    }
  }
  std::shuffle(pairs.begin(), pairs.end(), *rng);
  for (const auto& [company, shape] : pairs) {
    Status s = add_rows(company, *shape);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status MakeDatos(const std::string& dir, int scale, std::mt19937* rng) {
  const TableDefinition& t = SocdatosTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  if (!s.ok()) return s;
  std::uniform_int_distribution<int> cents(-5000000, 90000000);
  s = MakeSections(NumericSections(), scale, rng, [&](int company, const SectionShape& shape) {
    for (int row = 0; row < shape.rows; ++row) {
      Status r = table.AddRec(0, {{"EMPRESA", company}, {"APARTADO", shape.code}});
      for (int n = 1; r.ok() && n <= kDatosValueCount; ++n) {
        const int amount = n % 4 == 0 ? 0 : cents(*rng);
        r = table.SetField(DatosValueField(n), amount / 100.0);
      }
      if (!r.ok()) return r;
    }
    return Status::Ok();
  });
  return s.ok() ? Finish(dir, t, &table) : s;
}

Status MakeCarac(const std::string& dir, int scale, std::mt19937* rng) {
  const TableDefinition& t = SoccaracTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  if (!s.ok()) return s;
  s = MakeSections(TextSections(), scale, rng, [&](int company, const SectionShape& shape) {
    for (int row = 0; row < shape.rows; ++row) {
      const std::string text = std::string(shape.code) + " LINEA " + std::to_string(row + 1) +
                               " DE LA EMPRESA " + std::to_string(company);
      Status r = table.AddRec(0, {{"EMPRESA", company},
                                  {"APARTADO", shape.code},
                                  {"TEXTO", PadRight(text, kCaracTextWidth)}});
      if (!r.ok()) return r;
    }
    return Status::Ok();
  });
  return s.ok() ? Finish(dir, t, &table) : s;
}

Status MakeTexts(const std::string& dir) {
  const TableDefinition& t = SoctextoTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  for (int block = 0; s.ok() && block < 120; ++block) {
    const std::string key = {static_cast<char>('A' + block / 26 % 26),
                             static_cast<char>('A' + block % 26)};
    for (int line = 0; s.ok() && line < 19; ++line) {
      s = table.AddRec(0, {{"CLAVE", line == 0 ? key : "  "},
                           {"TEXTO", "LINEA " + std::to_string(line) + " DEL BLOQUE " + key}});
    }
  }
  return s.ok() ? Finish(dir, t, &table) : s;
}

}  // namespace

const std::vector<SectionShape>& NumericSections() {
  static const std::vector<SectionShape> shapes = {
      {"B ", 4}, {"PE", 2}, {"EC", 4}, {"A1", 1}, {"A2", 1}, {"A3", 1}, {"A4", 1}, {"A6", 1},
      {"D1", 1}, {"D2", 1}, {"D3", 1}, {"D4", 1}, {"D5", 1}, {"D6", 1}, {"D7", 1}, {"D8", 1},
      {"L1", 1}, {"L2", 1}, {"L4", 1}, {"L5", 1}, {"L6", 1}, {"CO", 1}, {"T2", 1}, {"TR", 1},
      {"M1", 2}, {"M2", 2}, {"M3", 2}, {"M4", 2}, {"M5", 2}, {"M6", 2}};
  return shapes;
}

const std::vector<SectionShape>& TextSections() {
  static const std::vector<SectionShape> shapes = {
      {"I2", 3}, {"I3", 4}, {"I4", 10}, {"BA", 1}, {"P1", 5}, {"P2", 5}, {"P3", 5}, {"P4", 5},
      {"T1", 3}, {"VI", 5}, {"FU", 2},  {"GR", 2}, {"IG", 8}, {"CE", 1}, {"CJ", 1}};
  return shapes;
}

namespace {

constexpr const char* kSizeNames[] = {"empty", "full", "large"};

int SizeSlot(Size size) {
  switch (size) {
    case Size::kEmpty:
      return 0;
    case Size::kFull:
      return 1;
    case Size::kLarge:
      return 2;
  }
  return 1;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

void Fail(const Status& s) {
  std::fprintf(stderr, "%s\n", s.ToString().c_str());
  std::exit(1);
}

// The temporary folders of this process: the masters when they had to be
// written, and the fresh copies.  Removed when the process ends.
class Folders {
 public:
  ~Folders() {
    for (const std::string& dir : owned_) ::nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  std::string MakeTemporary() {
    char pattern[] = "/tmp/talvera-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) Fail(Status::IOError("/tmp", "no temporary folder"));
    owned_.emplace_back(pattern);
    return owned_.back();
  }
  const std::string& Masters() {
    if (masters_.empty()) {
      const char* env = std::getenv("TALVERA_BENCH_DIR");
      if (env != nullptr && FileExists(std::string(env) + "/large/SOCDATOS.DBF")) {
        masters_ = env;
      } else {
        masters_ = MakeTemporary();
        Status s = MakeMasterInstallations(masters_);
        if (!s.ok()) Fail(s);
      }
    }
    return masters_;
  }
  const std::string& Copy(Size size) {
    std::string& copy = copies_[SizeSlot(size)];
    if (copy.empty()) {
      const std::string master = Masters() + "/" + kSizeNames[SizeSlot(size)];
      copy = MakeTemporary() + "/TALV16";
      Status s = CopyFolder(master, copy);
      if (!s.ok()) Fail(s);
    }
    return copy;
  }

 private:
  std::vector<std::string> owned_;
  std::string masters_;
  std::string copies_[3];
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

}  // namespace

const std::string& InstallationDir(Size size) { return TheFolders().Copy(size); }

Status CopyFolder(const std::string& from, const std::string& to) {
  Status s = MakeDirectory(to);
  DIR* dir = s.ok() ? ::opendir(from.c_str()) : nullptr;
  if (s.ok() && dir == nullptr) s = PosixError(from, errno);
  while (s.ok()) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || IsDirectory(from + "/" + name)) continue;
    s = CopyFile(from + "/" + name, to + "/" + name);
  }
  if (dir != nullptr) ::closedir(dir);
  return s;
}

Status MakeInstallation(const std::string& dir, int scale) {
  Status s = MakeDirectory(dir);
  std::mt19937 rng(2016);
  if (s.ok()) s = MakeTexts(dir);
  if (s.ok()) s = MakeCompanies(dir, scale, &rng);
  if (s.ok()) s = MakeCarac(dir, scale, &rng);
  if (s.ok()) s = MakeDatos(dir, scale, &rng);
  return s;
}

Status MakeMasterInstallations(const std::string& dir) {
  Status s;
  for (Size size : {Size::kEmpty, Size::kFull, Size::kLarge}) {
    if (s.ok()) s = MakeInstallation(dir + "/" + kSizeNames[SizeSlot(size)], static_cast<int>(size));
  }
  return s;
}

}  // namespace talvera::bench
