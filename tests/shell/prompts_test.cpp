// One-character prompts and the small field rules.
#include "shell/prompts.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

TEST(MenuTest, ReadsTheChoicesInPiecesOfTheAnswersLength) {
  struct Case {
    std::string answer, choices;
    bool accepted;
  };
  const Case cases[] = {
      {"4", "123-", false},    {"2", "123-", true}, {"-", "123-", true}, {"L ", "L - + ", true},
      {" -", "L - + ", false},  // pieces are "L ", "- ", "+ "
      {" ", " +-", true},      {"", "123", false},  {"12", "123", true}, {"3", "", false},
  };
  for (const Case& c : cases) {
    Driver d;
    EXPECT_EQ(F_MENU(d.ctx(), c.answer, c.choices), c.accepted)
        << "\"" << c.answer << "\" in \"" << c.choices << "\"";
    EXPECT_EQ(d.Bells(), c.accepted ? 0 : 1) << "a refusal sounds the warning";
  }
}

class OpcionTest : public ::testing::Test {
 protected:
  // True unless the answer was "-"; the answer itself in answer_.
  bool Ask(std::string_view keys, std::string_view choices = "123-") {
    outcome_ = d_.Run(keys, [&](RunContext& c) { answer_ = F_OPCION(c, choices, c.g.MMENSAJE); });
    return answer_ != "-";
  }
  Driver d_;
  Outcome outcome_ = Outcome::kReturned;
  std::string answer_;
};

TEST_F(OpcionTest, DrawsThePromptWithTheMessageAppended) {
  d_.ctx().g.MMENSAJE = "(+) Alta ";
  Ask("");
  EXPECT_EQ(d_.Text(23, 4, 36), "¿ OPCION ?   [ ]  [-] Salir(+) Alta ");
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));
  EXPECT_EQ(d_.AttrAt(23, 18), MakeAttr(14, 9)) << "answer field being edited";
  EXPECT_EQ(d_.Bells(), 1) << "the prompt sounds the warning";
}

TEST_F(OpcionTest, DrawsTheSuffixItIsGivenWhateverMmensajeHolds) {
  d_.ctx().g.MMENSAJE = "(+) Alta ";
  d_.Run("", [](RunContext& c) { F_OPCION(c, "123-", "/ [+] Otro"); });
  EXPECT_EQ(d_.Text(23, 4, 37), "¿ OPCION ?   [ ]  [-] Salir/ [+] Otro");
}

TEST_F(OpcionTest, RefusesAChoiceNotOfferedAndKeepsTheCursor) {
  Ask("5");
  EXPECT_EQ(outcome_, Outcome::kKeysRanOut) << "still asking";
  EXPECT_EQ(d_.Bells(), 2) << "prompt warning + refusal";
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));
}

TEST_F(OpcionTest, TakesAnOfferedChoiceWithoutEnterEvenInConfirmMode) {
  d_.ctx().mem.MMEMCONFIR = "+";
  RestoreConfirm(d_.ctx());
  EXPECT_TRUE(Ask("52"));
  EXPECT_EQ(outcome_, Outcome::kReturned);
  EXPECT_EQ(d_.ctx().g.MOPCION, "2");
  EXPECT_EQ(answer_, "2") << "the answer is returned and kept in MOPCION";
  EXPECT_TRUE(d_.ctx().con.confirm()) << "confirm mode restored from MMEMCONFIR";
}

TEST(OpcionTwoWorkstationsTest, EachPromptReadsItsOwnKeyboard) {
  Driver a, b;
  bool answer_a = false, answer_b = true;
  a.Type("2");
  b.Type("-");
  a.Run([&](RunContext& c) { answer_a = F_OPCION(c, "123-", c.g.MMENSAJE) != "-"; });
  b.Run([&](RunContext& c) { answer_b = F_OPCION(c, "123-", c.g.MMENSAJE) != "-"; });
  EXPECT_TRUE(answer_a);
  EXPECT_FALSE(answer_b);
  EXPECT_EQ(a.ctx().g.MOPCION, "2");
  EXPECT_EQ(b.ctx().g.MOPCION, "-");
  EXPECT_EQ(a.Bells(), 1);
  EXPECT_EQ(b.Bells(), 1);
}

TEST_F(OpcionTest, MinusLeaves) {
  EXPECT_FALSE(Ask("-"));
  EXPECT_EQ(d_.ctx().g.MOPCION, "-");
  EXPECT_EQ(answer_, "-");
}

TEST_F(OpcionTest, RefusesEnterOnTheBlankAnswerAndKeysTheMaskRefuses) {
  Ask("{Enter}.a");
  EXPECT_EQ(outcome_, Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Bells(), 4) << "prompt, blank refused, \".\" and \"a\" refused by the mask";
  EXPECT_EQ(d_.ctx().g.MOPCION, " ");
}

TEST_F(OpcionTest, PageKeysDoNotGetPastTheRule) {
  Ask("{PgDn}{PgUp}3");
  EXPECT_EQ(outcome_, Outcome::kReturned);
  EXPECT_EQ(d_.ctx().g.MOPCION, "3");
  EXPECT_EQ(d_.Bells(), 3);
}

TEST(CorrectoTest, EnterAcceptsPlusReviewsMinusDiscards) {
  struct Case {
    const char* keys;
    bool result;
    const char* answer;
  };
  const Case cases[] = {{"{Enter}", true, " "}, {"+", true, "+"}, {"-", false, "-"}};
  for (const Case& c : cases) {
    Driver d;
    bool result = !c.result;
    std::string answer;
    EXPECT_EQ(d.Run(c.keys,
                    [&](RunContext& ctx) {
                      answer = F_CORRECTO(ctx, " +-", ctx.g.MMENSAJE);
                      result = answer != "-";
                    }),
              Outcome::kReturned)
        << c.keys;
    EXPECT_EQ(result, c.result) << c.keys;
    EXPECT_EQ(answer, c.answer) << c.keys;
    EXPECT_EQ(d.ctx().g.MOPCION, c.answer) << c.keys;
    EXPECT_EQ(d.Text(23, 4, 53),
              "¿ CORRECTO ?  [" + std::string(c.answer) + "]  [+] Revisar / [-] Desechar Cambios");
  }
}

TEST(CorrectoTest, AnswerFieldIsAtColumn19) {
  Driver d;
  d.Run([](RunContext& c) { F_CORRECTO(c, " +-", c.g.MMENSAJE); });
  EXPECT_EQ(d.Cursor(), (Pos{23, 19}));
}

TEST(AcceptedAnswersTest, NamesEveryAnswerInWords) {
  const std::pair<const char*, const char*> cases[] = {
      {" +-", "Admite: Intro, + o -"},  {"+-", "Admite: + o -"},
      {" -", "Admite: Intro o -"},      {"12", "Admite: 1 o 2"},
      {"1234-", "Admite: 1 a 4 o -"},   {"123456789-", "Admite: 1 a 9 o -"},
      {"12345678-", "Admite: 1 a 8 o -"}, {"13-", "Admite: 1, 3 o -"},
  };
  for (const auto& [choices, words] : cases) EXPECT_EQ(AcceptedAnswers(choices), words) << choices;
}

// A refused key at a one-character prompt says on the message line which
// answers the prompt takes; the prompt itself and the answer field stay.
TEST(RefusedAnswerTest, TheAcceptedAnswersFollowThePromptUntilAnAnswerIsTaken) {
  const std::string prompt = "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios";
  for (const char* refused : {"x", "5", "."}) {
    Driver d;
    std::string answer = "?";
    EXPECT_EQ(d.Run(std::string(refused) + " ",
                    [&](RunContext& c) { answer = F_CORRECTO(c, " +-", c.g.MMENSAJE); }),
              Outcome::kReturned)
        << refused;
    EXPECT_EQ(answer, " ") << refused;
  }
  Driver d;
  ASSERT_EQ(d.Run("x", [](RunContext& c) { F_CORRECTO(c, " +-", c.g.MMENSAJE); }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(23, 4, 75), prompt + "  " + "Admite: Intro, + o -") << d.Dump();
  EXPECT_EQ(d.Cursor(), (Pos{23, 19})) << "the prompt still waits in its field";
  EXPECT_EQ(d.Bells(), 2) << "the prompt's warning and the refusal's";

  Driver again;  // refused twice, then answered: the line is the prompt's again
  Screen asking;
  again.Type("5x");
  again.keys().Call([&] { asking = again.ctx().con.screen(); });
  again.Type("+");
  ASSERT_EQ(again.Run([](RunContext& c) { F_CORRECTO(c, " +-", c.g.MMENSAJE); }),
            Outcome::kReturned);
  EXPECT_EQ(asking.RowText(23, 4, 75),
            Utf8ToCp850("¿ CORRECTO ?  [5]  [+] Revisar / [-] Desechar Cambios  Admite: Intro, + o -"))
      << "shown once, beside the refused answer";
  EXPECT_EQ(again.Text(23, 4, 75), "¿ CORRECTO ?  [+]  [+] Revisar / [-] Desechar Cambios" +
                                       std::string(22, ' '));
}

TEST(RefusedAnswerTest, ALongPromptKeepsItsTextAndGetsTheAnswersAlone) {
  const std::string prompt = "¿ IMPRESION BALANCE/P.y G. ? [ ]  [+] Impresos / [-] Pendientes";
  Driver d;
  d.Run("x", [&](RunContext& c) { AskOneChar(c, Utf8ToCp850(prompt), 34, "+-"); });
  EXPECT_EQ(d.Text(23, 4, 75), prompt + "  + o -" + std::string(5, ' ')) << d.Dump();
  EXPECT_EQ(d.Cursor(), (Pos{23, 34}));
}

TEST(RefusedAnswerTest, TheOptionPromptNamesItsOptions) {
  Driver d;
  d.Run("{Enter}", [](RunContext& c) { F_OPCION(c, "1234-", ""); });
  EXPECT_EQ(d.Text(23, 4, 50), "¿ OPCION ?   [ ]  [-] Salir  Admite: 1 a 4 o -" + std::string(4, ' '))
      << d.Dump();
}

TEST(WhenTest, ClearsTheLineAndWritesTheHelpByMode) {
  struct Case {
    int mode;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {0, "Texto", ""},
      {1, "Municipio", "Municipio"},
      {3, " . C\xA0lculo", "Dato obligatorio . C\xA0lculo"},
  };
  for (const Case& c : cases) {
    Driver d;
    ShowMessage(d.ctx(), "mensaje anterior muy largo");
    EXPECT_TRUE(F_WHEN(d.ctx(), c.mode, c.text));
    std::string expected = std::string(c.shown);
    expected.resize(40, ' ');
    EXPECT_EQ(d.screen().RowText(23, 4, 40), expected) << c.mode;
  }
}

TEST(WhenTest, WhenHelpShowsTheHelpAsTheFieldIsEntered) {
  Driver d;
  std::string a = " ", b = " ";
  d.Run("x", [&](RunContext& ctx) {
    F_GET(ctx, 15, 2, a, "!", WhenHelp(1, "C\xA2" "digo V\xA1" "a"));
    F_GET(ctx, 15, 9, b, "!", WhenHelp(3, ""));
    READ(ctx);
  });
  EXPECT_EQ(d.Text(23, 4, 20), "Dato obligatorio    ");
  EXPECT_EQ(d.Cursor(), (Pos{15, 9}));
}

TEST(NadaTest, AlwaysAccepts) {
  Driver d;
  EXPECT_TRUE(F_NADA(d.ctx(), ""));
  EXPECT_EQ(d.Bells(), 0);
}

}  // namespace
}  // namespace talvera::testing
