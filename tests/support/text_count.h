// Counting in the bytes a test captured (terminal output, escape sequences).
#ifndef TALVERA_TESTS_SUPPORT_TEXT_COUNT_H_
#define TALVERA_TESTS_SUPPORT_TEXT_COUNT_H_

#include <cstddef>
#include <string_view>

namespace talvera::testing {

// How many times `needle` stands in `haystack`, without overlaps.
// REQUIRES: `needle` is not empty.
inline size_t Count(std::string_view haystack, std::string_view needle) {
  size_t n = 0;
  for (size_t pos = haystack.find(needle); pos != std::string_view::npos;
       pos = haystack.find(needle, pos + needle.size())) {
    ++n;
  }
  return n;
}

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_TEXT_COUNT_H_
