// The entry-screen protocol: every entry page is "draw, fields, protocol".
//
// A page is drawn, its fields are shown (MPASA "+") or edited at once (MPASA
// "-"), and "¿ CORRECTO ?" then asks what to do: Enter accepts, "+" edits the
// page again, "-" discards its changes; Esc while editing abandons it.  A page
// works on copies of the data it edits and makes them real only in its
// `accept` callback, which runs only when the page is accepted after an edit.
//
//   EntryPage page;
//   page.draw = [&](RunContext& c) { F_TITULO(c, "B "); DrawTotals(c); };
//   page.forms = {[&](RunContext& c) {
//     F_GET(c, 8, 49, prov1[0], "99,999,999.99", {}, Recompute);
//     F_GET(c, 8, 65, prov2[0], "99,999,999.99", {}, Recompute);
//   }};
//   page.accept = [&](RunContext& c) { A_ACTI1 = prov1; A_ACTI2 = prov2; };
//   page.amount_page = true;
//   RunEntryPages(ctx, {AsPage(page1), AsPage(page2)}, SaveSectionB);
#ifndef TALVERA_SHELL_ENTRY_PROTOCOL_H_
#define TALVERA_SHELL_ENTRY_PROTOCOL_H_

#include <functional>
#include <vector>

namespace talvera {

struct RunContext;

struct EntryPage {
  // Draws the page and its current values (step 1).
  std::function<void(RunContext&)> draw;
  // Each adds the fields of one form (F_GET); the forms are shown or read in
  // turn.  Esc in one of them skips the rest.
  std::vector<std::function<void(RunContext&)>> forms;
  // The page was accepted after an edit: its copies become the real data.
  std::function<void(RunContext&)> accept;
  // Amount page: "+" opens the calculator and "/" the euro converter while
  // editing (BindAmountKeys), and the editing hint is shown on row 23.
  bool amount_page = false;
  // On a page that is not an amount page, the forms (by index) whose fields
  // are amounts: while one of them is edited "+" and "/" open the tools and
  // row 23 shows their hint, which is cleared when the form ends.
  std::vector<int> amount_forms;
  // Start editing at once (MPASA "-", a new record) instead of showing first.
  bool edit_at_once = false;
};

enum class PageResult {
  kAcceptedEdited,  // accepted after an edit: `accept` ran, M_GRABA was set
  kAcceptedShown,   // accepted without editing: nothing to save
  kAbandoned,       // Esc while editing
  kDiscarded,       // "-" at "¿ CORRECTO ?"
};

// True for the two accepted results (the page "returns true").
inline bool PageAccepted(PageResult r) {
  return r == PageResult::kAcceptedEdited || r == PageResult::kAcceptedShown;
}

// Runs one page through the protocol.  Sets MPASA, MOPCION; sets M_GRABA
// when the page is accepted after an edit (it never clears it).  `accept`
// runs as a save unit (SaveAsUnit, failure.h): when a page that saves on
// acceptance could not save (a value refused, a failure given up), the
// page is edited again.
PageResult RunEntryPage(RunContext& ctx, const EntryPage& page);

// One page of a multi-page entry: runs and says whether the entry goes on.
using PageStep = std::function<bool(RunContext&)>;

// A page of the protocol as a step of a multi-page entry.
PageStep AsPage(const EntryPage& page);

// Runs the pages in order after clearing M_GRABA, stopping at the first that
// returns false; then, if some page was accepted after an edit (M_GRABA),
// calls `save` once, as a save unit.  Pages accepted before an abandoned or
// discarded page are therefore saved, the stopping page's changes are not.
// When the save could not be made (a value refused, named on row 23; a
// failure given up) nothing was written and the pages run again from the
// first with the edits; going through them to the end saves again, and
// leaving them early drops the edits (ctx.decl back as it was).  Returns
// whether something was saved.
bool RunEntryPages(RunContext& ctx, const std::vector<PageStep>& pages,
                   const std::function<void(RunContext&)>& save);

// "[+] Calculadora; [/] Conversor Euros", the hint of amount pages.
inline constexpr const char* kCalculatorHint = "[+] Calculadora; [/] Conversor Euros";

}  // namespace talvera

#endif  // TALVERA_SHELL_ENTRY_PROTOCOL_H_
