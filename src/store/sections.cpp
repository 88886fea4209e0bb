#include "store/sections.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

std::string Code2(std::string_view code) { return PadRight(code, 2); }

// Appends a row carrying the section's key (and `text` in TEXTO when given):
// the new row is current and locked.
void AppendSectionRow(RunContext& ctx, Area area, int company, std::string_view code,
                      const std::string* text = nullptr) {
  DbfTable& t = ctx.db.table(area);
  const std::string c = Code2(code);
  Must(ctx, [&] {
    if (text != nullptr) {
      return t.AddRec(0, {{"EMPRESA", company}, {"APARTADO", c}, {"TEXTO", *text}});
    }
    return t.AddRec(0, {{"EMPRESA", company}, {"APARTADO", c}});
  });
}

// Makes the current row of a section writable: the row reached when it
// belongs to the section (locked), otherwise a new appended row.
void ReachRow(RunContext& ctx, Area area, int company, std::string_view code) {
  DbfTable& t = ctx.db.table(area);
  if (InSection(ctx, area, company, code)) {
    Must(ctx, [&] { return t.RecLock(0); });
  } else {
    AppendSectionRow(ctx, area, company, code);
  }
}

void WriteSpans(RunContext& ctx, const ConstNumericRow& spans) {
  DbfTable& t = ctx.db.DATOS;
  for (const ConstValueSpan& span : spans) {
    for (int i = 0; i < span.count; ++i) {
      const int field = DatosValueField(span.first + i);
      const double value = span.data[i];
      Must(ctx, [&] { return t.SetField(field, value); });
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

bool LocateCompany(RunContext& ctx, int number) {
  DeletedRowsScope hidden(ctx, false);
  bool found = false;
  Must(ctx, [&] { return ctx.db.EMPRE.Seek(static_cast<double>(number), &found); });
  return found;
}

// ---- Rows of a section ----------------------------------------------------------

bool SeekSection(RunContext& ctx, Area area, std::string_view code) {
  return SeekSection(ctx, area, ctx.g.MNUMERO, code);
}

bool SeekSection(RunContext& ctx, Area area, int company, std::string_view code) {
  const std::string key = SectionKey(company, code);
  bool found = false;
  Must(ctx, [&] { return ctx.db.table(area).Seek(key, &found); });
  return found;
}

bool InSection(RunContext& ctx, Area area, std::string_view code) {
  return InSection(ctx, area, ctx.g.MNUMERO, code);
}

bool InSection(RunContext& ctx, Area area, int company, std::string_view code) {
  const DbfTable& t = ctx.db.table(area);
  return !t.Eof() && t.Number("EMPRESA") == company && t.Text("APARTADO") == Code2(code);
}

void NextRow(RunContext& ctx, Area area) {
  Must(ctx, [&] { return ctx.db.table(area).Skip(1); });
}

// ---- Numeric sections ---------------------------------------------------------------

bool LoadNumericSection(RunContext& ctx, std::string_view code,
                        const std::vector<NumericRow>& rows) {
  return LoadNumericSection(ctx, ctx.g.MNUMERO, code, rows);
}

bool LoadNumericSection(RunContext& ctx, int company, std::string_view code,
                        const std::vector<NumericRow>& rows) {
  for (const NumericRow& row : rows) {
    for (const ValueSpan& span : row) std::fill(span.data, span.data + span.count, 0.0);
  }
  DeletedRowsScope hidden(ctx, false);
  if (!SeekSection(ctx, Area::kDatos, company, code)) return false;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) NextRow(ctx, Area::kDatos);
    // A section is written whole, so a row of another section here means an
    // incomplete one: its missing rows read as zeros.
    if (!InSection(ctx, Area::kDatos, company, code)) break;
    ReadSpans(ctx.db.DATOS, rows[k]);
  }
  return true;
}

bool ReadNumericRow(RunContext& ctx, int company, std::string_view code, Amounts<70>* values) {
  return LoadNumericSection(ctx, company, code, {{Values(*values)}});
}

void WriteNumericSection(RunContext& ctx, std::string_view code,
                         const std::vector<ConstNumericRow>& rows) {
  const int company = ctx.g.MNUMERO;
  DeletedRowsScope hidden(ctx, false);
  SeekSection(ctx, Area::kDatos, company, code);
  for (size_t k = 0; k < rows.size(); ++k) {
    // A missing section leaves the table at its end, where the first row is
    // appended; each further row is the next one, or appended when the next
    // one belongs to another section.
    if (k > 0) NextRow(ctx, Area::kDatos);
    ReachRow(ctx, Area::kDatos, company, code);
    WriteSpans(ctx, rows[k]);
  }
  ReleaseLocks(ctx, Area::kDatos);
}

void SaveNumericSection(RunContext& ctx, std::string_view code,
                        const std::vector<ConstNumericRow>& rows) {
  WriteNumericSection(ctx, code, rows);
  MarkDeclarationChanged(ctx);
  FlushIfWanted(ctx);
}

// ---- Text sections ----------------------------------------------------------------------

std::vector<TextRow> ReadTextSection(RunContext& ctx, std::string_view code) {
  return ReadTextSection(ctx, ctx.g.MNUMERO, code);
}

std::vector<TextRow> ReadTextSection(RunContext& ctx, int company, std::string_view code) {
  std::vector<TextRow> rows;
  const DbfTable& t = ctx.db.CARAC;
  for (bool more = SeekSection(ctx, Area::kCarac, company, code); more;) {
    rows.push_back({t.RecNo(), t.Deleted(), std::string(t.Text("TEXTO"))});
    NextRow(ctx, Area::kCarac);
    more = InSection(ctx, Area::kCarac, company, code);
  }
  return rows;
}

bool TextSectionExists(RunContext& ctx, int company, std::string_view code) {
  DeletedRowsScope hidden(ctx, false);
  return SeekSection(ctx, Area::kCarac, company, code);
}

void WriteSectionText(RunContext& ctx, std::string_view code, std::string_view text) {
  const int company = ctx.g.MNUMERO;
  DbfTable& t = ctx.db.CARAC;
  const std::string value = PadRight(text, kCaracTextWidth);
  if (InSection(ctx, Area::kCarac, company, code)) {
    Must(ctx, [&] { return t.RecLock(0); });
    if (t.Deleted()) Must(ctx, [&] { return t.Recall(); });
    Must(ctx, [&] { return t.SetField("TEXTO", value); });
  } else {
    AppendSectionRow(ctx, Area::kCarac, company, code, &value);
  }
  NextRow(ctx, Area::kCarac);
}

void DeleteRestOfSection(RunContext& ctx, std::string_view code) {
  DbfTable& t = ctx.db.CARAC;
  while (InSection(ctx, Area::kCarac, code)) {
    if (!t.Deleted()) {
      Must(ctx, [&] { return t.RecLock(0); });
      Must(ctx, [&] { return t.Delete(); });
    }
    NextRow(ctx, Area::kCarac);
  }
}

void DeleteSectionRow(RunContext& ctx, uint32_t recno) {
  DbfTable& t = ctx.db.CARAC;
  Must(ctx, [&] { return t.GoTo(recno); });
  if (t.Eof()) return;
  Must(ctx, [&] { return t.RecLock(0); });
  Must(ctx, [&] { return t.Delete(); });
  ReleaseLocks(ctx, Area::kCarac);
}

void SaveTextSection(RunContext& ctx, std::string_view code, const std::vector<std::string>& lines,
                     unsigned state_fields) {
  SeekSection(ctx, Area::kCarac, code);
  for (const std::string& line : lines) WriteSectionText(ctx, code, line);
  DeleteRestOfSection(ctx, code);
  ReleaseLocks(ctx, Area::kCarac);
  MarkDeclarationChanged(ctx, state_fields);
  FlushIfWanted(ctx);
}

// ---- State of the declaration ------------------------------------------------------------

void UpdateCompanyRow(RunContext& ctx, const std::function<void(DbfTable&)>& set) {
  DbfTable& t = ctx.db.EMPRE;
  // The lock is released here only when this routine took it.
  const bool held = t.IsLocked();
  Must(ctx, [&] { return t.RecLock(0); });
  set(t);
  if (held) {
    // Write the row now, so other workstations see it at once.
    Must(ctx, [&] { return t.GoTo(t.RecNo()); });
  } else {
    ReleaseLocks(ctx, Area::kEmpre);
  }
}

void PutStateFields(RunContext& ctx, unsigned fields, std::string_view value) {
  DbfTable& t = ctx.db.EMPRE;
  const std::string v = Code2(value);
  for (const auto& [bit, name] : {std::pair{kEstado, "ESTADO"}, std::pair{kCuenta, "CUENTA"},
                                  std::pair{kMemoria, "MEMORIA"}}) {
    if ((fields & bit) != 0) Must(ctx, [&] { return t.SetField(name, v); });
  }
}

void SetDeclarationState(RunContext& ctx, unsigned fields, std::string_view value) {
  if (fields == 0 || !LocateCompany(ctx, ctx.g.MNUMERO)) return;
  UpdateCompanyRow(ctx, [&](DbfTable&) { PutStateFields(ctx, fields, value); });
}

void MarkDeclarationChanged(RunContext& ctx, unsigned fields) {
  SetDeclarationState(ctx, fields, "  ");
}

void FlushIfWanted(RunContext& ctx) {
  if (ctx.mem.MMEMDOS == "-") Must(ctx, [&] { return FlushTables(ctx); });
}

void ReleaseLocks(RunContext& ctx, Area area) {
  Must(ctx, [&] { return ctx.db.table(area).UnlockAll(); });
}

}  // namespace talvera
