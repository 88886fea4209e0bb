#include "store/texts_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"

namespace talvera {
namespace {

// A block of `key` with `title` and `body_lines` body lines "|line n".
std::string Block(const std::string& key, const std::string& title, int body_lines = 17) {
  std::string out = "=== " + key + " | " + title + "\n";
  for (int i = 1; i <= body_lines; ++i) out += "|line " + std::to_string(i) + "\n";
  return out;
}

std::vector<TextRecord> ParseOk(const std::string& source) {
  std::vector<TextRecord> records;
  Status s = ParseTextsSource(source, "test.txt", &records);
  EXPECT_TRUE(s.ok()) << s.ToString();
  return records;
}

TEST(TextsSource, ShouldGiveEveryRecordOfASequenceTheFirstBlocksKey) {
  const auto records = ParseOk("# comment\n" + Block("B ", "BALANCE (1/2)") + "\n" +
                               Block("NO", "BALANCE (2/2)") + "@@@ pe\n|first\n|second\n");
  ASSERT_EQ(records.size(), 2u * kTextBlockRecords + 2);
  for (size_t i = 0; i < 2u * kTextBlockRecords; ++i) EXPECT_EQ(records[i].clave, "B ") << i;
  EXPECT_EQ(records[0].texto, "BALANCE (1/2)");
  EXPECT_EQ(records[1].texto, "");  // the record the page drawer skips
  EXPECT_EQ(records[2].texto, "line 1");
  EXPECT_EQ(records[18].texto, "line 17");
  EXPECT_EQ(records[19].texto, "BALANCE (2/2)");
  EXPECT_EQ(records[38].clave, "pe");
  EXPECT_EQ(records[38].texto, "first");
  EXPECT_EQ(records[39].texto, "second");
}

TEST(TextsSource, ShouldConvertToCodePage850AndKeepColumns) {
  std::string source = "=== I  | IDENTIFICACIÓN\n|  Año ── 2016   \n|\n";
  for (int i = 0; i < 15; ++i) source += "|x\n";
  const auto records = ParseOk(source);
  ASSERT_EQ(records.size(), static_cast<size_t>(kTextBlockRecords));
  EXPECT_EQ(records[0].texto, Utf8ToCp850("IDENTIFICACIÓN"));
  // Leading blanks are screen columns and stay; trailing blanks go.
  EXPECT_EQ(records[2].texto, "  A\xA4o \xC4\xC4 2016");  // "  Año ── 2016"
  EXPECT_EQ(records[3].texto, "");
}

TEST(TextsSource, ShouldAcceptWindowsLineEndsAndAByteOrderMark) {
  std::string source = "\xEF\xBB\xBF" + Block("AC", "ACABAR") + "@@@  1\n|uno\n";
  std::string crlf;
  for (char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto records = ParseOk(crlf);
  ASSERT_EQ(records.size(), static_cast<size_t>(kTextBlockRecords) + 1);
  EXPECT_EQ(records[0].clave, "AC");
  EXPECT_EQ(records[0].texto, "ACABAR");
  EXPECT_EQ(records[2].texto, "line 1");
  EXPECT_EQ(records.back().clave, " 1");  // keys may start with a blank
}

TEST(TextsSource, ShouldAcceptLinesOfExactly78Characters) {
  std::string source = Block("EC", std::string(78, 'T'), 16) + "|" + std::string(78, 'x') +
                       "   \n";
  const auto records = ParseOk(source);
  ASSERT_EQ(records.size(), static_cast<size_t>(kTextBlockRecords));
  EXPECT_EQ(records.back().texto.size(), 78u);
  EXPECT_EQ(records.front().texto.size(), 78u);
}

TEST(TextsSource, ShouldReportEachFaultWithItsLine) {
  struct Case {
    const char* what;
    std::string source;
    int line;
    const char* detail;
  };
  const std::string body17 = Block("B ", "T").substr(std::string("=== B  | T\n").size());
  const Case cases[] = {
      {"body line too long", "=== B  | T\n|" + std::string(79, 'x') + "\n" + body17, 2,
       "at most 78"},
      {"title too long", "=== B  | " + std::string(79, 'x') + "\n" + body17, 1, "at most 78"},
      {"too few body lines", "# c\n" + Block("B ", "T", 16) + Block("PE", "T"), 2,
       "16 body lines"},
      {"too few at the end", Block("B ", "T", 3), 1, "3 body lines"},
      {"too many body lines", Block("B ", "T", 18), 19, "more than 17"},
      {"key of one character", "=== B | T\n" + body17, 1, "two characters"},
      {"key with a sign", "=== B- | T\n" + body17, 1, "letters, digits or spaces"},
      {"blank key", "===    | T\n" + body17, 1, "blank"},
      {"NO first", Block("NO", "T"), 1, "without a block before it"},
      {"NO after a run", "@@@ pe\n|a\n" + Block("NO", "T"), 3, "without a block"},
      {"run keyed NO", Block("B ", "T") + "@@@ NO\n|a\n", 19, "only continues"},
      {"key used twice", Block("B ", "T") + Block("PE", "T") + Block("B ", "T"), 37,
       "already used at line 1"},
      {"run key used by a block", Block("B ", "T") + "@@@ B \n|a\n", 19, "already used"},
      {"no code page 850 form", "=== B  | T\n|Importe en \xE2\x82\xAC\n" + body17, 2,
       "\"\xE2\x82\xAC\" at column 13 has no code page 850 form"},
      {"tab", "=== B  | T\n|a\tb\n" + body17, 2, "tab at column 3"},
      {"text before any block", "|loose\n", 1, "outside a block"},
      {"unknown line", Block("B ", "T") + "text\n", 19, "must start with"},
      {"run without lines", "@@@ pe\n# nothing\n@@@ pf\n|a\n", 1, "no lines"},
      {"run line with a title", "@@@ pe | T\n|a\n", 1, "@@@ KK"},
  };
  for (const Case& c : cases) {
    std::vector<TextRecord> records = {{"XX", "left over"}};
    Status s = ParseTextsSource(c.source, "soctexto.txt", &records);
    ASSERT_TRUE(s.IsInvalidArgument()) << c.what << ": " << s.ToString();
    EXPECT_EQ(s.context(), "soctexto.txt:" + std::to_string(c.line)) << c.what;
    EXPECT_NE(s.ToString().find(c.detail), std::string::npos) << c.what << ": " << s.ToString();
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

TEST(TextsSource, ShouldFindBlocksAsThePageDrawerDoes) {
  const auto records =
      ParseOk(Block("B ", "ONE") + Block("NO", "TWO") + Block("PE", "THREE") + "@@@ pe\n|a\n");
  EXPECT_EQ(FindTextBlock(records, "B "), 0u);
  EXPECT_EQ(FindTextBlock(records, "B ", 1), static_cast<size_t>(kTextBlockRecords));
  EXPECT_EQ(FindTextBlock(records, "PE"), 2u * kTextBlockRecords);
  // Past the sequence the drawer simply reads the following records.
  EXPECT_EQ(FindTextBlock(records, "B ", 2), 2u * kTextBlockRecords);
  EXPECT_FALSE(FindTextBlock(records, "PE", 1).has_value());  // would run off the end
  EXPECT_FALSE(FindTextBlock(records, "I ").has_value());
  EXPECT_FALSE(FindTextBlock(records, "pe").has_value());      // a run is not a block
  EXPECT_FALSE(FindTextBlock(records, "B ", -1).has_value());
}

TEST(TextsSource, ShouldReportAMissingFile) {
  std::vector<TextRecord> records;
  Status s = ReadTextsSource("/nonexistent/soctexto.txt", &records);
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
}

}  // namespace
}  // namespace talvera
