#include "store/sections.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "store/deleted_rows.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

std::string Code2(std::string_view code) { return PadRight(code, 2); }

// The rows a save writes into a table wait in memory from its first write
// until its locks are released (ReleaseLocks), which writes them all
// through the table's journal: a process that dies in the middle leaves
// the section entirely old or, once the journal is whole, entirely new.
void OpenBatch(const StoreAccess& at, Area area) {
  DbfTable& t = at.tables.table(area);
  if (!t.in_batch()) RunStep(at.on_error, [&] { return t.BeginBatch(at.flush_saves); });
}

// Drops the batch of a save ended by an exception (a policy that gave up,
// the program ending from the error window): nothing of it is written.
class AbandonOnException {
 public:
  AbandonOnException(const StoreAccess& at, Area area)
      : table_(at.tables.table(area)), exceptions_(std::uncaught_exceptions()) {}
  ~AbandonOnException() {
    if (std::uncaught_exceptions() > exceptions_) table_.AbandonBatch();
  }
  AbandonOnException(const AbandonOnException&) = delete;
  AbandonOnException& operator=(const AbandonOnException&) = delete;

 private:
  DbfTable& table_;
  int exceptions_;
};

// Appends a row carrying the section's key (and `text` in TEXTO when given):
// the new row is current and locked.
void AppendSectionRow(const StoreAccess& at, Area area, std::string_view code,
                      const std::string* text = nullptr) {
  DbfTable& t = at.tables.table(area);
  const std::string c = Code2(code);
  OpenBatch(at, area);
  RunStep(at.on_error, [&] {
    if (text != nullptr) {
      return t.AddRec(0, {{"EMPRESA", at.company}, {"APARTADO", c}, {"TEXTO", *text}});
    }
    return t.AddRec(0, {{"EMPRESA", at.company}, {"APARTADO", c}});
  });
}

// Makes the current row of a section writable: the row reached when it
// belongs to the section (locked), otherwise a new appended row.
void ReachRow(const StoreAccess& at, Area area, std::string_view code) {
  DbfTable& t = at.tables.table(area);
  if (InSection(at, area, code)) {
    OpenBatch(at, area);
    RunStep(at.on_error, [&] { return t.RecLock(0); });
  } else {
    AppendSectionRow(at, area, code);
  }
}

void WriteSpans(const StoreAccess& at, const ConstNumericRow& spans) {
  DbfTable& t = at.tables.DATOS;
  for (const ConstValueSpan& span : spans) {
    for (int i = 0; i < span.count; ++i) {
      const int field = DatosValueField(span.first + i);
      const double value = span.data[i];
      RunStep(at.on_error, [&] { return t.SetField(field, value); });
    }
  }
}

// The file name of a table, as a refused value names it.
std::string TableName(const DbfTable& t) { return std::string(BaseName(t.path())); }

void CheckTexts(const StoreAccess& at, std::string_view code,
                const std::vector<std::string>& lines) {
  const DbfTable& t = at.tables.CARAC;
  if (t.FieldNumber("TEXTO") == 0) return;  // left to the write
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string value = PadRight(lines[k], kCaracTextWidth);
    if (!t.CheckValue("TEXTO", value).ok()) {
      throw RefusedValue{TableName(t), Code2(code), static_cast<int>(k + 1), 0, "TEXTO", 0};
    }
  }
}

void ReadSpans(const DbfTable& t, const NumericRow& spans) {
  for (const ValueSpan& span : spans) {
    for (int i = 0; i < span.count; ++i) {
      span.data[i] = Round(t.Number(DatosValueField(span.first + i)), 2);
    }
  }
}

}  // namespace

// ---- Companies ----------------------------------------------------------------

bool LocateCompany(const StoreAccess& at) {
  DeletedRowsScope hidden(at.tables, false);
  bool found = false;
  RunStep(at.on_error,
          [&] { return at.tables.EMPRE.Seek(static_cast<double>(at.company), &found); });
  return found;
}

// ---- Rows of a section ----------------------------------------------------------

bool SeekSection(const StoreAccess& at, Area area, std::string_view code) {
  const std::string key = SectionKey(at.company, code);
  bool found = false;
  RunStep(at.on_error, [&] { return at.tables.table(area).Seek(key, &found); });
  return found;
}

bool InSection(const StoreAccess& at, Area area, std::string_view code) {
  const DbfTable& t = at.tables.table(area);
  return !t.Eof() && t.Number("EMPRESA") == at.company && t.Text("APARTADO") == Code2(code);
}

void NextRow(const StoreAccess& at, Area area) {
  RunStep(at.on_error, [&] { return at.tables.table(area).Skip(1); });
}

// ---- Numeric sections ---------------------------------------------------------------

bool LoadNumericSection(const StoreAccess& at, std::string_view code,
                        const std::vector<NumericRow>& rows) {
  for (const NumericRow& row : rows) {
    for (const ValueSpan& span : row) std::fill(span.data, span.data + span.count, 0.0);
  }
  RecoverAbandonedSaves(at, Area::kDatos);
  DeletedRowsScope hidden(at.tables, false);
  if (!SeekSection(at, Area::kDatos, code)) return false;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) NextRow(at, Area::kDatos);
    // A section is written whole, so a row of another section here means an
    // incomplete one: its missing rows read as zeros.
    if (!InSection(at, Area::kDatos, code)) break;
    ReadSpans(at.tables.DATOS, rows[k]);
  }
  return true;
}

bool ReadNumericRow(const StoreAccess& at, std::string_view code, Amounts<70>* values) {
  return LoadNumericSection(at, code, {{Values(*values)}});
}

void CheckNumericSection(const StoreAccess& at, std::string_view code,
                         const std::vector<ConstNumericRow>& rows) {
  const DbfTable& t = at.tables.DATOS;
  for (size_t k = 0; k < rows.size(); ++k) {
    for (const ConstValueSpan& span : rows[k]) {
      for (int i = 0; i < span.count; ++i) {
        const int n = span.first + i;
        // A value without its field (a table not open, one of fewer
        // fields) is left to the write, which fails through the policy.
        if (DatosValueField(n) > t.FieldCount()) continue;
        if (!t.CheckValue(DatosValueField(n), span.data[i]).ok()) {
          throw RefusedValue{TableName(t), Code2(code), static_cast<int>(k + 1), n, "",
                             span.data[i]};
        }
      }
    }
  }
}

void WriteNumericSection(const StoreAccess& at, std::string_view code,
                         const std::vector<ConstNumericRow>& rows) {
  CheckNumericSection(at, code, rows);
  DeletedRowsScope hidden(at.tables, false);
  AbandonOnException all_or_nothing(at, Area::kDatos);
  SeekSection(at, Area::kDatos, code);
  for (size_t k = 0; k < rows.size(); ++k) {
    // A missing section leaves the table at its end, where the first row is
    // appended; each further row is the next one, or appended when the next
    // one belongs to another section.
    if (k > 0) NextRow(at, Area::kDatos);
    ReachRow(at, Area::kDatos, code);
    WriteSpans(at, rows[k]);
  }
  ReleaseLocks(at, Area::kDatos);
}

void SaveNumericSection(const StoreAccess& at, std::string_view code,
                        const std::vector<ConstNumericRow>& rows) {
  // Every value is checked before anything is written; then the state: a
  // crash never leaves a finished declaration over changed rows.
  CheckNumericSection(at, code, rows);
  MarkDeclarationChanged(at);
  WriteNumericSection(at, code, rows);
  FlushIfWanted(at);
}

// ---- Text sections ----------------------------------------------------------------------

std::vector<TextRow> ReadTextSection(const StoreAccess& at, std::string_view code) {
  RecoverAbandonedSaves(at, Area::kCarac);
  std::vector<TextRow> rows;
  const DbfTable& t = at.tables.CARAC;
  for (bool more = SeekSection(at, Area::kCarac, code); more;) {
    rows.push_back({t.RecNo(), t.Deleted(), std::string(t.Text("TEXTO"))});
    NextRow(at, Area::kCarac);
    more = InSection(at, Area::kCarac, code);
  }
  return rows;
}

std::vector<std::string> LiveTextRows(const StoreAccess& at, std::string_view code) {
  DeletedRowsScope hidden(at.tables, false);
  std::vector<std::string> texts;
  for (TextRow& row : ReadTextSection(at, code)) texts.push_back(std::move(row.text));
  return texts;
}

bool TextSectionExists(const StoreAccess& at, std::string_view code) {
  RecoverAbandonedSaves(at, Area::kCarac);
  DeletedRowsScope hidden(at.tables, false);
  return SeekSection(at, Area::kCarac, code);
}

void WriteSectionText(const StoreAccess& at, std::string_view code, std::string_view text) {
  DbfTable& t = at.tables.CARAC;
  const std::string value = PadRight(text, kCaracTextWidth);
  if (InSection(at, Area::kCarac, code)) {
    OpenBatch(at, Area::kCarac);
    RunStep(at.on_error, [&] { return t.RecLock(0); });
    if (t.Deleted()) RunStep(at.on_error, [&] { return t.Recall(); });
    RunStep(at.on_error, [&] { return t.SetField("TEXTO", value); });
  } else {
    AppendSectionRow(at, Area::kCarac, code, &value);
  }
  NextRow(at, Area::kCarac);
}

void DeleteRestOfSection(const StoreAccess& at, std::string_view code) {
  DbfTable& t = at.tables.CARAC;
  while (InSection(at, Area::kCarac, code)) {
    if (!t.Deleted()) {
      OpenBatch(at, Area::kCarac);
      RunStep(at.on_error, [&] { return t.RecLock(0); });
      RunStep(at.on_error, [&] { return t.Delete(); });
    }
    NextRow(at, Area::kCarac);
  }
}

void DeleteSectionRow(const StoreAccess& at, uint32_t recno) {
  DbfTable& t = at.tables.CARAC;
  RunStep(at.on_error, [&] { return t.GoTo(recno); });
  if (t.Eof()) return;
  RunStep(at.on_error, [&] { return t.RecLock(0); });
  RunStep(at.on_error, [&] { return t.Delete(); });
  ReleaseLocks(at, Area::kCarac);
}

void SaveTextSection(const StoreAccess& at, std::string_view code,
                     const std::vector<std::string>& lines, unsigned state_fields) {
  CheckTexts(at, code, lines);
  MarkDeclarationChanged(at, state_fields);
  AbandonOnException all_or_nothing(at, Area::kCarac);
  SeekSection(at, Area::kCarac, code);
  for (const std::string& line : lines) WriteSectionText(at, code, line);
  DeleteRestOfSection(at, code);
  ReleaseLocks(at, Area::kCarac);
  FlushIfWanted(at);
}

// ---- State of the declaration ------------------------------------------------------------

void UpdateCompanyRow(const StoreAccess& at, const std::function<void(DbfTable&)>& set) {
  DbfTable& t = at.tables.EMPRE;
  if (!t.in_batch()) RecoverAbandonedSaves(at, Area::kEmpre);
  // The lock is released here only when this routine took it.
  const bool held = t.IsLocked();
  RunStep(at.on_error, [&] { return t.RecLock(0); });
  set(t);
  if (held) {
    // Write the row now, so other workstations see it at once.
    RunStep(at.on_error, [&] { return t.GoTo(t.RecNo()); });
  } else {
    ReleaseLocks(at, Area::kEmpre);
  }
}

void PutStateFields(const StoreAccess& at, unsigned fields, std::string_view value) {
  DbfTable& t = at.tables.EMPRE;
  const std::string v = Code2(value);
  for (const auto& [bit, name] : {std::pair{kEstado, "ESTADO"}, std::pair{kCuenta, "CUENTA"},
                                  std::pair{kMemoria, "MEMORIA"}}) {
    if ((fields & bit) != 0) RunStep(at.on_error, [&] { return t.SetField(name, v); });
  }
}

void SetDeclarationState(const StoreAccess& at, unsigned fields, std::string_view value) {
  if (fields == 0 || !LocateCompany(at)) return;
  UpdateCompanyRow(at, [&](DbfTable&) { PutStateFields(at, fields, value); });
}

void MarkDeclarationChanged(const StoreAccess& at, unsigned fields) {
  // Inside one save of several sections the state is blanked once, when
  // every value has been checked.
  if (at.tables.open_saves > 0) {
    at.tables.pending_state_fields |= fields;
    return;
  }
  SetDeclarationState(at, fields, "  ");
}

void FlushIfWanted(const StoreAccess& at) {
  if (at.tables.open_saves > 0) return;  // the save flushes when it commits
  if (at.flush_saves) RunStep(at.on_error, [&] { return FlushTables(at.tables); });
}

void ReleaseLocks(const StoreAccess& at, Area area) {
  DbfTable& t = at.tables.table(area);
  // The rows of one save of several sections wait for it to commit.
  if (at.tables.open_saves > 0 && t.in_batch()) return;
  RunStep(at.on_error, [&] { return t.UnlockAll(); });
}

// ---- Deleting a company -------------------------------------------------------------

void DeleteCompany(const StoreAccess& at) {
  OneSave save(at.tables);
  DeletedRowsScope hidden(at.tables, false);
  const std::string key = Str(at.company, 3);
  for (Area area : {Area::kCarac, Area::kDatos}) {
    DbfTable& t = at.tables.table(area);
    OpenBatch(at, area);
    bool found = false;
    RunStep(at.on_error, [&] { return t.Seek(key, &found); });
    while (!t.Eof() && t.Number("EMPRESA") == at.company) {
      RunStep(at.on_error, [&] { return t.RecLock(0); });
      RunStep(at.on_error, [&] { return t.Delete(); });
      RunStep(at.on_error, [&] { return t.Skip(1); });
    }
  }
  if (LocateCompany(at)) {
    DbfTable& t = at.tables.EMPRE;
    OpenBatch(at, Area::kEmpre);
    RunStep(at.on_error, [&] { return t.RecLock(0); });  // held by the reservation
    RunStep(at.on_error, [&] { return t.SetField("CARACTER", "  "); });
    RunStep(at.on_error, [&] { return t.Delete(); });
  }
  save.Commit(at);
}

// ---- One save of several sections or tables ---------------------------------------

OneSave::OneSave(Store& tables) : tables_(tables) { ++tables.open_saves; }

OneSave::~OneSave() {
  Store& tables = tables_;
  if (!done_) {
    --tables.open_saves;
    // Not committed (an exception, a refused value): nothing of it is
    // written, when it was the outermost.
    if (tables.open_saves == 0) {
      tables.pending_state_fields = 0;
      for (Area area : kAllAreas) tables.table(area).AbandonBatch();
    }
  }
}

void OneSave::Commit(const StoreAccess& at) {
  Store& tables = tables_;
  done_ = true;
  if (--tables.open_saves > 0) return;  // the outer save commits
  const unsigned fields = std::exchange(tables.pending_state_fields, 0u);
  AbandonOnException all_or_nothing_carac(at, Area::kCarac);
  AbandonOnException all_or_nothing_datos(at, Area::kDatos);
  AbandonOnException all_or_nothing_empre(at, Area::kEmpre);
  // The state first, as every save does.
  if (fields != 0) MarkDeclarationChanged(at, fields);
  RunStep(at.on_error,
          [&] { return DbfTable::CommitTogether({&tables.EMPRE, &tables.CARAC, &tables.DATOS}); });
  ReleaseLocks(at, Area::kCarac);
  ReleaseLocks(at, Area::kDatos);
  FlushIfWanted(at);
}

}  // namespace talvera
