#include "synthetic_install.h"

#include <ftw.h>
#include <unistd.h>

#include <algorithm>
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

Status MakeCompanies(const std::string& dir, std::mt19937* rng) {
  const TableDefinition& t = SocempreTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  std::vector<int> numbers(kCompanies);
  for (int i = 0; i < kCompanies; ++i) numbers[static_cast<size_t>(i)] = i + 1;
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

// Appends the rows of every (company, section) pair in shuffled order.
template <typename AddRows>
Status MakeSections(const std::vector<SectionShape>& shapes, std::mt19937* rng, AddRows add_rows) {
  std::vector<std::pair<int, const SectionShape*>> pairs;
  for (int c = 1; c <= kCompanies; ++c) {
    for (const SectionShape& shape : shapes) pairs.emplace_back(c, &shape);
  }
  std::shuffle(pairs.begin(), pairs.end(), *rng);
  for (const auto& [company, shape] : pairs) {
    Status s = add_rows(company, *shape);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status MakeDatos(const std::string& dir, std::mt19937* rng) {
  const TableDefinition& t = SocdatosTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  if (!s.ok()) return s;
  std::uniform_int_distribution<int> cents(-5000000, 90000000);
  s = MakeSections(NumericSections(), rng, [&](int company, const SectionShape& shape) {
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

Status MakeCarac(const std::string& dir, std::mt19937* rng) {
  const TableDefinition& t = SoccaracTable();
  DbfTable table;
  Status s = Recreate(dir, t, &table);
  if (!s.ok()) return s;
  s = MakeSections(TextSections(), rng, [&](int company, const SectionShape& shape) {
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

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

class SharedInstallation {
 public:
  SharedInstallation() {
    const char* env = std::getenv("TALVERA_BENCH_DIR");
    if (env != nullptr && FileExists(std::string(env) + "/SOCDATOS.DBF")) {
      dir_ = env;
      return;
    }
    char pattern[] = "/tmp/talvera-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    owned_ = true;
    Status s = MakeInstallation(dir_);
    if (!s.ok()) {
      std::fprintf(stderr, "%s\n", s.ToString().c_str());
      std::exit(1);
    }
  }
  ~SharedInstallation() {
    if (owned_) ::nftw(dir_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  bool owned_ = false;
};

}  // namespace

const std::string& SharedInstallationDir() {
  static SharedInstallation installation;
  return installation.dir();
}

Status MakeInstallation(const std::string& dir) {
  Status s = MakeDirectory(dir);
  std::mt19937 rng(2016);
  if (s.ok()) s = MakeTexts(dir);
  if (s.ok()) s = MakeCompanies(dir, &rng);
  if (s.ok()) s = MakeCarac(dir, &rng);
  if (s.ok()) s = MakeDatos(dir, &rng);
  return s;
}

}  // namespace talvera::bench
