#include "utilities/transfer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/year_transfer.h"
#include "platform/dbf_table.h"
#include "platform/file_set.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/startup.h"
#include "store/installation_journal.h"
#include "store/locks.h"
#include "store/sections.h"
#include "store/settings_file.h"
#include "store/store.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

constexpr char kReservedBlank[] = "  ";
constexpr size_t kDirNameWidth = 8;

// The same failure about another file name (a previous-year file is named
// the way the user typed its folder, not by its host path).
Status About(const Status& s, std::string_view name) {
  if (s.ok()) return s;
  const std::string detail = s.ToString();
  const int error = s.system_error();  // kept: the screen says it in Spanish
  switch (s.code()) {
    case Status::Code::kNotFound:
      return Status::NotFound(name, detail).WithSystemError(error);
    case Status::Code::kCorruption:
      return Status::Corruption(name, detail).WithSystemError(error);
    case Status::Code::kLocked:
      return Status::Locked(name, detail).WithSystemError(error);
    case Status::Code::kInvalidArgument:
      return Status::InvalidArgument(name, detail).WithSystemError(error);
    case Status::Code::kIOError:
    case Status::Code::kOk:
      break;
  }
  return Status::IOError(name, detail).WithSystemError(error);
}

// A text cut to `width` characters after its trailing blanks: the previous
// year's fields may be wider than this year's.
std::string Fitted(std::string_view text, int width) {
  std::string out(TrimRight(text));
  if (out.size() > static_cast<size_t>(width)) out.resize(static_cast<size_t>(width));
  return out;
}

// A company row as it will be written: the value of each field of SOCEMPRE.
struct CarriedCompany {
  std::vector<std::string> texts;  // character fields, by field number (others empty)
  std::vector<double> numbers;
  std::vector<Date> dates;
};

struct CarriedText {
  int company;
  std::string code;
  std::string text;
};

struct CarriedFigure {
  int company;
  std::string code;
  ValueRow values;
};

// One file the transfer writes: its new content under `temp` takes the
// place of `target`, all files together (platform/file_set.h).
struct Output {
  std::string name;  // as the program names it: "SOCDATOS.DBF"
  std::string temp;
  std::string target;
};

class Transfer {
 public:
  Transfer(RunContext& ctx, std::string_view dir, const TransferCheckpoint& checkpoint)
      : ctx_(ctx), dir_(dir), checkpoint_(checkpoint), settings_(ctx.mem) {}

  TransferResult Run();

 private:
  Status Step(std::string_view name) const {
    return checkpoint_ ? checkpoint_(name) : Status::Ok();
  }
  std::string Shown(std::string_view file) const { return "\\" + dir_ + "\\" + std::string(file); }
  // The host path of a previous-year file; false when it is not there.
  bool Previous(std::string_view file, std::string* host) const {
    return DosFileExists(ctx_, Shown(file), host);
  }
  // Opens a previous-year table for reading; a table that is damaged, or
  // that opening could only read in part, is refused with its name.
  Status OpenPrevious(std::string_view file, DbfTable* table) const;
  Output& NewOutput(std::string_view name);

  Status OpenThisYearExclusively();
  Status Build();
  Status BuildSettings();
  Status ReadCompanies();
  Status WriteCompanies();
  Status WriteBooks();
  Status ReadTexts();
  Status WriteTexts();
  Status ReadFigures();
  Status WriteFigures();
  Status WriteTable(const TableDefinition& def, const std::string& temp_ndx,
                    const std::function<Status(DbfTable&)>& fill, DbfTable* table);
  Status Commit();
  void RemoveTemporaries();
  void Reopen(bool done);

  RunContext& ctx_;
  std::string dir_;
  const TransferCheckpoint& checkpoint_;
  Settings settings_;
  std::vector<std::unique_ptr<DbfTable>> this_year_;  // held exclusively throughout
  std::vector<Output> outputs_;
  std::vector<CarriedCompany> companies_;
  std::vector<CarriedText> texts_;
  std::vector<CarriedFigure> figures_;
  DbfTable new_empre_, new_carac_, new_datos_;  // held exclusively until they are in place
};

Output& Transfer::NewOutput(std::string_view name) {
  Output out;
  out.name = std::string(name);
  out.target = InstallationFile(ctx_, name);
  out.temp = TemporaryNameFor(out.target);
  outputs_.push_back(std::move(out));
  return outputs_.back();
}

Status Transfer::OpenPrevious(std::string_view file, DbfTable* table) const {
  std::string host;
  if (!Previous(file, &host)) return Status::NotFound(Shown(file));
  Status s = table->Open(host, DbfOpenMode::kReadOnly);
  if (s.ok() && !table->warning().empty()) s = Status::Corruption(host, table->warning());
  return About(s, Shown(file));
}

Status Transfer::OpenThisYearExclusively() {
  for (const TableDefinition* def : {&SocempreTable(), &SoccaracTable(), &SocdatosTable()}) {
    auto table = std::make_unique<DbfTable>();
    Status s = table->Open(InstallationFile(ctx_, def->file), DbfOpenMode::kExclusive);
    if (!s.ok()) return s;
    this_year_.push_back(std::move(table));
  }
  return Status::Ok();
}

Status Transfer::BuildSettings() {
  std::string host;
  if (Previous(kSettingsFileName, &host)) {
    Status s = LoadSettings(host, &settings_);
    if (!s.ok()) return About(s, Shown(kSettingsFileName));
  }
  settings_.MMEMDIRANT = PadRight(dir_, kDirNameWidth);
  const Output& out = NewOutput(kSettingsFileName);
  return SaveSettings(out.temp, settings_);
}

Status Transfer::ReadCompanies() {
  DbfTable prev;
  Status s = OpenPrevious("SOCEMPRE.DBF", &prev);
  if (!s.ok()) return s;
  const std::vector<DbfFieldSpec>& fields = SocempreTable().fields;
  s = prev.Scan([&](uint32_t, const DbfRecordView& row) {
    CarriedCompany c;
    c.texts.resize(fields.size());
    c.numbers.resize(fields.size());
    c.dates.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const DbfFieldSpec& f = fields[i];
      const int from = row.FieldNumber(f.name);
      if (from == 0 || row.layout().fields[static_cast<size_t>(from - 1)].type != f.type) continue;
      if (f.type == 'C') c.texts[i] = Fitted(row.Text(from), f.length);
      if (f.type == 'N') c.numbers[i] = row.Number(from);
      if (f.type == 'D') c.dates[i] = row.DateValue(from);
    }
    companies_.push_back(std::move(c));
    return true;
  });
  if (!s.ok()) return About(s, Shown("SOCEMPRE.DBF"));
  // The period one year on; every company unfinished and free.
  auto index = [&](std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name == name) return i;
    }
    return size_t{0};
  };
  const size_t ini = index("PERINI"), fin = index("PERFIN"), periodo = index("PERIODO");
  for (CarriedCompany& c : companies_) {
    const Period p = NextYearPeriod({c.dates[ini], c.dates[fin], c.texts[periodo]});
    c.dates[ini] = p.ini;
    c.dates[fin] = p.fin;
    c.texts[periodo] = p.periodo;
    for (const char* state : {"ESTADO", "CUENTA", "MEMORIA", "CARACTER"}) {
      c.texts[index(state)] = kReservedBlank;
    }
  }
  return Status::Ok();
}

Status Transfer::WriteTable(const TableDefinition& def, const std::string& temp_ndx,
                            const std::function<Status(DbfTable&)>& fill, DbfTable* table) {
  const std::string temp = NewOutput(def.file).temp;
  Status s = DbfTable::Create(temp, def.fields);
  if (s.ok()) s = table->Open(temp, DbfOpenMode::kExclusive);
  if (s.ok()) s = fill(*table);
  if (s.ok() && !temp_ndx.empty()) {
    s = table->UseIndex(temp_ndx, def.key, /*rebuild=*/true);
    if (s.ok()) s = table->CloseIndex();
  }
  if (s.ok()) s = table->Flush();
  return About(s, def.file);
}

Status Transfer::WriteCompanies() {
  const TableDefinition& def = SocempreTable();
  const std::string ndx = NewOutput(def.index_file).temp;
  return WriteTable(
      def, ndx,
      [&](DbfTable& t) {
        for (const CarriedCompany& c : companies_) {
          std::vector<DbfAssign> values;
          for (size_t i = 0; i < def.fields.size(); ++i) {
            const DbfFieldSpec& f = def.fields[i];
            if (f.type == 'C') values.push_back({f.name, DbfValue(c.texts[i])});
            if (f.type == 'N') values.push_back({f.name, DbfValue(c.numbers[i])});
            if (f.type == 'D') values.push_back({f.name, DbfValue(c.dates[i])});
          }
          Status s = t.AddRec(0, values);
          if (!s.ok()) return About(s, Shown("SOCEMPRE.DBF"));
        }
        return Status::Ok();
      },
      &new_empre_);
}

Status Transfer::WriteBooks() {
  const std::vector<DbfFieldSpec>& books = LibrosFields();
  const TableDefinition def{kBooksFile, "", "", "", books, {}};
  DbfTable table;
  Status s = WriteTable(
      def, "",
      [&](DbfTable& t) {
        // The books' fields are read back from the new company rows.
        for (uint32_t r = 1; r <= new_empre_.RecCount(); ++r) {
          Status g = new_empre_.GoTo(r);
          if (!g.ok()) return g;
          std::vector<std::string> keep;
          keep.reserve(books.size());
          std::vector<DbfAssign> values;
          for (const DbfFieldSpec& f : books) {
            if (f.type == 'D') {
              values.push_back({f.name, DbfValue(new_empre_.DateValue(f.name))});
            } else {
              keep.emplace_back(new_empre_.Text(f.name));
              values.push_back({f.name, DbfValue(keep.back())});
            }
          }
          g = t.AddRec(0, values);
          if (!g.ok()) return g;
        }
        return Status::Ok();
      },
      &table);
  if (s.ok()) s = About(table.Close(), kBooksFile);
  return s;
}

Status Transfer::ReadTexts() {
  DbfTable prev;
  Status s = OpenPrevious("SOCCARAC.DBF", &prev);
  if (!s.ok()) return s;
  std::vector<CarriedText> groups[3];
  s = prev.Scan([&](uint32_t, const DbfRecordView& row) {
    const std::string code = PadRight(TrimRight(row.Text("APARTADO")), 2);
    const int group = CarriedTextGroup(code);
    int company = 0;
    if (group < 0 || !StoredInt(row.Number("EMPRESA"), &company)) return true;
    groups[group].push_back({company, code, Fitted(row.Text("TEXTO"), kCaracTextWidth)});
    return true;
  });
  if (!s.ok()) return About(s, Shown("SOCCARAC.DBF"));
  for (auto& g : groups) {
    for (CarriedText& r : g) texts_.push_back(std::move(r));
  }
  // "I3": the first row, the second, then the free texts, per company.
  std::map<int, int> seen;
  for (CarriedText& r : texts_) {
    if (r.code != "I3") continue;
    const int n = ++seen[r.company];
    r.text = n == 1   ? ConvertI3FirstRow(r.text)
             : n == 2 ? ConvertI3SecondRow(r.text)
                      : ConvertI3FreeRow();
  }
  return Status::Ok();
}

Status Transfer::WriteTexts() {
  const TableDefinition& def = SoccaracTable();
  const std::string ndx = NewOutput(def.index_file).temp;
  return WriteTable(
      def, ndx,
      [&](DbfTable& t) {
        for (const CarriedText& r : texts_) {
          Status s = t.AddRec(0, {{"EMPRESA", r.company}, {"APARTADO", r.code}, {"TEXTO", r.text}});
          if (!s.ok()) return About(s, Shown("SOCCARAC.DBF"));
        }
        return Status::Ok();
      },
      &new_carac_);
}

Status Transfer::ReadFigures() {
  DbfTable prev;
  Status s = OpenPrevious("SOCDATOS.DBF", &prev);
  if (!s.ok()) return s;
  const int last = std::min(prev.FieldCount(), DatosValueField(kDatosValueCount));
  std::vector<CarriedFigure> groups[4];
  s = prev.Scan([&](uint32_t, const DbfRecordView& row) {
    const std::string code = PadRight(TrimRight(row.Text("APARTADO")), 2);
    const int group = CarriedNumericGroup(code);
    int company = 0;
    if (group < 0 || !StoredInt(row.Number("EMPRESA"), &company)) return true;
    CarriedFigure f{company, code, {}};
    for (int field = DatosValueField(1); field <= last; ++field) {
      const char type = row.layout().fields[static_cast<size_t>(field - 1)].type;
      if (type == 'N' || type == 'F') f.values[field - 2] = Money(row.Number(field));
    }
    groups[group].push_back(f);
    return true;
  });
  if (!s.ok()) return About(s, Shown("SOCDATOS.DBF"));
  for (auto& g : groups) {
    for (CarriedFigure& r : g) figures_.push_back(std::move(r));
  }
  // Each company's converted sections, its rows where they were; rows a
  // section lacked go after all the others.
  std::map<std::pair<int, std::string>, std::vector<size_t>> sections;
  for (size_t i = 0; i < figures_.size(); ++i) {
    if (ConvertedRowCount(figures_[i].code) > 0) {
      sections[{figures_[i].company, figures_[i].code}].push_back(i);
    }
  }
  std::vector<CarriedFigure> missing;
  for (const auto& [key, where] : sections) {
    std::vector<ValueRow> old;
    for (size_t i : where) old.push_back(figures_[i].values);
    const std::vector<ValueRow> converted = ConvertNumericSection(key.second, old);
    for (size_t k = 0; k < converted.size(); ++k) {
      if (k < where.size()) {
        figures_[where[k]].values = converted[k];
      } else {
        missing.push_back({key.first, key.second, converted[k]});
      }
    }
  }
  for (CarriedFigure& r : missing) figures_.push_back(std::move(r));
  return Status::Ok();
}

Status Transfer::WriteFigures() {
  const TableDefinition& def = SocdatosTable();
  const std::string ndx = NewOutput(def.index_file).temp;
  std::vector<std::string> names;
  for (int n = 1; n <= kDatosValueCount; ++n) names.push_back(DatosValueName(n));
  return WriteTable(
      def, ndx,
      [&](DbfTable& t) {
        for (const CarriedFigure& r : figures_) {
          std::vector<DbfAssign> values = {{"EMPRESA", r.company}, {"APARTADO", r.code}};
          for (int n = 1; n <= kDatosValueCount; ++n) {
            values.push_back({names[static_cast<size_t>(n - 1)], DbfValue(r.values[n])});
          }
          Status s = t.AddRec(0, values);
          if (!s.ok()) return About(s, Shown("SOCDATOS.DBF"));
        }
        return Status::Ok();
      },
      &new_datos_);
}

Status Transfer::Build() {
  Status s = Step("settings");
  if (s.ok()) s = BuildSettings();
  if (s.ok()) s = Step("companies");
  if (s.ok()) s = ReadCompanies();
  if (s.ok()) s = WriteCompanies();
  if (s.ok()) s = Step("books");
  if (s.ok()) s = WriteBooks();
  if (s.ok()) s = Step("texts");
  if (s.ok()) s = ReadTexts();
  if (s.ok()) s = WriteTexts();
  if (s.ok()) s = Step("figures");
  if (s.ok()) s = ReadFigures();
  if (s.ok()) s = WriteFigures();
  // The new tables hold every row they should.
  if (s.ok() && new_empre_.RecCount() != companies_.size()) s = Status::IOError("SOCEMPRE.DBF");
  if (s.ok() && new_carac_.RecCount() != texts_.size()) s = Status::IOError("SOCCARAC.DBF");
  if (s.ok() && new_datos_.RecCount() != figures_.size()) s = Status::IOError("SOCDATOS.DBF");
  if (s.ok()) s = Step("checked");
  return s;
}

Status Transfer::Commit() {
  std::vector<FileReplacement> files;
  for (const Output& out : outputs_) files.push_back({out.temp, out.target});
  size_t at = outputs_.size();
  const Status s = ReplaceFilesTogether(
      InstallationFile(ctx_, kReplacementJournal), files, [&](size_t i) {
        at = i;
        return Step("rename " + outputs_[i].name);
      });
  if (s.ok() || at >= outputs_.size()) return s;
  return About(s, outputs_[at].name);
}

void Transfer::RemoveTemporaries() {
  for (const Output& out : outputs_) {
    if (FileExists(out.temp)) (void)RemoveFile(out.temp);
  }
}

void Transfer::Reopen(bool done) {
  (void)new_empre_.Close();
  (void)new_carac_.Close();
  (void)new_datos_.Close();
  for (auto& t : this_year_) (void)t->Close();
  this_year_.clear();
  if (done) {
    ctx_.mem = settings_;
    ForceSettings(ctx_.mem);
    RestoreConfirm(ctx_);
  }
  ctx_.db.dbf.deleted_visible = false;
  OpenTables(Db(ctx_), ctx_.paths.install_dir);
  ReleaseAllLocks(Db(ctx_));
  FlushIfWanted(Db(ctx_));
}

// True when the previous folder is this installation itself.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code e1, e2;
  return std::filesystem::equivalent(a, b, e1) && !e1 && !e2;
}

TransferResult Transfer::Run() {
  std::string prev_dir;
  if (DosFileExists(ctx_, "\\" + dir_, &prev_dir) && SameFolder(prev_dir, ctx_.paths.install_dir)) {
    return {TransferOutcome::kFailed, Status::InvalidArgument("\\" + dir_, "this installation")};
  }
  Must(ctx_, [&] { return CloseTables(ctx_.db); });
  Status s = OpenThisYearExclusively();
  if (!s.ok()) {
    Reopen(false);
    if (s.IsLocked()) return {TransferOutcome::kInUse, s};
    return {TransferOutcome::kFailed, s};
  }
  s = Build();
  if (s.ok()) s = Commit();
  RemoveTemporaries();
  Reopen(s.ok());
  if (!s.ok()) return {TransferOutcome::kFailed, s};
  return {TransferOutcome::kDone, Status::Ok()};
}

}  // namespace

TransferResult TransferFromPreviousYear(RunContext& ctx, std::string_view dir_name,
                                        const TransferCheckpoint& checkpoint) {
  Transfer transfer(ctx, dir_name, checkpoint);
  return transfer.Run();
}

}  // namespace talvera
