// The tables of the standardised memoria: sections "M1" to "M6", each a
// few amount pages of the one numeric-screen engine, both years, with the
// labels of the pages taken in turn from the section's run of texts.
#ifndef TALVERA_ACCOUNTS_MEMORIA_ENTRY_H_
#define TALVERA_ACCOUNTS_MEMORIA_ENTRY_H_

#include <string>
#include <string_view>
#include <vector>

#include "model/memoria.h"

namespace talvera {

struct RunContext;

// Loads section `code` ("M1" ... "M6") of the open company, runs its pages
// in order until one is left without being accepted, and writes its two
// rows when some page was accepted after an edit.  False when nothing was
// saved.
bool F_CUEMEMOR(RunContext& ctx, std::string_view code);

// Where the pages of a section stand and what they edit and sum.
struct MemoriaSubtotal {
  int row = 0;
  Range indices{0, 0};  // the sum of these indices, shown only
  int stored = 0;       // or this stored index (kept by memo::Recalculate)
};
struct MemoriaPage {
  int label_row = 6;  // screen row of the first label
  int labels = 0;     // label rows written
  int skip = 0;       // text records passed over before them
  std::vector<std::pair<int, int>> fields;  // (screen row, index)
  bool both_years = true;                   // false: the 2016 column only
  std::vector<MemoriaSubtotal> subtotals;
};
struct MemoriaTableLayout {
  std::string_view code;
  std::string_view table;  // "MP5" ...
  std::vector<MemoriaPage> pages;
};

// The layout of section `code`.
const MemoriaTableLayout& MemoriaLayout(std::string_view code);

// One page (1-based) of a section: draws it from the section's texts
// `texts` (its run, the key record first), shows or edits the working
// copies of AMEMO1 / AMEMO2, which become them when the page is accepted
// after an edit.  False when the page was abandoned or its changes
// discarded.
bool F_MEMO1(RunContext& ctx, const MemoriaTableLayout& layout, int page,
             const std::vector<std::string>& texts, bool exists, memo::Values& AMEMO1,
             memo::Values& AMEMO2);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_MEMORIA_ENTRY_H_
