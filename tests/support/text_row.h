// A crafted row of a text section: pieces at 1-based positions, blanks
// elsewhere.
//
//   AddCaracRow(ctx, 7, "I3", Row(77, {{1, "3"}, {45, "3"}}));
#ifndef TALVERA_TESTS_SUPPORT_TEXT_ROW_H_
#define TALVERA_TESTS_SUPPORT_TEXT_ROW_H_

#include <initializer_list>
#include <string>
#include <utility>

namespace talvera::testing {

inline std::string Row(size_t width, std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::string row(width, ' ');
  for (const auto& [at, text] : pieces) row.replace(at - 1, text.size(), text);
  return row;
}

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_TEXT_ROW_H_
