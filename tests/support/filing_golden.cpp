#include "support/filing_golden.h"

namespace talvera::testing {

std::vector<FileRecord> SplitFilingFile(const std::string& bytes) {
  std::vector<FileRecord> out;
  const std::string head = "<T200020160A0000>";
  size_t at = head.size() + 311;
  const size_t end = bytes.size() - std::string("</T200020160A0000>\r\n").size();
  while (at < end) {
    if (bytes.compare(at, 5, "<T200") != 0) {
      ADD_FAILURE() << "no page record at byte " << at + 1;
      break;
    }
    const std::string tag = bytes.substr(at + 5, 3);
    const std::string close = "</T200" + tag + "00>";
    const size_t close_at = bytes.find(close, at);
    if (close_at == std::string::npos) {
      ADD_FAILURE() << "page " << tag << " is not closed";
      break;
    }
    out.push_back({tag, bytes.substr(at, close_at + close.size() - at)});
    at = close_at + close.size();
  }
  return out;
}

std::string ExpectedRecord(std::string_view tag, char indicator, const std::string& data) {
  return "<T200" + std::string(tag) + "00>" + std::string(1, indicator) + data + std::string(200, ' ') +
         "</T200" + std::string(tag) + "00>";
}

::testing::AssertionResult SameRecord(const std::string& page, const std::string& actual,
                                      const std::string& expected) {
  const size_t n = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    if (actual[i] != expected[i]) {
      const size_t from = i;
      return ::testing::AssertionFailure()
             << "page " << page << " position " << i + 1 << ": expected \""
             << expected.substr(from, 20) << "\" found \"" << actual.substr(from, 20) << "\"";
    }
  }
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "page " << page << " is " << actual.size()
                                         << " characters long, expected " << expected.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace talvera::testing
