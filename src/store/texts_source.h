// The readable source of the texts table SOCTEXTO and its parser.
//
// SOCTEXTO holds the titles and captions of every entry screen and form page.
// Its content is written as a UTF-8 text file (data/soctexto.txt) and turned
// here into the table's records, in table order, with their texts in code
// page 850.  The source holds two kinds of entries:
//
//   === KK | TITLE           a text block: the title record, then exactly 17
//   |body line               body lines, each "|" followed by up to 78
//   ...                      characters (screen rows 5 to 21 from column 1)
//   === NO | TITLE           the next block of the same screen sequence
//
//   @@@ KK                   a run: any number (at least one) of plain lines,
//   |line                    each "|" followed by up to 78 characters
//
// Lines starting with "#" and empty lines are ignored.  KK is exactly two
// characters (letters, digits or a space, not both spaces).  Counting the bar
// as column 0, every character of a body line stands at its screen column.
//
// Every record of a block sequence carries the key of its first block in
// CLAVE, so that seeking that key lands on the first title and the following
// blocks follow in record order; the second record of each block (skipped by
// the page drawer) is stored blank.  Every line of a run carries the run's key.
#ifndef TALVERA_STORE_TEXTS_SOURCE_H_
#define TALVERA_STORE_TEXTS_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace talvera {

// Width of the CLAVE field.
inline constexpr int kTextKeyWidth = 2;
// Longest TEXTO of a record (screen columns 1 to 78).
inline constexpr int kTextWidth = 78;
// Body lines of one text block (screen rows 5 to 21).
inline constexpr int kTextBodyLines = 17;
// Records of one text block: title, skipped record, body lines.
inline constexpr int kTextBlockRecords = kTextBodyLines + 2;
// Key that continues a block sequence in the source (and in `F_TITULO`).
inline constexpr std::string_view kTextNextBlockKey = "NO";

// One record of SOCTEXTO, both fields in code page 850.
struct TextRecord {
  std::string clave;  // exactly kTextKeyWidth characters
  std::string texto;  // at most kTextWidth characters, no trailing blanks
};

// Parses the UTF-8 `source` into the table's records, in order.  `name` names
// the source in error messages ("soctexto.txt:12").  On a fault returns
// InvalidArgument with the line number and leaves *records empty.
Status ParseTextsSource(std::string_view source, std::string_view name,
                        std::vector<TextRecord>* records);

// Reads the file at `path` and parses it as ParseTextsSource does.  Returns
// NotFound or IOError when the file cannot be read.
Status ReadTextsSource(const std::string& path, std::vector<TextRecord>* records);

// Index of the title record of block `n` (0 for the first) of the sequence
// whose records carry `key`, found as the page drawer finds it: the first
// record with that key, then kTextBlockRecords records per block.  Nothing
// when the key is absent or the block would run past the last record.
std::optional<size_t> FindTextBlock(const std::vector<TextRecord>& records, std::string_view key,
                                    int n = 0);

}  // namespace talvera

#endif  // TALVERA_STORE_TEXTS_SOURCE_H_
