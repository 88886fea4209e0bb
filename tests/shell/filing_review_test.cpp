// The list of the check before filing: eight findings a page with Enter for
// the next while there is one, "+" to go on and "-" to go back from any
// page, the screen put back as it was, the question's refusals.
#include "shell/filing_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

std::vector<Finding> Numbered(int n) {
  std::vector<Finding> out;
  for (int i = 1; i <= n; ++i) {
    out.push_back({"Aviso " + std::to_string(i), "Donde " + std::to_string(i)});
  }
  return out;
}

TEST(FindingsListTest, PagesOfEightWithEnterForTheNextAndAnAnswerFromAnyPage) {
  Driver d;
  DrawMenuBackground(d.ctx());
  d.ctx().con.Say(12, 30, "LO QUE HABIA");
  const Screen before = d.screen();
  std::string first_header, first_last, second_first, second_question, first_question;
  d.keys().Call([&] {
    first_header = d.Text(5, 66, 11);
    first_last = d.Text(20, 2, 10) + "|" + d.Text(21, 6, 8);
    first_question = d.Text(23, 4, 60);
  });
  d.Type("{Enter}");
  d.keys().Call([&] {
    second_first = d.Text(6, 2, 10) + "|" + d.Text(7, 6, 8) + "|" + d.Text(10, 2, 10);
    second_question = d.Text(23, 4, 60);
  });
  d.Type("+");
  bool go_on = false;
  ASSERT_EQ(d.Run([&](RunContext& c) { go_on = ShowFindings(c, CheckFor::kFilingFile, Numbered(10)); }),
            Outcome::kReturned);
  EXPECT_TRUE(go_on);
  EXPECT_EQ(first_header, "Hoja 1 de 2");
  EXPECT_EQ(first_last, "» Aviso 8 |Donde 8 ");
  EXPECT_EQ(first_question, "¿ REVISADO ?  [ ]  [+] Continuar / [-] Volver / [Intro] Más ");
  EXPECT_EQ(second_first, "» Aviso 9 |Donde 9 |          ") << "two findings on the last page";
  EXPECT_EQ(second_question, "¿ REVISADO ?  [ ]  [+] Continuar / [-] Volver" + std::string(15, ' '));
  EXPECT_TRUE(d.screen() == before) << "the screen is put back\n" << d.Dump();
}

TEST(FindingsListTest, MinusGoesBackAndOnTheLastPageEnterIsRefusedWithTheAnswers) {
  Driver d;
  bool go_on = true;
  std::string refused;
  d.Type("{Enter}");
  d.keys().Call([&] { refused = d.Text(23, 4, 75); });
  d.Type("-");
  ASSERT_EQ(d.Run([&](RunContext& c) { go_on = ShowFindings(c, CheckFor::kDeposit, Numbered(1)); }),
            Outcome::kReturned);
  EXPECT_FALSE(go_on);
  EXPECT_EQ(refused, "¿ REVISADO ?  [ ]  [+] Continuar / [-] Volver  Admite: + o -" +
                         std::string(15, ' '));
}

}  // namespace
}  // namespace talvera::testing
