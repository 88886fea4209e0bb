// The pages of the filing file of form 200: one writer per page code, each
// a table of fields (output/field_writer.h) over the company snapshot.
//
// A page's data has a fixed length, the same whatever data exist (a
// section without rows gives zero amounts and spaces in its positions);
// FilingPageData checks it as it writes.  Pages 2 and 24 hold lists with a
// fixed number of slots per sheet and are written once per sheet.
//
//   const FilingPageWriter* w = FindFilingPage("12");
//   std::string data = WriteFields(w->fields(options, 1), snapshot);   // 1802 characters
#ifndef TALVERA_OUTPUT_FILING_PAGES_H_
#define TALVERA_OUTPUT_FILING_PAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "model/snapshot.h"
#include "output/field_writer.h"
#include "output/page_lists.h"  // the sheets of pages 2 and 24

namespace talvera {

// What the pages take from outside the company: the file name (page 1
// writes it as the reference when MMEMREFER is "+").
struct FilingOptions {
  std::string file_name;   // M_DISCO, as a DOS path
  bool reference = false;  // MMEMREFER "+"
};

struct FilingPageWriter {
  std::string_view code;  // "1 " ... "26", "6B", "2B", "D "
  int length;             // characters of data of one sheet
  // The page is written for the company (the flags of F_DATOSINI).
  bool (*included)(const CompanySnapshot&);
  // The fields of sheet `sheet` (1 for every page but 2 and 24).
  FilingPage (*fields)(const FilingOptions&, int sheet);
  // The sheets the company needs; null for one sheet.
  int (*sheets)(const CompanySnapshot&);
};

// The page codes in the order of the file, two characters each (MMENUCONT).
inline constexpr std::string_view kFilingPageOrder =
    "1 2 3 4 5 6 7 8 10111213141516" "6B" "171819" "2B" "2122232426D ";

// The writer of a page code, or null.
const FilingPageWriter* FindFilingPage(std::string_view code);

// The page writers (tables of fields), one per page.
FilingPage IMPSO1(const FilingOptions& o, int sheet);
FilingPage IMPSO2(const FilingOptions& o, int sheet);
FilingPage IMPSO3(const FilingOptions& o, int sheet);
FilingPage IMPSO4(const FilingOptions& o, int sheet);
FilingPage IMPSO5(const FilingOptions& o, int sheet);
FilingPage IMPSO6(const FilingOptions& o, int sheet);
FilingPage IMPSO7(const FilingOptions& o, int sheet);
FilingPage IMPSO8(const FilingOptions& o, int sheet);
FilingPage IMPSO10(const FilingOptions& o, int sheet);
FilingPage IMPSO11(const FilingOptions& o, int sheet);
FilingPage IMPSO12(const FilingOptions& o, int sheet);
FilingPage IMPSO13(const FilingOptions& o, int sheet);
FilingPage IMPSO14(const FilingOptions& o, int sheet);
FilingPage IMPSO15(const FilingOptions& o, int sheet);
FilingPage IMPSO16(const FilingOptions& o, int sheet);
FilingPage IMPSO6B(const FilingOptions& o, int sheet);
FilingPage IMPSO17(const FilingOptions& o, int sheet);
FilingPage IMPSO18(const FilingOptions& o, int sheet);
FilingPage IMPSO19(const FilingOptions& o, int sheet);
FilingPage IMPSO2B(const FilingOptions& o, int sheet);
FilingPage IMPSO21(const FilingOptions& o, int sheet);
FilingPage IMPSO22(const FilingOptions& o, int sheet);
FilingPage IMPSO23(const FilingOptions& o, int sheet);
FilingPage IMPSO24(const FilingOptions& o, int sheet);
FilingPage IMPSO26(const FilingOptions& o, int sheet);
FilingPage IMPSOD(const FilingOptions& o, int sheet);

// Statement of changes in equity: page 10 (part 1) or page 11 (part 2).
FilingPage F_IMPCAMB(int part);

}  // namespace talvera

#endif  // TALVERA_OUTPUT_FILING_PAGES_H_
