// Form pages as tables of lines: captions, figures of the snapshot at their
// columns (nothing for 0), texts, and the breaks where End stops the page.
#include "forms/form_lines.h"

#include <gtest/gtest.h>

#include "shell/print_session.h"
#include "model/balance.h"
#include "shell/run_context.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

class FormLinesTest : public OpenCompanyTest {
 protected:
  FormLinesTest() : OpenCompanyTest(7, "SIETE S.L.") {
    snapshot_.declaration.A_ACTI1[1] = 1000.5;
    snapshot_.declaration.A_ACTI1[2] = -0.25;
    snapshot_.fields["NIF"] = "B12345678";
  }

  // Draws `page` on the screen over the text block "ec"; `drawn` gets the
  // result of DrawFormLines.
  Outcome Draw(const std::string& keys, const FormPage& page, bool* drawn) {
    return ws_.Run(keys, [&](RunContext& c) {
      PrintSession ps(c);
      ps.MLIN = 2;
      PositionBeforeBlock(ps, "ec");
      *drawn = DrawFormLines(ps, page, snapshot_);
    });
  }

  CompanySnapshot snapshot_;
};

TEST_F(FormLinesTest, WritesCaptionsAndFiguresAtTheirColumns) {
  using namespace form;
  const FormPage page = Lines({
      Caption(),
      Line(52, Figure::Sum(bal::kAssets2016, bal::kIntangibleAssets)),
      Line(49, Figure::Element(bal::kAssets2016, 3)),        // 0: nothing
      Line(66, Figure::Element(bal::kAssets2016, 2), 0, 0),  // same row
      TextLine(60, filing::CompanyText("NIF"), 1, 2),
      Break(),
      Line(52, Figure::Element(bal::kAssets2016, 1)),
  });
  bool drawn = false;
  ASSERT_EQ(Draw("x", page, &drawn), Outcome::kReturned) << ws_.Dump();
  EXPECT_TRUE(drawn);
  // After the break the page goes on at row 3 with the next caption, over
  // the first lines.
  EXPECT_EQ(ws_.Text(3, 1, 28), "A. SALDO, FINAL DEL AÑO 2014");
  EXPECT_EQ(ws_.Text(3, 52, 13), "     1,000.50") << "the line after the break";
}

TEST_F(FormLinesTest, StopsAtABreakWhenEndIsTyped) {
  using namespace form;
  const FormPage page = Lines({
      Caption(),
      Line(52, Figure::Sum(bal::kAssets2016, bal::kIntangibleAssets)),
      Line(49, Figure::Element(bal::kAssets2016, 3)),
      Line(66, Figure::Element(bal::kAssets2016, 2), 0, 0),  // same row
      TextLine(60, filing::CompanyText("NIF"), 1, 2),
      Break(),
      Line(52, Figure::Element(bal::kAssets2016, 1)),
  });
  bool drawn = true;
  ASSERT_EQ(Draw("{End}", page, &drawn), Outcome::kReturned) << ws_.Dump();
  EXPECT_FALSE(drawn);
  EXPECT_EQ(ws_.Text(4, 52, 13), "     1,000.25") << "Σ[1..2] on the second row";
  EXPECT_EQ(ws_.Text(5, 49, 13).find("0.00"), std::string::npos) << "a figure of 0 writes nothing";
  EXPECT_EQ(ws_.Text(5, 66, 13), "        -0.25") << "a value on the same row";
  EXPECT_EQ(ws_.Text(7, 60, 9), "B12345678") << "two rows down";
}

// One figure, shown on a form page and filed in the filing file.
TEST_F(FormLinesTest, AFigureShownAndFiledIsOneExpression) {
  const Figure intangible = Figure::Sum(bal::kAssets2016, bal::kIntangibleAssets);
  bool drawn = false;
  ASSERT_EQ(Draw("", form::Lines({form::Line(52, intangible)}), &drawn), Outcome::kReturned);
  EXPECT_EQ(ws_.Text(3, 52, 13), "     1,000.25");
  EXPECT_EQ(WriteFields(filing::Fields({filing::A(intangible)}), snapshot_), "00000000000100025");
}

}  // namespace
}  // namespace talvera::testing
