// Sections: the rows of one company that share one two-character code
// (APARTADO), numeric in SOCDATOS and text in SOCCARAC, and the way every
// screen reads and writes them.
//
// A section is found by seeking its key, the company number right-aligned
// in three characters followed by the code ("  7B " for company 7's balance
// sheet), so company 7 never matches 17 or 107.  Its rows follow each other
// in index order in the order they were appended.  Every operation works on
// the company of its StoreAccess (store.h); the screens pass the open
// company through Db(ctx) (shell/db.h).
//
// Numeric sections are described as rows of value spans: a span ties
// `count` consecutive array elements to the values `first`,
// `first + 1`... of the row ("value n" is field n + 2 of a SOCDATOS row).
//
//   Declaration& d = ctx.decl;
//   LoadNumericSection(Db(ctx), "PE", {{Values(d.A_RESU1), Values(d.A_DIST1, 51)},
//                                      {Values(d.A_RESU2), Values(d.A_DIST2, 51)}});
//   SaveNumericSection(Db(ctx), "B ", {{Values(d.A_ACTI1)}, {Values(d.A_PASI1)},
//                                      {Values(d.A_ACTI2)}, {Values(d.A_PASI2)}});
//   // Only value 10 of rows 2 and 4; rows 1 and 3 are appended when missing:
//   WriteNumericSection(Db(ctx), "B ", {{}, {Value(d.A_PASI1, 10)}, {}, {Value(d.A_PASI2, 10)}});
//
// Text sections are written with the pattern of the list editor: from the
// first row of the section, each line goes to the next row of the section
// (reused, and recalled when marked deleted) or to a row appended when the
// section has no more rows; the rows left over are marked deleted.
//
//   SaveTextSection(Db(ctx), "I3", {row1, row2}, kAllStateFields);
//
// Deleted rows: numeric sections and company rows never see them (a deleted
// row is no data); text sections follow the run's switch
// (`Store::dbf.deleted_visible`), so the identification and list screens,
// which make them visible, reuse them.
//
// Every lock and append waits without limit; any other failure of a table
// goes to the error policy of the StoreAccess (on screens the error window,
// which names the file).
#ifndef TALVERA_STORE_SECTIONS_H_
#define TALVERA_STORE_SECTIONS_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/declaration.h"
#include "store/store.h"

namespace talvera {

// ---- Rows of a section ------------------------------------------------------

// Seeks the section in CARAC or DATOS: true with the section's first row
// (in record order) current, false with the table at its end.
bool SeekSection(const StoreAccess& at, Area area, std::string_view code);

// True when the current row of the table belongs to the section (the table
// is not at its end and the row carries the company and the code).
bool InSection(const StoreAccess& at, Area area, std::string_view code);

// Moves the table one row forward in index order.
void NextRow(const StoreAccess& at, Area area);

// ---- Numeric sections ---------------------------------------------------------

// Array elements data[0..count) and values first..first+count-1 of a row.
struct ValueSpan {
  double* data;
  int count;
  int first = 1;
};
struct ConstValueSpan {
  const double* data;
  int count;
  int first = 1;
  ConstValueSpan(const double* d, int c, int f = 1) : data(d), count(c), first(f) {}
  ConstValueSpan(const ValueSpan& s) : data(s.data), count(s.count), first(s.first) {}
};
using NumericRow = std::vector<ValueSpan>;
using ConstNumericRow = std::vector<ConstValueSpan>;
// The row type of spans over `T`, so one layout serves loading (T mutable:
// NumericRow) and writing (T const: ConstNumericRow).
template <typename T>
using NumericRowOf = std::conditional_t<std::is_const_v<T>, ConstNumericRow, NumericRow>;

// The whole array: element n is value first_value + n - 1.
template <size_t N>
ValueSpan Values(Amounts<N>& a, int first_value = 1) {
  return {a.data(), static_cast<int>(N), first_value};
}
template <size_t N>
ConstValueSpan Values(const Amounts<N>& a, int first_value = 1) {
  return {a.data(), static_cast<int>(N), first_value};
}
// Elements from..from+count-1 as values first_value... (ACAMBI 61-110 is
// row 2, values 1-50: Slice(ACAMBI, 61, 50)).  REQUIRES: within the array.
template <size_t N>
ValueSpan Slice(Amounts<N>& a, int from, int count, int first_value = 1) {
  return {&a[from], count, first_value};
}
template <size_t N>
ConstValueSpan Slice(const Amounts<N>& a, int from, int count, int first_value = 1) {
  assert(from >= 1 && count >= 0 && from + count - 1 <= static_cast<int>(N));
  return {a.data() + (from - 1), count, first_value};
}
// Element n alone as value n.
template <size_t N>
ValueSpan Value(Amounts<N>& a, int n) {
  return {&a[n], 1, n};
}
template <size_t N>
ConstValueSpan Value(const Amounts<N>& a, int n) {
  assert(n >= 1 && n <= static_cast<int>(N));
  return {a.data() + (n - 1), 1, n};
}

// Loads a numeric section: every span is first set to zeros; then row k of
// the section fills the spans of rows[k], each value rounded to 2 decimals.
// Rows the section lacks stay zero.  Returns whether the section exists.
// Saves that dead workstations left in journals are rolled forward first
// (so are they for every read of a text section).
bool LoadNumericSection(const StoreAccess& at, std::string_view code,
                        const std::vector<NumericRow>& rows);

// All 70 values of the first row of a numeric section, rounded to 2
// decimals; zeros and false when the section is missing.
bool ReadNumericRow(const StoreAccess& at, std::string_view code, Amounts<70>* values);

// Checks every value of `rows` against its field of SOCDATOS: throws
// RefusedValue (error_policy.h) for the first one that the field cannot
// hold.  Nothing is written.
void CheckNumericSection(const StoreAccess& at, std::string_view code,
                         const std::vector<ConstNumericRow>& rows);

// The write-back pattern without its last step: every value is checked
// first (CheckNumericSection); then it seeks the section, appends
// its first row (with its key) when missing, locks it and writes the values
// of rows[0]; then for each further row moves one row forward and, when the
// row reached does not belong to the section, appends one; locks and writes
// it.  Values no span names keep what the row holds (0 in a new row).
// Releases the locks of DATOS.
void WriteNumericSection(const StoreAccess& at, std::string_view code,
                         const std::vector<ConstNumericRow>& rows);

// Every value checked, the declaration marked as changed (all three state
// fields), WriteNumericSection, then the tables flushed when
// `at.flush_saves`.
void SaveNumericSection(const StoreAccess& at, std::string_view code,
                        const std::vector<ConstNumericRow>& rows);

// ---- Text sections --------------------------------------------------------------

// One row of a text section.
struct TextRow {
  uint32_t recno = 0;
  bool deleted = false;  // only seen while deleted rows are visible
  std::string text;      // TEXTO as stored (80 characters)
};

// The rows of a text section in index order (deleted ones only while
// deleted rows are visible).  CARAC is left at the end of the section.
std::vector<TextRow> ReadTextSection(const StoreAccess& at, std::string_view code);

// The texts of the section's rows that are not marked deleted, in index
// order, whatever the run's switch of deleted rows says.
std::vector<std::string> LiveTextRows(const StoreAccess& at, std::string_view code);

// True when the section has a row that is not marked deleted.
bool TextSectionExists(const StoreAccess& at, std::string_view code);

// Writes `text` (cut or padded to the field) at the next row of the section:
// the current row of CARAC when it belongs to the section (recalled when
// marked deleted), otherwise a new appended row; then moves one row forward.
// The row stays locked until ReleaseLocks.  Start with SeekSection.
void WriteSectionText(const StoreAccess& at, std::string_view code, std::string_view text);

// Marks deleted the current row of CARAC and every further row of the
// section (the rows a save did not reuse).
void DeleteRestOfSection(const StoreAccess& at, std::string_view code);

// Marks deleted the row `recno` of CARAC, then releases every lock CARAC
// holds (so not in the middle of a save).
void DeleteSectionRow(const StoreAccess& at, uint32_t recno);

// The whole pattern: every line checked against TEXTO (RefusedValue),
// the chosen state fields blanked, then it seeks the section, writes each
// line at the next row, deletes the rows left over, releases the locks and
// flushes when `at.flush_saves`.
void SaveTextSection(const StoreAccess& at, std::string_view code,
                     const std::vector<std::string>& lines, unsigned state_fields);

// ---- State of the declaration ----------------------------------------------------

// The state fields of the company row, as bits.
enum StateField : unsigned { kEstado = 1, kCuenta = 2, kMemoria = 4 };
inline constexpr unsigned kAllStateFields = kEstado | kCuenta | kMemoria;

// Changes the current row of EMPRE and writes it at once: locks the row
// (waiting), runs `set`, and releases the lock unless the row was locked
// already (the reservation of the open company keeps its lock until the
// company is left; then the row is only written).
void UpdateCompanyRow(const StoreAccess& at, const std::function<void(DbfTable&)>& set);

// Puts `value` (two characters) into the chosen state fields of the current
// row of EMPRE.  REQUIRES: the row is locked (inside UpdateCompanyRow).
void PutStateFields(const StoreAccess& at, unsigned fields, std::string_view value);

// Puts `value` into the chosen state fields of the company's row
// (UpdateCompanyRow).
void SetDeclarationState(const StoreAccess& at, unsigned fields, std::string_view value);

// Marks the declaration as changed: the chosen state fields become two
// spaces.
void MarkDeclarationChanged(const StoreAccess& at, unsigned fields = kAllStateFields);

// Flushes the four tables to disk when `at.flush_saves`.
void FlushIfWanted(const StoreAccess& at);

// Writes pending changes of the table and releases every lock it holds
// (inside one save of several sections, a table with rows waiting is left
// for the save to commit).
void ReleaseLocks(const StoreAccess& at, Area area);

// ---- Deleting a company -------------------------------------------------------------

// Marks deleted every row of the company `at.company` in SOCCARAC and
// SOCDATOS and its own row in SOCEMPRE (CARACTER cleared), as one save
// across the three tables (OneSave): a crash leaves all of them or none.
// The company's row stays locked (the reservation) for the caller to
// release.
void DeleteCompany(const StoreAccess& at);

// ---- One save of several sections or tables ----------------------------------------

// A save that writes more than one section, or rows of more than one
// table, as one: while it is open, the section writes and saves above
// leave their rows in the tables' batches, and the state fields to blank
// and the flush wait too.  Commit blanks the state, then writes every
// row together (one journal when they are in several tables, see
// DbfTable::CommitTogether), releases the locks of SOCCARAC and SOCDATOS
// and flushes; a save that ends without Commit (an exception, a refused
// value) writes nothing.  Opened inside another, it is part of that one.
//
//   OneSave save(ctx.db);
//   WriteNumericSection(Db(ctx), "B ", result_of_the_year);
//   SaveNumericSection(Db(ctx), "PE", AccountRows(d));
//   save.Commit(Db(ctx));
class OneSave {
 public:
  explicit OneSave(Store& tables);
  ~OneSave();
  OneSave(const OneSave&) = delete;
  OneSave& operator=(const OneSave&) = delete;
  void Commit(const StoreAccess& at);

 private:
  Store& tables_;
  bool done_ = false;
};

}  // namespace talvera

#endif  // TALVERA_STORE_SECTIONS_H_
