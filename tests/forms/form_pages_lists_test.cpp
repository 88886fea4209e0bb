// Form pages 1, 2, 17 and 24 on the screen: each part between two breaks
// shows the records of its run from the top of the page, End at the first
// break ends the page, a page whose sections are absent shows its captions
// and nothing else, and pages 2 and 24 are drawn again for each further
// sheet of the filing file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_pages.h"
#include "platform/fixed_text.h"
#include "shell/page_text.h"
#include "shell/print_session.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/snapshot.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/text_row.h"

namespace talvera::testing {
namespace {

using Drawer = bool (*)(PrintSession&, const CompanySnapshot&);

struct ListPage {
  const char* name;
  Drawer drawer;
  const char* run;
  std::vector<int> parts;  // the records each part between two breaks shows
};

const ListPage kPages[] = {
    {"VISSO1", VISSO1, " 1", {18, 18, 9}},
    {"VISSO2", VISSO2, " 2", {16, 11}},
    {"VISSO17", VISSO17, "17", {18, 9, 19, 19, 16, 3, 11, 15, 5}},
    {"VISSO24", VISSO24, "24", {8, 8, 13, 6}},
};

class ListPagesTest : public OpenCompanyTest {
 protected:
  ListPagesTest() : OpenCompanyTest(7, "SIETE S.L.") {}

  // Draws a page on the screen; at each break the rows 3 to 21 are kept in
  // `parts` (code page 850, right-trimmed: character c of a row is screen
  // column c) before `keys` answers it ("E" is End).  The drawer's answer.
  bool Show(Drawer drawer, const std::string& keys, std::vector<std::vector<std::string>>* parts) {
    for (size_t i = 0; i < keys.size(); ++i) {
      ws_.keys().Call([this, parts] {
        std::vector<std::string> rows;
        for (int row = 3; row <= 21; ++row) rows.emplace_back(TrimRight(ws_.screen().RowText(row)));
        parts->push_back(rows);
      });
      ws_.Type(keys.substr(i, 1) == "E" ? "{End}" : keys.substr(i, 1));
    }
    bool went_on = false;
    ws_.Run([&](RunContext& c) {
      F_DATOSINI(c, 7);
      const CompanySnapshot s = LoadCompanySnapshot(c, 7);
      PrintSession ps(c);
      ps.SetScreenMode();
      ps.MLIN = 2;
      went_on = drawer(ps, s);
    });
    return went_on;
  }

  // The records of a run as the screen shows them from column 1.
  std::vector<std::string> Captions(const char* run) {
    std::vector<std::string> out;
    for (const std::string& r : ReadTextRun(ctx(), run)) out.push_back(std::string(TrimRight(" " + r)));
    return out;
  }
};

// With every section absent, each part shows its records from row 3 on and
// nothing below them; the captions are all there is (page 1 shows the
// company row: its name and, without a settlement, a nil declaration "N").
TEST_F(ListPagesTest, WithItsSectionsAbsentEachPartShowsItsCaptionsOnly) {
  for (const ListPage& p : kPages) {
    std::vector<std::vector<std::string>> parts;
    EXPECT_TRUE(Show(p.drawer, std::string(p.parts.size(), 'x'), &parts)) << p.name;
    ASSERT_EQ(parts.size(), p.parts.size()) << p.name << ": breaks";
    std::vector<std::string> expected = Captions(p.run);
    if (std::string(p.name) == "VISSO1") {
      expected[2] = PadRight(expected[2], 34) + "SIETE S.L.";
      expected[11] = PadRight(expected[11], 34) + "N";
    }
    size_t record = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      for (int row = 0; row < 19; ++row) {
        const std::string want = row < p.parts[k] ? expected[record + static_cast<size_t>(row)] : "";
        EXPECT_EQ(parts[k][static_cast<size_t>(row)], want) << p.name << " part " << k + 1 << " row " << row + 3;
      }
      record += static_cast<size_t>(p.parts[k]);
    }
    EXPECT_EQ(record, expected.size()) << p.name;
  }
}

// End at the first break: the page stops there, with its first part on the
// screen.
TEST_F(ListPagesTest, EndAtTheFirstBreakEndsThePage) {
  for (const ListPage& p : kPages) {
    std::vector<std::vector<std::string>> parts;
    EXPECT_FALSE(Show(p.drawer, "E", &parts)) << p.name;
    EXPECT_EQ(ws_.KeysLeft(), 0u) << p.name;
    ASSERT_EQ(parts.size(), 1u) << p.name;
    EXPECT_EQ(parts[0][0], Captions(p.run)[0]) << p.name;
    EXPECT_EQ(parts[0][static_cast<size_t>(p.parts[0])], "") << p.name << ": the rows below the part";
  }
}

// Page 1 shows the company, the kind of declaration, the marks of its
// characters at 38 and 74 and the signers.
TEST_F(ListPagesTest, PageOneShowsTheCompanyTheMarksAndTheSigners) {
  AddCaracRow(ctx(), 7, "I3", Row(77, {{1, "3"}, {2, "+"}, {4, "+"}, {5, "+"}, {45, "3"}, {46, "+"}, {53, "2"}}));
  AddCaracRow(ctx(), 7, "I4", Row(78, {{1, "12345678Z"}, {11, "GARCIA PEREZ, LUIS"}, {46, "F5++"}}));
  AddCaracRow(ctx(), 7, "I4", Row(78, {{1, "01-03-15"}, {11, "MADRID"}}));
  AddDatosRow(ctx(), 7, "L5", {{19, -80}});
  AddCaracRow(ctx(), 7, "BA", Row(37, {{37, "+"}}));
  std::vector<std::vector<std::string>> parts;
  EXPECT_TRUE(Show(VISSO1, "xxx", &parts));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0][2].substr(34), "SIETE S.L.");
  EXPECT_EQ(parts[0][11].substr(34), "R") << "a refund waived";
  // The marks: the economic interest grouping (regime 3, type 3) left on
  // the fifth row of marks, the group regime (I3[2]) right of the eighth,
  // reduced size (I3[4]) with the reduced rate "2", the merger regime
  // (I3[46]) with S.A. deportiva (I3[5]).
  const std::vector<std::string>& marks = parts[1];
  EXPECT_EQ(marks[5].substr(38, 1), "X") << marks[5];
  EXPECT_EQ(marks[8].substr(38, 1), " ") << "no joint taxation";
  EXPECT_EQ(marks[8].substr(74, 1), "X") << "the group";
  EXPECT_EQ(marks[9].substr(38, 1), "X") << "reduced size";
  EXPECT_EQ(marks[9].substr(74, 1), "2") << "the reduced rate";
  EXPECT_EQ(marks[14].substr(38, 1), "X") << "the merger regime";
  EXPECT_EQ(marks[14].substr(74, 1), "X") << "S.A. deportiva";
  // The certificate signer and the first return signer with his office.
  EXPECT_EQ(parts[2][3].substr(3), "12345678Z  GARCIA PEREZ, LUIS");
  EXPECT_EQ(parts[2][6].substr(50), "01-03-15 MADRID");
}

// A transparent entity with twelve members: page 24 is drawn twice, the
// twelfth member first on the second sheet, each sheet with its four
// breaks; End at the first break of the second sheet ends the page.
TEST_F(ListPagesTest, PageTwentyFourDrawsASecondSheetForTheTwelfthMember) {
  AddCaracRow(ctx(), 7, "I3", Row(77, {{1, "3"}, {45, "3"}}));
  AddDatosRow(ctx(), 7, "A6", {{40, 1000}});
  for (int i = 1; i <= 12; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    AddCaracRow(ctx(), 7, "T1", Row(62, {{1, "B000000" + n}, {11, "SOCIO " + n}, {40, "28"}, {52, "  5.0000"},
                                         {60, "JR"}}));
  }
  std::vector<std::vector<std::string>> parts;
  EXPECT_TRUE(Show(VISSO24, "xxxxxxxx", &parts));
  ASSERT_EQ(parts.size(), 8u);
  EXPECT_EQ(parts[0][0].substr(66), "Hoja 1 de 2");
  EXPECT_EQ(parts[2][12].substr(2, 9), "B00000011") << "the eleventh member, last of the first sheet";
  EXPECT_EQ(parts[4][0].substr(66), "Hoja 2 de 2");
  EXPECT_EQ(parts[6][2].substr(2, 9), "B00000012");
  EXPECT_EQ(parts[6][2].substr(57), "        50.00  5.0000") << "5 % of 1,000";
  EXPECT_EQ(parts[6][3], "");
  // 40 % not identified, with what is left of the base.
  EXPECT_EQ(parts[7][0].substr(57), "       400.00 40.0000");
  EXPECT_EQ(parts[3][0], Captions("24")[29]) << "only on the last sheet";
  parts.clear();
  EXPECT_FALSE(Show(VISSO24, "xxxxE", &parts));
  EXPECT_EQ(parts.size(), 5u);
  EXPECT_EQ(ws_.KeysLeft(), 0u);
}

// Six administrators and then a person without an office: page 2 is drawn
// again, its administrator slots empty; with nobody after the sixth, once.
TEST_F(ListPagesTest, PageTwoFollowsTheFurtherSheetOfTheFilingFile) {
  for (int i = 1; i <= 6; ++i) {
    AddCaracRow(ctx(), 7, "I4", Row(78, {{1, "1000000" + std::to_string(i) + "A"}, {11, "ADMIN " + std::to_string(i)},
                                         {46, "J8"}}));
    AddCaracRow(ctx(), 7, "I4", std::string(78, ' '));
  }
  std::vector<std::vector<std::string>> parts;
  EXPECT_TRUE(Show(VISSO2, "xx", &parts));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0][8].substr(2, 20), "10000006A  ADMIN 6  ");
  EXPECT_EQ(parts[0][0], Captions(" 2")[0]) << "one sheet: no sheet number";
  AddCaracRow(ctx(), 7, "I4", Row(78, {{1, "20000000B"}, {11, "SOCIO"}, {46, "F"}}));
  AddCaracRow(ctx(), 7, "I4", std::string(78, ' '));
  parts.clear();
  EXPECT_TRUE(Show(VISSO2, "xxxx", &parts));
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0][0].substr(66), "Hoja 1 de 2");
  EXPECT_EQ(parts[2][0].substr(66), "Hoja 2 de 2");
  for (int row = 3; row <= 8; ++row) EXPECT_EQ(parts[2][static_cast<size_t>(row)], "") << "slot " << row - 2;
}

}  // namespace
}  // namespace talvera::testing
