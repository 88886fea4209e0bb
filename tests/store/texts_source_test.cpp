/*
 * Tests the parser for the text source and then checks the delivered texts file against the pages
 * that draw it. "=== KK | title" opens a block of kTextBlockRecords records: the title, a blank
 * record and 17 body lines written "|text". "NO" carries the previous block's key forward, "@@@
 * kk" starts a run of loose lines, and "#" lines are comments. A parse error comes back as
 * InvalidArgument with "file:line" as context and an empty record list. For the delivered file,
 * the tests check the order of its sequences and its title widths. Against a layout table of every
 * field, value and label the program draws, they check that those cells stay blank and that each
 * row has a caption.
 */
#include "store/texts_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace talvera {
namespace {

// A block of `key` with `title` and `body_lines` body lines "|line n".
std::string Block(const std::string& key, const std::string& title, int body_lines = 17) {
  // The title line of a block; the key sits between "=== " and " |".
  std::string out = "=== " + key + " | " + title + "\n";
  // Each body line becomes one record after its leading "|" is removed.
  for (int i = 1; i <= body_lines; ++i) out += "|line " + std::to_string(i) + "\n";
  return out;
}

std::vector<TextRecord> ParseOk(const std::string& source) {
  std::vector<TextRecord> records;
  // The file name is used only to build the "name:line" context of an error.
  Status s = ParseTextsSource(source, "test.txt", &records);
  EXPECT_TRUE(s.ok()) << s.ToString();
  return records;
}

TEST(TextsSource, ShouldGiveEveryRecordOfASequenceTheFirstBlocksKey) {
  // A "B " block, a "NO" block continuing it, and a two-line run keyed "pe", 40 records in all.
  const auto records = ParseOk("# comment\n" + Block("B ", "BALANCE (1/2)") + "\n" +
                               Block("NO", "BALANCE (2/2)") + "@@@ pe\n|first\n|second\n");
  // 2 blocks of 19 records (title, blank, 17 body lines) plus the 2 run lines.
  ASSERT_EQ(records.size(), 2u * kTextBlockRecords + 2);
  for (size_t i = 0; i < 2u * kTextBlockRecords; ++i) EXPECT_EQ(records[i].clave, "B ") << i;
  EXPECT_EQ(records[0].texto, "BALANCE (1/2)");
  // Record 1 of each block is empty.
  EXPECT_EQ(records[1].texto, "");  // the record the page drawer skips
  EXPECT_EQ(records[2].texto, "line 1");
  EXPECT_EQ(records[18].texto, "line 17");
  EXPECT_EQ(records[19].texto, "BALANCE (2/2)");
  // Run keys keep their case; "pe" is a different key from the block key "PE".
  EXPECT_EQ(records[38].clave, "pe");
  EXPECT_EQ(records[38].texto, "first");
  EXPECT_EQ(records[39].texto, "second");
}

TEST(TextsSource, ShouldConvertToCodePage850AndKeepColumns) {
  std::string source = "=== I  | IDENTIFICACIÓN\n|  Año ── 2016   \n|\n";
  for (int i = 0; i < 15; ++i) source += "|x\n";
  const auto records = ParseOk(source);
  // Two explicit body lines plus fifteen "|x" lines make 17, so exactly one block.
  ASSERT_EQ(records.size(), static_cast<size_t>(kTextBlockRecords));
  EXPECT_EQ(records[0].texto, Utf8ToCp850("IDENTIFICACIÓN"));
  // Leading blanks are screen columns and stay; trailing blanks go.
  EXPECT_EQ(records[2].texto, "  A\xA4o \xC4\xC4 2016");  // "  Año ── 2016"
  EXPECT_EQ(records[3].texto, "");
}

TEST(TextsSource, ShouldAcceptWindowsLineEndsAndAByteOrderMark) {
  std::string source = "\xEF\xBB\xBF" + Block("AC", "ACABAR") + "@@@  1\n|uno\n";
  std::string crlf;
  // Every "\n" becomes "\r\n", the BOM included at the front, so the parser must drop both the BOM
  // and the carriage returns.
  for (char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto records = ParseOk(crlf);
  ASSERT_EQ(records.size(), static_cast<size_t>(kTextBlockRecords) + 1);
  EXPECT_EQ(records[0].clave, "AC");
  EXPECT_EQ(records[0].texto, "ACABAR");
  EXPECT_EQ(records[2].texto, "line 1");
  EXPECT_EQ(records.back().clave, " 1");  // keys may start with a blank
}

TEST(TextsSource, ShouldAcceptLinesOfExactly78Characters) {
  // A 78-character title and 17 body lines, the last of them 78 characters plus three trailing
  // blanks.
  std::string source = Block("EC", std::string(78, 'T'), 16) + "|" + std::string(78, 'x') + "   \n";
  const auto records = ParseOk(source);
  ASSERT_EQ(records.size(), static_cast<size_t>(kTextBlockRecords));
  // The trailing blanks are dropped, so the 81 characters after "|" become 78 and are accepted.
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
  // Only the 17 body lines, without the title line, to follow a title written by hand.
  const std::string body17 = Block("B ", "T").substr(std::string("=== B  | T\n").size());
  const Case cases[] = {
      {"body line too long", "=== B  | T\n|" + std::string(79, 'x') + "\n" + body17, 2,
       "at most 78"},
      {"title too long", "=== B  | " + std::string(79, 'x') + "\n" + body17, 1, "at most 78"},
      {"too few body lines", "# c\n" + Block("B ", "T", 16) + Block("PE", "T"), 2, "16 body lines"},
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
    // Pre-filled so the test can show that a failed parse empties the output instead of leaving or
    // appending records.
    std::vector<TextRecord> records = {{"XX", "left over"}};
    Status s = ParseTextsSource(c.source, "soctexto.txt", &records);
    ASSERT_TRUE(s.IsInvalidArgument()) << c.what << ": " << s.ToString();
    EXPECT_EQ(s.context(), "soctexto.txt:" + std::to_string(c.line)) << c.what;
    EXPECT_NE(s.ToString().find(c.detail), std::string::npos) << c.what << ": " << s.ToString();
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

TEST(TextsSource, ShouldFindBlocksAsThePageDrawerDoes) {
  // Records: "B " at 0 with "NO" at 19, "PE" at 38, and the run "pe" at 57, 58 records in all.
  const auto records =
      ParseOk(Block("B ", "ONE") + Block("NO", "TWO") + Block("PE", "THREE") + "@@@ pe\n|a\n");
  EXPECT_EQ(FindTextBlock(records, "B "), 0u);
  // The third argument counts blocks from 0 within a key's sequence, so block 1 of "B " is the
  // "NO" block at 19.
  EXPECT_EQ(FindTextBlock(records, "B ", 1), static_cast<size_t>(kTextBlockRecords));
  EXPECT_EQ(FindTextBlock(records, "PE"), 2u * kTextBlockRecords);
  // Past the sequence the drawer simply reads the following records.
  EXPECT_EQ(FindTextBlock(records, "B ", 2), 2u * kTextBlockRecords);
  // Block 1 of "PE" would start at 57 and need 19 records, but only one record follows.
  EXPECT_FALSE(FindTextBlock(records, "PE", 1).has_value());  // would run off the end
  EXPECT_FALSE(FindTextBlock(records, "I ").has_value());
  EXPECT_FALSE(FindTextBlock(records, "pe").has_value());  // a run is not a block
  // A negative block number finds nothing.
  EXPECT_FALSE(FindTextBlock(records, "B ", -1).has_value());
}

TEST(TextsSource, ShouldReportAMissingFile) {
  std::vector<TextRecord> records;
  Status s = ReadTextsSource("/nonexistent/soctexto.txt", &records);
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
}

// ---------------------------------------------------------------------------
// The delivered texts (data/soctexto.txt).

const std::vector<TextRecord>& DeliveredTexts() {
  // Parsed once for all tests that use it; a failed read is reported by the first test that calls
  // this.
  static const std::vector<TextRecord> records = [] {
    std::vector<TextRecord> out;
    // TALVERA_SOURCE_DIR is supplied to the build so the test reads the file from the source tree.
    Status s = ReadTextsSource(std::string(TALVERA_SOURCE_DIR) + "/data/soctexto.txt", &out);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return out;
  }();
  return records;
}

// The entry sequences come first; the runs of the form pages follow them,
// from the statement of changes in equity ("ec") on.
size_t FormRunsStart() {
  // The index of the first "ec" record, or the record count if there is none.
  const auto& records = DeliveredTexts();
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].clave == "ec") return i;
  }
  return records.size();
}

TEST(DeliveredTexts, ShouldHoldTheEntrySequencesInOrder) {
  const auto& records = DeliveredTexts();
  struct Sequence {
    const char* key;
    int blocks;
  };
  // The entry sequences in file order, with the number of 19-record blocks in each.
  const Sequence expected[] = {{"I ", 4}, {"B ", 7}, {"PE", 7}, {"EC", 4}, {"PA", 2},
                               {"PF", 2}, {"VI", 1}, {"TF", 2}, {"CO", 1},
                               {"FU", 1}, {"GR", 1}, {"TR", 1}, {"D ", 12}, {"AJ", 5},
                               {"L ", 5}, {"AC", 2}};
  size_t at = 0;
  for (const Sequence& seq : expected) {
    // Each sequence must start exactly where the previous one ended, the first at record 0.
    ASSERT_EQ(FindTextBlock(records, seq.key), at) << seq.key;
    for (int b = 0; b < seq.blocks; ++b) {
      for (int r = 0; r < kTextBlockRecords; ++r) {
        EXPECT_EQ(records[at + r].clave, seq.key) << seq.key << " block " << b;
      }
      // The second record of every block is the blank one that is skipped when pages are drawn.
      EXPECT_EQ(records[at + 1].texto, "") << seq.key << " block " << b;
      at += kTextBlockRecords;
    }
  }
  // The last sequence must end exactly at the first run record.
  EXPECT_EQ(at, FormRunsStart());
}

TEST(DeliveredTexts, ShouldHaveTitlesThatFitTheTitleBand) {
  const auto& records = DeliveredTexts();
  // Stepping by kTextBlockRecords lands on the title record of each block before the runs.
  for (size_t i = 0; i < FormRunsStart(); i += kTextBlockRecords) {
    const std::string& title = records[i].texto;
    EXPECT_FALSE(title.empty()) << "block at record " << i;
    // Drawn with one blank on each side between columns 1 and 78.
    EXPECT_LE(title.size(), static_cast<size_t>(kTextWidth - 2)) << title;
    // Cp850Upper works on code page 850 bytes, so accented capitals are compared as well.
    EXPECT_EQ(title, Cp850Upper(title)) << "titles are upper case: " << title;
  }
}

// Column of the first title character as the page drawer centres it on row 3.
int TitleColumn(const std::string& title) {
  // Centres the title and its two blanks in columns 1 to 78: a 20-character title gives (79 - 22)
  // / 2 + 1 = 29.
  return (1 + 78 - static_cast<int>(title.size() + 2)) / 2 + 1;
}

TEST(DeliveredTexts, ShouldPlaceTheEquityPageDigitWhereTheSecondHalfOverwritesIt) {
  // The second half of each block keeps the text and writes "2", "4", "6" or
  // "8" at row 3, column 59: the first half's digit must stand there.
  const auto& records = DeliveredTexts();
  for (int b = 0; b < 4; ++b) {
    const auto title_at = FindTextBlock(records, "EC", b);
    ASSERT_TRUE(title_at.has_value());
    const std::string& title = records[*title_at].texto;
    // The position within the title that falls on column 59.
    const int offset = 59 - TitleColumn(title);
    ASSERT_GE(offset, 0) << title;
    ASSERT_LT(offset, static_cast<int>(title.size())) << title;
    // Block b must show '1', '3', '5' or '7' there, each one less than the digit the second half
    // writes.
    EXPECT_EQ(title[offset], static_cast<char>('1' + 2 * b)) << title;
  }
}

// ---------------------------------------------------------------------------
// Layout: where the program draws over the body lines of each page.

enum class Kind {
  // Field and value cells must have a caption on their row or a column heading; label cells need
  // neither.
  kField,  // an entry field
  kValue,  // an amount or text the page computes and shows
  kText,   // a label the program writes itself; needs no caption
};

// A place the program draws: screen row and column of its first character, and its width in
// characters.
struct Cell {
  int row;
  int col;
  int width;
  Kind kind = Kind::kField;
};

// For list rows, the row whose text heads the cell columns, used instead of a caption at the left.
struct Heading {
  int row;          // row of the fields
  int heading_row;  // row whose text heads their columns
};

// A page is found by `key` and `block` just as FindTextBlock finds it.
struct PageLayout {
  const char* name;
  const char* key;  // key of the sequence
  int block;        // position in the sequence
  std::vector<Cell> cells;
  std::vector<Heading> headings;  // rows captioned by column headings
};

// Adds one cell for each pair of row and column, e.g. 2 rows by 2 columns give 4 cells.
void Add(std::vector<Cell>* cells, std::initializer_list<int> rows, std::initializer_list<int> cols,
         int width, Kind kind) {
  for (int row : rows) {
    for (int col : cols) cells->push_back({row, col, width, kind});
  }
}

// Two-column amount page: fields and values at columns 49 and 65.
std::vector<Cell> AmountPage(std::initializer_list<int> fields, std::initializer_list<int> values) {
  std::vector<Cell> cells;
  Add(&cells, fields, {49, 65}, 13, Kind::kField);
  Add(&cells, values, {49, 65}, 13, Kind::kValue);
  return cells;
}

// List page: the fields of each entry on window rows 8 to 17, headed by row 6;
// the editor writes its navigation help on row 21 and clears it.
struct Span {
  int col;
  int width;
};
// The extra cells come first, then one cell per span on each of rows 8 to 17, then the full-width
// help line on row 21.
std::vector<Cell> ListPage(std::initializer_list<Span> spans, std::vector<Cell> extra = {}) {
  std::vector<Cell> cells = std::move(extra);
  for (int row = 8; row <= 17; ++row) {
    for (const Span& s : spans) cells.push_back({row, s.col, s.width});
  }
  cells.push_back({21, 1, 78, Kind::kText});
  return cells;
}
// Every list row from 8 to 17 takes its column headings from row 6.
std::vector<Heading> ListHeadings() {
  std::vector<Heading> out;
  for (int row = 8; row <= 17; ++row) out.push_back({row, 6});
  return out;
}

// The three blocks before the last have entry fields in all three columns. In the totals block,
// column 66 holds the computed total of each row.
std::vector<Cell> EquityPage(bool totals_block) {
  std::vector<Cell> cells;
  const std::initializer_list<int> fields = {7, 8, 9, 11, 13, 14, 16, 17, 18, 19};
  const std::initializer_list<int> sums = {10, 12, 15, 20};
  if (totals_block) {
    Add(&cells, fields, {36, 51}, 13, Kind::kField);
    Add(&cells, fields, {66}, 13, Kind::kValue);  // row totals
  } else {
    Add(&cells, fields, {36, 51, 66}, 13, Kind::kField);
  }
  // The sum rows 10, 12, 15 and 20 are computed in all three columns on every block.
  Add(&cells, sums, {36, 51, 66}, 13, Kind::kValue);
  Add(&cells, {7, 10, 20}, {1}, 1, Kind::kText);   // "A" ... "E"
  Add(&cells, {7, 10, 20}, {30}, 4, Kind::kText);  // "2014" ... "2016"
  return cells;
}

std::vector<Cell> IdentificationPage3() {
  // Three of these cells are labels (kText); the remaining six are entry fields (the default
  // Kind).
  std::vector<Cell> cells = {{6, 24, 1},
                             {6, 26, 33, Kind::kText},
                             {6, 47, 18, Kind::kText},
                             {16, 70, 8},
                             {17, 77, 1},
                             {20, 2, 64},
                             {21, 2, 64}};
  Add(&cells, {7, 8, 9, 10, 12, 13}, {24}, 1, Kind::kField);
  Add(&cells, {7, 8, 9, 10, 11, 12, 13}, {50, 76}, 1, Kind::kField);
  Add(&cells, {16, 17}, {10, 17, 24, 35, 42, 49, 56}, 6, Kind::kField);
  return cells;
}

std::vector<Cell> DistributionPage() {
  std::vector<Cell> cells;
  Add(&cells, {8, 9, 12, 13, 14, 15, 16, 17, 18, 19}, {49, 65}, 13, Kind::kField);
  Add(&cells, {7, 10, 20, 21}, {50, 66}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> TaxSummaryPage() {
  std::vector<Cell> cells = {
      {6, 26, 33, Kind::kText}, {6, 48, 18, Kind::kText}, {10, 58, 2, Kind::kValue}};
  Add(&cells, {8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 20}, {48}, 12, Kind::kValue);
  Add(&cells, {16, 17, 18, 19, 20}, {63}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> AccountsSummaryPage() {
  std::vector<Cell> cells;
  Add(&cells, {6, 7, 9, 10}, {48}, 12, Kind::kValue);
  Add(&cells, {12, 13, 14, 15}, {48}, 2, Kind::kValue);  // "SI" / "NO"
  return cells;
}

std::vector<Cell> TransparencyPage() {
  std::vector<Cell> cells;
  Add(&cells, {7, 8, 9, 10, 13, 14, 15, 16}, {26}, 12, Kind::kField);
  Add(&cells, {7, 8, 9, 10, 13, 14, 15, 16}, {56}, 6, Kind::kField);
  Add(&cells, {20, 21}, {66}, 12, Kind::kField);
  return cells;
}

std::vector<Cell> CooperativePage() {
  std::vector<Cell> cells;
  Add(&cells, {6, 7, 8, 9}, {53, 66}, 12, Kind::kField);
  Add(&cells, {12, 13, 14, 16}, {53}, 12, Kind::kField);
  Add(&cells, {12, 13, 14, 16}, {66}, 12, Kind::kValue);
  Add(&cells, {11, 17}, {53, 66}, 12, Kind::kValue);
  cells.push_back({10, 66, 12, Kind::kValue});
  cells.push_back({15, 53, 12, Kind::kValue});
  return cells;
}

std::vector<Cell> RestructuringPage() {
  // Cells given without a kind are entry fields; only the one at (6,50) is a label.
  std::vector<Cell> cells = {{6, 48, 1},  {6, 50, 16, Kind::kText}, {9, 8, 9}, {9, 26, 45},
                             {12, 8, 9},  {12, 26, 45}, {14, 48, 8}};
  Add(&cells, {16, 17, 18}, {63}, 14, Kind::kField);
  return cells;
}

std::vector<Cell> GroupPage() {
  // The three cells given directly are entry fields, like those added below.
  std::vector<Cell> cells = {{6, 64, 14}, {15, 64, 14}, {16, 60, 3}};
  Add(&cells, {8, 9, 10, 11, 12, 17, 18, 19, 20, 21}, {47}, 9, Kind::kField);
  Add(&cells, {8, 9, 10, 11}, {64}, 9, Kind::kField);
  return cells;
}

std::vector<Cell> JointTaxationPage() {
  std::vector<Cell> cells;
  Add(&cells, {6, 7, 10, 11, 12, 13}, {49}, 12, Kind::kField);
  Add(&cells, {8, 14}, {49}, 12, Kind::kValue);
  Add(&cells, {10, 11, 12, 13, 14}, {63}, 6, Kind::kValue);
  return cells;
}

std::vector<Cell> GrossQuotaPage() {
  std::vector<Cell> cells = {{11, 49, 12},          {12, 59, 4},  {16, 49, 12},
                             {16, 66, 12, Kind::kValue}, {19, 63, 12}};
  Add(&cells, {5, 13, 18, 20}, {63}, 12, Kind::kValue);
  Add(&cells, {6, 7, 8, 9, 10}, {48}, 12, Kind::kValue);
  Add(&cells, {14, 15, 17}, {36, 49}, 12, Kind::kField);
  return cells;
}

std::vector<Cell> ReductionsPage() {
  std::vector<Cell> cells;
  Add(&cells, {5, 21}, {63}, 12, Kind::kValue);
  // Each of rows 6 to 20 has an entry field at 48 and its computed result at 66.
  for (int row = 6; row <= 20; ++row) {
    cells.push_back({row, 48, 12});
    cells.push_back({row, 66, 12, Kind::kValue});
  }
  return cells;
}

std::vector<Cell> DeductionsPage() {
  std::vector<Cell> cells;
  Add(&cells, {5, 14}, {63}, 12, Kind::kValue);
  Add(&cells, {6, 7, 8, 9, 10, 11, 12, 13}, {48}, 12, Kind::kField);
  Add(&cells, {7, 8, 9, 10, 11, 13}, {66}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> PaymentsPage() {
  std::vector<Cell> cells = {{5, 63, 12, Kind::kValue},
                             {13, 32, 12, Kind::kText},  // transparency type 3: "Ded. ... %"
                             {14, 32, 12, Kind::kText}};
  Add(&cells, {6, 7, 8, 9}, {48}, 12, Kind::kField);
  Add(&cells, {6, 7, 8, 9}, {66}, 12, Kind::kValue);
  Add(&cells, {11, 12, 13, 15, 16, 17}, {48, 66}, 12, Kind::kField);
  Add(&cells, {10, 14, 18}, {48, 66}, 12, Kind::kValue);
  Add(&cells, {21}, {32, 42, 52, 62, 72}, 6, Kind::kValue);
  return cells;
}

std::vector<Cell> TerritoriesPage() {
  std::vector<Cell> cells;
  Add(&cells, {8}, {14, 27, 40, 53, 66}, 6, Kind::kValue);
  Add(&cells, {9, 13, 17}, {14, 27, 40, 53, 66}, 12, Kind::kValue);
  Add(&cells, {10, 11, 12, 14, 15, 16}, {14, 27, 40}, 12, Kind::kField);
  Add(&cells, {10, 11, 12, 14, 15, 16}, {53, 66}, 12, Kind::kValue);
  return cells;
}

// ---- Losses and deductions ("D " and the ten blocks after its cooperative
// variant): amounts 12 wide, percentages 5.

// Values in pairs at columns 40 and 66 on `rows`.
void AddPairs(std::vector<Cell>* cells, std::initializer_list<int> rows) {
  // Entry fields at columns 40 and 66 on each row, 12 wide.
  Add(cells, rows, {40, 66}, 12, Kind::kField);
}

std::vector<Cell> LossesPage() {
  std::vector<Cell> cells = {{17, 40, 12}, {16, 66, 12, Kind::kValue}};
  AddPairs(&cells, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  return cells;
}

std::vector<Cell> CooperativeLossesPage() {
  std::vector<Cell> cells = {{14, 66, 12}, {16, 40, 12}, {15, 66, 12, Kind::kValue}};
  AddPairs(&cells, {6, 7, 8, 9, 10, 11, 12, 13});
  return cells;
}

std::vector<Cell> FirstFamilyPage() {
  std::vector<Cell> cells = {{9, 66, 12}, {10, 66, 12, Kind::kValue}};
  AddPairs(&cells, {6, 7, 8});
  return cells;
}

std::vector<Cell> SecondFamilyPage1() {
  std::vector<Cell> cells = {{18, 66, 12, Kind::kValue}};
  AddPairs(&cells, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
  return cells;
}

std::vector<Cell> SecondFamilyPage2() {
  std::vector<Cell> cells = {{6, 26, 12}};
  Add(&cells, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {40, 66}, 12, Kind::kField);
  Add(&cells, {5, 20, 21}, {66}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> SecondFamilyPage3() {
  std::vector<Cell> cells;
  Add(&cells, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {13, 40}, 12, Kind::kField);
  Add(&cells, {8, 9, 10, 11, 12}, {66}, 12, Kind::kField);
  Add(&cells, {5, 19, 20}, {66}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> ThirdFamilyPage() {
  std::vector<Cell> cells;
  Add(&cells, {8, 9, 10, 11, 12, 13, 14, 15}, {40}, 12, Kind::kField);
  Add(&cells, {8, 9, 10, 11, 12, 13, 14, 15}, {66}, 12, Kind::kValue);
  Add(&cells, {16}, {40, 66}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> FourthAndFifthFamiliesPage() {
  std::vector<Cell> cells = {{12, 55, 12}};
  AddPairs(&cells, {5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20});
  Add(&cells, {11, 21}, {66}, 12, Kind::kValue);
  return cells;
}

// Lines of percentage deductions: base at 23, percentage at 38, deduction at 44.
void AddRateLines(std::vector<Cell>* cells, std::initializer_list<int> rows) {
  // The base at 23 and the deduction at 44 are amounts 12 wide; the percentage at 38 is 5 wide.
  Add(cells, rows, {23, 44}, 12, Kind::kField);
  Add(cells, rows, {38}, 5, Kind::kField);
}

std::vector<Cell> DonationsPage() {
  std::vector<Cell> cells = {{14, 38, 5}, {19, 38, 5}, {20, 23, 12}};
  AddRateLines(&cells, {6, 7, 8, 9, 10, 11, 12, 16, 17});
  Add(&cells, {13, 18}, {23, 44}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> OtherDeductionsPage() {
  std::vector<Cell> cells = {{19, 23, 12}, {20, 23, 12}, {19, 44, 12, Kind::kValue},
                             {21, 23, 12, Kind::kValue}};
  AddRateLines(&cells, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18});
  Add(&cells, {16}, {23, 44}, 12, Kind::kValue);
  return cells;
}

std::vector<Cell> SixthFamilyPage() {
  std::vector<Cell> cells = {{5, 48, 12}, {21, 66, 12, Kind::kValue}};
  Add(&cells, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {35}, 12, Kind::kField);
  Add(&cells, {14, 15, 16, 17, 18, 19, 20}, {66}, 12, Kind::kField);
  return cells;
}

std::vector<Cell> ReductionsOfLinesPage() {
  std::vector<Cell> cells = {{13, 29, 12}, {13, 44, 12}};
  Add(&cells, {8, 9, 10, 11, 12}, {16, 29, 44}, 12, Kind::kField);
  Add(&cells, {8, 9, 10, 11, 12}, {67}, 12, Kind::kValue);
  return cells;
}

// ---- Adjustments ("AJ" and its four followers).

// A correction screen: increases at 36 and decreases at 49 on `rows`
// (`no_increase` / `no_decrease`: rows without one), the opening figure at
// (5,66) and, after screen 1, the pass so far at (5,36) and (5,49); the
// totals on row 21.
std::vector<Cell> CorrectionsPage(std::vector<int> rows, bool first, std::vector<int> no_increase,
                                  std::vector<int> no_decrease) {
  // The opening figure at (5,66) is drawn on every corrections screen.
  std::vector<Cell> cells = {{5, 66, 12, Kind::kValue}};
  // True when `row` is listed in `v`.
  auto has = [](const std::vector<int>& v, int row) {
    return std::find(v.begin(), v.end(), row) != v.end();
  };
  for (int row : rows) {
    // A row listed in `no_increase` or `no_decrease` lacks the matching cell, e.g. A2 row 12 has a
    // decrease cell only.
    if (!has(no_increase, row)) cells.push_back({row, 36, 12});
    if (!has(no_decrease, row)) cells.push_back({row, 49, 12});
  }
  // Only the first screen shows a value at (8,66); the later ones show the pass so far on row 5
  // instead.
  if (first) cells.push_back({8, 66, 12, Kind::kValue});
  if (!first) Add(&cells, {5}, {36, 49}, 12, Kind::kValue);
  Add(&cells, {21}, {36, 49, 66}, 12, Kind::kValue);
  return cells;
}

// Both ends included: RowsFrom(6, 19) gives 14 rows.
std::vector<int> RowsFrom(int first, int last) {
  std::vector<int> rows;
  for (int r = first; r <= last; ++r) rows.push_back(r);
  return rows;
}

std::vector<Cell> TaxBasePage() {
  std::vector<Cell> cells = {{8, 49, 12}, {11, 49, 12}, {12, 49, 12}, {13, 36, 12},
                             {14, 44, 3}, {14, 49, 12}};
  Add(&cells, {6, 7, 16, 17}, {36, 49}, 12, Kind::kField);
  Add(&cells, {5, 9}, {36, 49}, 12, Kind::kValue);
  Add(&cells, {5, 7, 8, 10, 11, 12, 14, 15, 16, 17, 18}, {66}, 12, Kind::kValue);
  return cells;
}

// One entry per page, in the order the sequences are stored; `block` is that page's position
// within its key's sequence.
std::vector<PageLayout> Layouts() {
  std::vector<PageLayout> pages = {
      {"identification 1",
       "I ",
       0,
       {{6, 24, 20}, {7, 24, 20}, {8, 24, 5},   {6, 69, 8},   {7, 69, 8},  {8, 72, 1},
        {9, 69, 4},  {12, 2, 10}, {12, 13, 35}, {15, 2, 2},   {15, 9, 30}, {15, 40, 3},
        {15, 48, 2}, {15, 54, 2}, {15, 60, 2},  {15, 67, 10}, {18, 2, 25}, {18, 29, 20},
        {18, 51, 5}, {21, 37, 6}, {21, 45, 6},  {21, 53, 8}},
       {{12, 11}, {15, 14}, {18, 17}}},
      {"identification 2 (activities)", "I ", 1, ListPage({{2, 50}, {68, 6}}), ListHeadings()},
      {"identification 3", "I ", 2, IdentificationPage3(), {{20, 19}, {21, 19}}},
      {"identification 4 (persons)", "I ", 3,
       ListPage({{2, 10}, {13, 35}, {56, 1}, {60, 1}, {64, 1}, {68, 1}, {72, 1}, {76, 1}}),
       ListHeadings()},
      {"balance 1",
       "B ",
       0,
       AmountPage({8, 9, 10, 11, 13, 14, 16, 17}, {6, 7, 12, 15, 19, 20, 21}),
       {}},
      {"balance 2",
       "B ",
       1,
       AmountPage({7, 8, 11, 14, 15, 16, 17}, {6, 10, 12, 13, 19, 20, 21}),
       {}},
      {"balance 3", "B ", 2, AmountPage({8, 9, 11, 12, 13, 14}, {6, 7, 10, 19, 20, 21}), {}},
      {"balance 4", "B ", 3, AmountPage({9, 10, 11, 13, 14, 15}, {6, 7, 8, 12, 19, 20, 21}), {}},
      // Row 11 shows the result of the year, taken from the profit and loss account.
      {"balance 5", "B ", 4, AmountPage({8, 9, 10, 12, 13, 14}, {6, 7, 11, 19, 20, 21}), {}},
      {"balance 6",
       "B ",
       5,
       AmountPage({7, 9, 10, 11, 12, 13, 14, 15, 16}, {6, 8, 19, 20, 21}),
       {}},
      {"balance 7",
       "B ",
       6,
       AmountPage({7, 9, 10, 11, 12, 14, 15, 16, 17, 18}, {6, 8, 13, 19, 20, 21}),
       {}},
      {"profit and loss 1",
       "PE",
       0,
       AmountPage({6, 7, 8, 10, 11, 12, 13, 14, 15, 18, 19, 20}, {9, 16, 17, 21}),
       {}},
      {"profit and loss 2",
       "PE",
       1,
       AmountPage({8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {7, 21}),
       {}},
      {"profit and loss 3", "PE", 2, AmountPage({9, 10, 12, 13, 14}, {7, 8, 11, 15, 21}), {}},
      {"profit and loss 4",
       "PE",
       3,
       AmountPage({9, 10, 12, 13, 14, 16, 17, 18, 19, 20}, {7, 8, 11, 15, 21}),
       {}},
      {"profit and loss 5",
       "PE",
       4,
       AmountPage({9, 10, 11, 12, 14, 15, 16, 17}, {7, 8, 13, 21}),
       {}},
      {"profit and loss 6", "PE", 5, AmountPage({8, 9, 10, 13}, {7, 11, 12, 21}), {}},
      {"distribution", "PE", 6, DistributionPage(), {}},
      {"changes in equity 1", "EC", 0, EquityPage(false), {}},
      {"changes in equity 2", "EC", 1, EquityPage(false), {}},
      {"changes in equity 3", "EC", 2, EquityPage(false), {}},
      {"changes in equity 4", "EC", 3, EquityPage(true), {}},
      {"shareholders P2", "PA", 0,
       ListPage({{2, 10}, {14, 1}, {18, 1}, {21, 29}, {55, 2}, {59, 12}, {72, 6}},
                {{19, 72, 6}, {20, 72, 6}}),
       ListHeadings()},
      {"participations P1", "PA", 1, ListPage({{2, 10}, {13, 35}, {53, 2}, {59, 12}, {72, 6}}),
       ListHeadings()},
      {"tax havens P3", "PF", 0,
       ListPage({{2, 17}, {20, 21}, {44, 1}, {48, 2}, {53, 11}, {66, 12}}), ListHeadings()},
      {"tax havens P4", "PF", 1, ListPage({{3, 1}, {7, 23}, {32, 20}, {54, 2}, {59, 12}, {72, 6}}),
       ListHeadings()},
      {"related parties VI", "VI", 0,
       ListPage(
           {{2, 15}, {19, 1}, {22, 26}, {50, 1}, {53, 2}, {56, 2}, {60, 1}, {63, 2}, {66, 12}}),
       ListHeadings()},
      {"transparency T2", "TF", 0, TransparencyPage(), {}},
      {"members T1", "TF", 1,
       ListPage({{2, 10}, {13, 1}, {17, 1}, {21, 1}, {24, 29}, {54, 2}, {57, 12}, {70, 8}},
                {{19, 24, 23, Kind::kText},  // "SOCIOS NO IDENTIFICADOS"
                 {19, 57, 12, Kind::kValue},
                 {19, 70, 8, Kind::kValue}}),
       ListHeadings()},
      {"cooperatives CO", "CO", 0, CooperativePage(), {}},
      {"restructuring FU", "FU", 0, RestructuringPage(), {}},
      {"group GR", "GR", 0, GroupPage(), {}},
      {"joint taxation TR", "TR", 0, JointTaxationPage(), {}},
      {"losses D5", "D ", 0, LossesPage(), {}},
      {"cooperative losses D5", "D ", 1, CooperativeLossesPage(), {}},
      {"deductions D1 page 1", "D ", 2, FirstFamilyPage(), {}},
      {"deductions D1 page 2", "D ", 3, SecondFamilyPage1(), {}},
      {"deductions D2 page 1", "D ", 4, SecondFamilyPage2(), {}},
      {"deductions D2 page 2", "D ", 5, SecondFamilyPage3(), {}},
      {"deductions D2 page 3", "D ", 6, ThirdFamilyPage(), {}},
      {"deductions D3", "D ", 7, FourthAndFifthFamiliesPage(), {}},
      {"deductions D7", "D ", 8, DonationsPage(), {}},
      {"deductions D8", "D ", 9, OtherDeductionsPage(), {}},
      {"deductions D4", "D ", 10, SixthFamilyPage(), {}},
      {"deductions D6", "D ", 11, ReductionsOfLinesPage(), {}},
      {"corrections A1", "AJ", 0, CorrectionsPage({7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, true, {}, {}), {}},
      {"corrections A2", "AJ", 1, CorrectionsPage(RowsFrom(6, 19), false, {12}, {13, 15, 17}), {}},
      {"corrections A3", "AJ", 2, CorrectionsPage(RowsFrom(6, 20), false, {11}, {13}), {}},
      {"corrections A4", "AJ", 3, CorrectionsPage(RowsFrom(6, 20), false, {12}, {}), {}},
      {"tax base A6", "AJ", 4, TaxBasePage(), {}},
      {"settlement L1", "L ", 0, GrossQuotaPage(), {}},
      {"settlement L2", "L ", 1, ReductionsPage(), {}},
      {"settlement L4", "L ", 2, DeductionsPage(), {}},
      {"settlement L5", "L ", 3, PaymentsPage(), {}},
      {"settlement L6", "L ", 4, TerritoriesPage(), {}},
      {"finishing: tax", "AC", 0, TaxSummaryPage(), {}},
      {"finishing: accounts", "AC", 1, AccountsSummaryPage(), {}},
  };
  return pages;
}

// Screen row `row` (5 to 21) of a block as 79 cells, cell c being column c.
std::string ScreenRow(const std::vector<TextRecord>& records, size_t title_at, int row) {
  // 79 characters so that index c is screen column c; index 0 is unused and stays blank.
  std::string line(kTextWidth + 1, ' ');
  // Row 5 is the first body line at title_at + 2, and row 21 the seventeenth at title_at + 18.
  const std::string& text = records[title_at + 2 + (row - 5)].texto;
  // Texts are at most 78 characters, so the line ends at column 78.
  line.replace(1, text.size(), text);
  return line;
}

// An empty string counts as blank as well.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

TEST(DeliveredTexts, ShouldLeaveEveryDrawnCellBlankAndCaptionEveryRow) {
  const auto& records = DeliveredTexts();
  for (const PageLayout& page : Layouts()) {
    SCOPED_TRACE(page.name);
    const auto title_at = FindTextBlock(records, page.key, page.block);
    ASSERT_TRUE(title_at.has_value());
    std::map<int, int> first_col;  // row -> leftmost field or value
    for (const Cell& cell : page.cells) {
      // Checks that each cell lies inside the body: rows 5 to 21 and columns 1 to kTextWidth.
      ASSERT_TRUE(cell.row >= 5 && cell.row <= 21 && cell.col >= 1 &&
                  cell.col + cell.width - 1 <= kTextWidth)
          << "cell (" << cell.row << "," << cell.col << ") off the body";
      const std::string line = ScreenRow(records, *title_at, cell.row);
      // The text must leave the cell's columns blank so drawn values do not land on top of it.
      EXPECT_TRUE(Blank(line.substr(cell.col, cell.width)))
          << "row " << cell.row << ", columns " << cell.col << "-" << cell.col + cell.width - 1
          << " under \"" << Cp850ToUtf8(line) << "\"";
      if (cell.kind == Kind::kText) continue;
      // A caption must not run into the field (a bracket may frame it).
      EXPECT_TRUE(line[cell.col - 1] == ' ' || line[cell.col - 1] == '[')
          << "row " << cell.row << ": text touches column " << cell.col;
      // Keeps the leftmost field or value column of each row; a caption must stand somewhere to
      // its left.
      auto [it, inserted] = first_col.emplace(cell.row, cell.col);
      if (!inserted) it->second = std::min(it->second, cell.col);
    }
    std::map<int, int> heading_of;
    for (const Heading& h : page.headings) heading_of[h.row] = h.heading_row;
    for (const auto& [row, col] : first_col) {
      const auto heading = heading_of.find(row);
      // A row without headings needs some text between column 1 and its leftmost cell.
      if (heading == heading_of.end()) {
        const std::string line = ScreenRow(records, *title_at, row);
        EXPECT_FALSE(Blank(line.substr(1, col - 1))) << "row " << row << " has no caption";
        continue;
      }
      // A headed row needs text on its heading row over every field and value cell, so each column
      // has a heading.
      const std::string over = ScreenRow(records, *title_at, heading->second);
      for (const Cell& cell : page.cells) {
        if (cell.row != row || cell.kind == Kind::kText) continue;
        EXPECT_FALSE(Blank(over.substr(cell.col, cell.width)))
            << "no heading on row " << heading->second << " over (" << row << "," << cell.col
            << ")";
      }
    }
  }
}

}  // namespace
}  // namespace talvera
