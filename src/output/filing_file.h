// The filing file of form 200 for the tax agency's submission program:
// one line of text, ended by CR LF, holding
//
//   "<T200020160A0000>"                       the opening envelope tag
//   "<AUX>" ... "</AUX>"                      311 characters
//   one record per page and sheet             "<T200pp000>", the sheet
//                                             indicator (" " or "C"), the
//                                             page's data, 200 spaces,
//                                             "</T200pp000>"
//   "</T200020160A0000>" CR LF
//
// with the pages in the order of kFilingPageOrder, each only when its
// condition holds.  The bytes are a pure function of the company snapshot
// (F_CREAFICH); CheckFilingFile reads a file's bytes back and checks every
// record.
#ifndef TALVERA_OUTPUT_FILING_FILE_H_
#define TALVERA_OUTPUT_FILING_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "model/snapshot.h"
#include "output/filing_pages.h"

namespace talvera {

inline constexpr std::string_view kEnvelopeOpen = "<T200020160A0000>";
inline constexpr std::string_view kEnvelopeClose = "</T200020160A0000>";
inline constexpr int kAuxLength = 311;
inline constexpr int kPageTrailer = 200;  // spaces after a page's data

// The opening and closing tags of a page code ("1 " -> "<T20001000>").
std::string PageOpenTag(std::string_view code);
std::string PageCloseTag(std::string_view code);
// The auxiliary block.
std::string AuxBlock();

// A value that did not fit its field (or a page whose fields do not make
// its length): page code, sheet and position in the page record (counted
// from 1 at the "<" of its tag).
struct FilingOverflow {
  std::string page;
  int sheet = 1;
  int position = 0;
};

struct FilingFileBytes {
  std::string bytes;
  std::vector<FilingOverflow> overflows;  // empty when every value fitted
};

// The file's bytes for the company: the pages of `menucont` (two characters
// each, MMENUCONT) whose condition holds, each sheet of pages 2 and 24.
FilingFileBytes F_CREAFICH(const CompanySnapshot& s, const FilingOptions& o,
                           std::string_view menucont = kFilingPageOrder);

// What reading a file back found wrong: "" when the file is sound, or a
// short description naming the page and the position.
std::string CheckFilingFile(std::string_view bytes);

}  // namespace talvera

#endif  // TALVERA_OUTPUT_FILING_FILE_H_
