// Expected records of the filing file, written by hand field by field, and
// the comparison that names the page and the position of a difference.
//
//   ExpectedData e;
//   e.X("B12345678", 9)          // position 14
//    .Amount("00000000000123450") // a literal amount
//    .Zeros(3);                   // three zero amounts
//   ExpectRecord(records, "1 ", 1, e);
#ifndef TALVERA_TESTS_SUPPORT_FILING_GOLDEN_H_
#define TALVERA_TESTS_SUPPORT_FILING_GOLDEN_H_

#include <gtest/gtest.h>

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace talvera::testing {

class ExpectedData {
 public:
  // Literal characters.
  ExpectedData& Text(std::string_view t) {
    data_ += t;
    return *this;
  }
  // A text left-aligned in `width` characters.
  ExpectedData& X(std::string_view t, size_t width) {
    assert(t.size() <= width);
    data_ += t;
    data_.append(width - t.size(), ' ');
    return *this;
  }
  // A literal amount of 17 characters.
  ExpectedData& Amount(std::string_view a) {
    assert(a.size() == 17);
    data_ += a;
    return *this;
  }
  // An amount given in cents, written as the file writes amounts
  // ("N" and 16 digits when negative).
  ExpectedData& Cents(long long c) {
    const std::string digits = std::to_string(c < 0 ? -c : c);
    const size_t width = c < 0 ? 16 : 17;
    assert(digits.size() <= width);
    if (c < 0) data_ += 'N';
    data_.append(width - digits.size(), '0');
    data_ += digits;
    return *this;
  }
  // `n` zero amounts.
  ExpectedData& Zeros(int n) {
    data_.append(static_cast<size_t>(17 * n), '0');
    return *this;
  }
  ExpectedData& Spaces(int n) {
    data_.append(static_cast<size_t>(n), ' ');
    return *this;
  }
  ExpectedData& ZeroChars(int n) {
    data_.append(static_cast<size_t>(n), '0');
    return *this;
  }
  // The position the next field starts at (counted from 1 at the "<").
  int Next() const { return static_cast<int>(data_.size()) + 13; }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

// One page record of a file: its code ("01", "6B", "DI"...) as in the tags,
// and its bytes from "<" to ">".
struct FileRecord {
  std::string tag;
  std::string bytes;
};

// The envelope, the AUX block and the page records of a file's bytes;
// ADD_FAILURE when the file does not split into them.
std::vector<FileRecord> SplitFilingFile(const std::string& bytes);

// The record a page must have: its tags, the indicator and the data.
std::string ExpectedRecord(std::string_view tag, char indicator, const std::string& data);

// Compares the record with the expected one and names the first
// difference by its position in the record.
::testing::AssertionResult SameRecord(const std::string& page, const std::string& actual,
                                      const std::string& expected);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_FILING_GOLDEN_H_
