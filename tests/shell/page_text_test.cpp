#include "shell/page_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "store/installation.h"
#include "store/texts_source.h"
#include "support/installation.h"

namespace talvera {
namespace {

using testing::Installation;
using testing::Workstation;

// The screen text (UTF-8) of a record's TEXTO as the page shows it: 78 columns.
std::string Line(const std::string& texto) {
  std::string padded = texto;
  padded.resize(78, ' ');
  return Cp850ToUtf8(padded);
}

// Row 3 as F_TITULO draws it: shade with the title centred on columns 1-78.
std::string TitleRow(const std::string& title) {
  std::string row(78, '\xB0');
  const std::string text = " " + title + " ";
  const int start = (1 + 78 - static_cast<int>(text.size())) / 2;
  row.replace(static_cast<size_t>(start - 1), text.size(), text);
  return Cp850ToUtf8(row);
}

class PageTextTest : public ::testing::Test {
 protected:
  PageTextTest() : ws_(inst_) {
    EXPECT_TRUE(ReadTextsSource(testing::DeliveredTextsSource(), &records_).ok());
  }
  // Checks the page of block `n` of the sequence that starts at `key`.
  void ExpectBlock(std::string_view key, int n) {
    const auto first = FindTextBlock(records_, key, n);
    ASSERT_TRUE(first.has_value()) << key << " " << n;
    EXPECT_EQ(ws_.Text(3, 1, 78), TitleRow(records_[*first].texto)) << key << " " << n;
    for (int row = 5; row <= 21; ++row) {
      EXPECT_EQ(ws_.Text(row, 1, 78), Line(records_[*first + 2 + (row - 5)].texto))
          << key << " block " << n << " row " << row;
    }
  }

  Installation inst_;
  Workstation ws_;
  std::vector<TextRecord> records_;
};

TEST_F(PageTextTest, ShouldDrawTheTitleAndTheSeventeenBodyLinesOfABlock) {
  RunContext& c = ws_.ctx();
  F_TITULO(c, "I ");
  ExpectBlock("I ", 0);
  EXPECT_EQ(ws_.Text(5, 1, 30), "── Administración tributaria ─");
  EXPECT_EQ(ws_.AttrAt(3, 1), c.con.colours(Scheme::kTitle).normal);
  EXPECT_EQ(ws_.AttrAt(3, 30), c.con.colours(Scheme::kTitle).normal);
  EXPECT_EQ(ws_.AttrAt(5, 1), c.con.colours(Scheme::kNormal).normal);
  EXPECT_EQ(c.con.colour(), Scheme::kNormal);
}

TEST_F(PageTextTest, ShouldContinueWithTheNextBlocksOfTheSequence) {
  RunContext& c = ws_.ctx();
  F_TITULO(c, "B ");
  for (int n = 1; n <= 6; ++n) {
    F_TITULO(c, "NO");
    ExpectBlock("B ", n);
  }
  EXPECT_NE(ws_.Text(3, 1, 78).find("(7/7)"), std::string::npos);
  F_TITULO(c, "PE");  // a key seeks again, wherever the table stands
  ExpectBlock("PE", 0);
}

TEST_F(PageTextTest, ShouldDrawABlankBodyForAMissingKeyAndKeepTheFrame) {
  RunContext& c = ws_.ctx();
  c.con.Say(10, 0, "\xBA");  // ║
  c.con.Say(10, 79, "\xBA");
  F_TITULO(c, "I ");
  F_TITULO(c, "ZZ");
  EXPECT_EQ(ws_.Text(3, 1, 78), TitleRow(""));
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(ws_.Text(row, 1, 78), std::string(78, ' ')) << row;
  EXPECT_EQ(ws_.Text(10, 0, 1), "║");
  EXPECT_EQ(ws_.Text(10, 79, 1), "║");
}

// An installation whose texts table holds `records`.
class CustomTextsTest : public ::testing::Test {
 protected:
  void Use(const std::vector<TextRecord>& records) {
    ASSERT_TRUE(WriteTextsTable(inst_.install_dir(), records).ok());
    ws_ = std::make_unique<Workstation>(inst_);
  }
  Installation inst_;
  std::unique_ptr<Workstation> ws_;
};

TEST_F(CustomTextsTest, ShouldDrawBlankLinesPastTheEndOfTheTable) {
  std::vector<TextRecord> records = {{"ZZ", "  CORTO  "}, {"ZZ", ""}, {"ZZ", "UNO"}, {"ZZ", "DOS"}};
  Use(records);
  F_TITULO(ws_->ctx(), "ZZ");
  EXPECT_EQ(ws_->Text(3, 1, 78), TitleRow("CORTO"));
  EXPECT_EQ(ws_->Text(5, 1, 78), Line("UNO"));
  EXPECT_EQ(ws_->Text(6, 1, 78), Line("DOS"));
  for (int row = 7; row <= 21; ++row) EXPECT_EQ(ws_->Text(row, 1, 78), Line("")) << row;
}

TEST_F(CustomTextsTest, ShouldReadTheLinesOfARun) {
  Use({{"AA", "antes"}, {"R1", "primera"}, {"R1", ""}, {"R1", "tercera"}, {"R2", "otra"}});
  RunContext& c = ws_->ctx();
  EXPECT_EQ(ReadTextRun(c, "R1"),
            (std::vector<std::string>{Line("primera"), Line(""), Line("tercera")}));
  EXPECT_EQ(ReadTextRun(c, "R2").size(), 1u);
  EXPECT_TRUE(ReadTextRun(c, "R3").empty());
}

}  // namespace
}  // namespace talvera
