// The engine of the list editor, shared by its files (list_editor*.cpp):
// the layout of each list as a table of fields, the state of one list while
// it is open, and the editor's routines.  Screens call F_ENTRA
// (list_editor.h) only.
//
// A list is one text section of SOCCARAC: one row per entry (two for "I4"),
// each row a fixed layout of fields.  Everything that differs from one list
// to another is data in its ListSpec (list_editor_layouts.cpp): the fields'
// positions in TEXTO (the columns of model/text_rows.h), screen columns, masks, kinds, accepted values, help
// texts, calculator keys and the few special rules (the NIF of a first
// field, the office window of "I4", the members' percentages of "T1", the
// list-wide percentages of "P2").  Adding a list is adding a table there.
//
// While a list is open its entries are held in parallel arrays, as the
// program has always called them: A_REGI (record number of the entry's first
// row, 0 for a new entry) and A_VAR1 to A_VAR9 (the fields).  M_LEN is the
// number of entries, M_NUM the current one, M_POS its line in the window of
// ten lines (screen row 7 + M_POS).
#ifndef TALVERA_SHELL_LIST_EDITOR_ENGINE_H_
#define TALVERA_SHELL_LIST_EDITOR_ENGINE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/keys.h"

namespace talvera {

struct RunContext;

// ---- Layouts -------------------------------------------------------------------

enum class ListFieldKind {
  kText,    // held as text of the field's width
  kNumber,  // held as a number, written right-aligned with fixed decimals
};

// Keys that the field binds while the cursor is in it.
enum class ListKeys {
  kNone,
  kCalculator,              // "+" opens the calculator
  kCalculatorAndConverter,  // "+" the calculator, "/" the euro converter
};

// What a field does beyond its accepted values.
enum class ListRule {
  kNone,
  kNif,         // F_NIF completes and checks the number
  kOffice,      // "I4": the table of offices, then the office data window
  kPercentage,  // "T1": F_VALTRAN1 checks the members' total
  kComputed,    // "T1": the member's share of the base, shown, never entered
  kListWide,    // "P2": one value for the whole list, held by entry 1 and
                // edited below the lines at (screen_row, col)
  kOfficeData,  // "I4": the second row, edited in the office data window
};

// One field of a list's layout.
struct ListField {
  int var = 0;    // k of A_VARk
  int row = 1;    // the entry's row that holds it (2 only for "I4")
  int first = 1;  // first position in TEXTO
  int width = 1;  // characters in TEXTO
  ListFieldKind kind = ListFieldKind::kText;
  int decimals = 0;        // numbers: decimals written
  int col = 0;             // screen column; 0 when not on the entry's line
  std::string mask;        // mask of the entry field
  std::string shown_mask;  // mask of the window line, when it differs
  std::string accepted;    // pieces of the field's width; empty: anything
  std::string help;        // shown on row 23 while the field is entered
  ListKeys keys = ListKeys::kNone;
  ListRule rule = ListRule::kNone;
  int screen_row = 0;  // kListWide: the row it is shown and edited on

  bool number() const { return kind == ListFieldKind::kNumber; }
  Cols cols() const { return {first, width}; }
  // On the entry's line (entered or, for kComputed, shown).
  bool on_line() const { return col > 0 && rule != ListRule::kListWide; }
  const std::string& line_mask() const { return shown_mask.empty() ? mask : shown_mask; }
};

// The presence flag a save sets.
enum class ListFlag { kNone, kTaxHavens, kRelatedParties };

// The layout and rules of one list.
struct ListSpec {
  std::string code;                 // section code ("P1")
  int rows_per_entry = 1;           // 2 for "I4"
  std::vector<ListField> fields;    // fields[k - 1] is A_VARk; A_VAR1 is the first field
  unsigned state_fields = 0;        // state fields blanked by a save (store/sections.h)
  ListFlag flag = ListFlag::kNone;  // M_REGPARAI ("P3", "P4") or M_REGVINCU ("VI")
  bool members = false;             // "T1": shares of the base and the unidentified line

  const ListField& field(int var) const { return fields[static_cast<size_t>(var - 1)]; }
  // The fields of the entry's line in increasing screen column.
  std::vector<const ListField*> LineFields() const;
};

// The layout of list `code`, or null when there is no such list.
const ListSpec* FindListSpec(std::string_view code);

// ---- State of an open list ---------------------------------------------------------

// One field of one entry: text fields use `text`, number fields `number`.
struct ListValue {
  std::string text;
  double number = 0;
};

// The window: ten lines on screen rows 8 to 17.
inline constexpr int kWindowLines = 10;
inline constexpr int kWindowTop = 8;

struct ListState {
  explicit ListState(const ListSpec& list_spec);

  const ListSpec& spec;
  std::vector<uint32_t> A_REGI;
  std::array<std::vector<ListValue>, 9> A_VAR;  // A_VAR[k - 1] is A_VARk
  std::array<ListValue, 9> M_VACIVAR;           // M_VACIVAR[k - 1] is M_VACIVARk
  int M_LEN = 0;
  int M_NUM = 1;
  int M_POS = 1;
  std::string MAMBITO;  // the section's key: STR(MNUMERO, 3) + code

  Key line_key = kNoKey;           // the navigation key that ended the first field
  bool office_table_open = false;  // "TABLA DE CARGOS" is on screen

  // A_VARk of entry n (both from 1).
  ListValue& Var(int k, int n) {
    return A_VAR[static_cast<size_t>(k - 1)][static_cast<size_t>(n - 1)];
  }
  const ListValue& Var(int k, int n) const {
    return A_VAR[static_cast<size_t>(k - 1)][static_cast<size_t>(n - 1)];
  }
  // True when the first field of entry n is blank.
  bool FirstFieldEmpty(int n) const;
  // The screen row of the current entry.
  int Row() const { return kWindowTop - 1 + M_POS; }
  // The entry shown on the window's first line.
  int TopEntry() const { return M_NUM - M_POS + 1; }
};

// ---- Values as text ------------------------------------------------------------------

// The field's value cut from a row of the section (numbers parsed).
ListValue CutField(const ListField& field, std::string_view row);
// The field's text in the row: text cut or padded to the width, numbers
// STR(value, width, decimals), spaces for 0.
std::string StoredText(const ListField& field, const ListValue& value);
// The field as the window line shows it.
std::string ShownText(const ListField& field, const ListValue& value);

// ---- The editor's routines ---------------------------------------------------------------

// Loads the list's section into the arrays; false when it has no usable row.
bool F_BUSCAPAT(RunContext& ctx, ListState& list);
// Draws the window rows first_row..last_row with the entries from
// first_entry on (rows past the last entry blank).
void F_SAYPATRI(RunContext& ctx, const ListState& list, int first_row, int last_row,
                int first_entry);
// Redraws the whole window with `top_entry` on its first line.
void DrawWindow(RunContext& ctx, const ListState& list, int top_entry);
// Appends a blank entry.
void F_MASPATRI(ListState& list);
// Blanks entry n when its first field is empty; "T1" recomputes the
// unidentified line.
void F_ANULAPAT(RunContext& ctx, ListState& list, int n);
// Edits the entries line by line from M_NUM; false when Esc ended it.
bool F_DATOSPAT(RunContext& ctx, ListState& list);
// Edits the list-wide fields ("P2") below the lines; false on Esc.
bool EditListWide(RunContext& ctx, ListState& list);
// Shows the list-wide fields.
void ShowListWide(RunContext& ctx, const ListState& list);
// Writes the list back over its section and sets the results.
void F_TRASPASA(RunContext& ctx, ListState& list);

// Field rules.  The first field of a line: help on entering; accepted
// values on leaving.  The others likewise.
bool F_WHEVAR1(RunContext& ctx, ListState& list, const ListField& field);
bool F_VALVAR1(RunContext& ctx, const ListField& field, std::string& value);
bool F_WHEVAR(RunContext& ctx, ListState& list, const ListField& field);
bool F_VALVAR(RunContext& ctx, const ListField& field, const ListValue& value);

// "I4": the table of offices on entering the office field; the office data
// window when it is left with an accepted code.
bool F_WHECARGO(RunContext& ctx, ListState& list);
bool F_VALCARGO(RunContext& ctx, ListState& list, const std::string& code);
// Closes the table of offices when it is on screen.
void CloseOfficeTable(RunContext& ctx, ListState& list);

// "T1": validation of the percentage of the member on screen row `row`.
bool F_VALTRAN1(RunContext& ctx, ListState& list, int row);
// "T1": every share of the base recomputed from the percentages.
void ComputeShares(RunContext& ctx, ListState& list);
// "T1": the caption and the unidentified members' line on row 19.
void ShowUnidentified(RunContext& ctx, const ListState& list);
// "T1": the transparency shares M_RESITRAN, M_NORETRAN, M_NOIDTRAN from the
// entries that are written.
void SetMemberShares(RunContext& ctx, const ListState& list);

}  // namespace talvera

#endif  // TALVERA_SHELL_LIST_EDITOR_ENGINE_H_
