// Page texts: entry pages and form pages drawn from the texts table
// SOCTEXTO (alias TEXTO).
//
// A text block is 19 records in index order: the title, a record that is
// skipped, and 17 body lines for screen rows 5 to 21.  The blocks of one
// screen sequence follow each other, so after a block has been drawn TEXTO
// stands on its last body line and F_TITULO(ctx, "NO") draws the next one.
// A run is any number of plain lines that carry one key, read by the form
// pages.
#ifndef TALVERA_SHELL_PAGE_TEXT_H_
#define TALVERA_SHELL_PAGE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvera {

struct RunContext;

// Draws an entry page: in TEXTO moves to the next record when `key` is "NO",
// otherwise seeks `key`; fills row 3 (columns 1-78) with "░" in the title
// colour and centres " " + the title without surrounding blanks + " " on it;
// then, in the normal colour, skips two records and writes the record
// reached at row 5, column 1, and the 16 following records at rows 6 to 21.
// Past the end of the table the lines are blank (so is the body of a key
// that is missing).  The current table is the same afterwards; TEXTO is left
// on the block's last body line.
void F_TITULO(RunContext& ctx, std::string_view key);

// Places TEXTO on the last body line of block `blocks` (1 = the first) of
// the sequence that starts at `key`, so that F_TITULO(ctx, "NO") draws the
// block after it, whatever TEXTO was on.
void PositionAfterBlocks(RunContext& ctx, std::string_view key, int blocks);

// The lines of the run that starts at `key`: every record, in index order,
// that carries the key, each TEXTO as stored (78 characters).  Empty when
// the key is missing.  TEXTO is left after the run.
std::vector<std::string> ReadTextRun(RunContext& ctx, std::string_view key);

}  // namespace talvera

#endif  // TALVERA_SHELL_PAGE_TEXT_H_
