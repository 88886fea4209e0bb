// Input forms: typing into fields, moving between them, rules and handlers.
#include "shell/get_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/codepage.h"
#include "shell/key_handlers.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

constexpr Attr kEditing = MakeAttr(14, 9);    // GR+/B+
constexpr Attr kUnselected = MakeAttr(7, 1);  // W/B

void SetConfirm(RunContext& ctx, bool on) {
  ctx.mem.MMEMCONFIR = on ? "+" : "-";
  RestoreConfirm(ctx);
}

// ---------------------------------------------------------------------------
// Typing into one field.  Confirm mode is on so that every case ends with
// Enter and leftover keys show up.

struct TextCase {
  const char* mask;
  const char* initial;
  const char* keys;
  const char* expected;
  int bells;
};

TEST(TypingTest, TextFieldsFollowTheirMask) {
  const TextCase cases[] = {
      {"!!!!!", "     ", "año{Enter}", "AÑO  ", 0},
      {"@!", "     ", "peña{Enter}", "PEÑA ", 0},
      {"!!", "  ", "ç{Enter}", "Ç ", 0},
      {"XXXXX", "     ", "peña{Enter}", "peña ", 0},
      {"99999", "     ", "12a34{Enter}", "1234 ", 1},
      {"#", " ", "+{Enter}", "+", 0},
      {"#", " ", "x{Enter}", " ", 1},
      {"99-99", "12-34", "5678{Enter}", "56-78", 0},    // the literal is skipped
      {"!!!", "abcdefgh", "xy{Enter}", "XYCdefgh", 0},  // beyond the width kept
      {"", "abc", "xyzw{Enter}", "xyz", 1},             // width of the variable
      {"XXXXX", "abcde", "{Ins}X{Enter}", "Xabcd", 0},  // insert mode
      {"XXXXX", "abcde", "{Right}{Del}{Enter}", "acde ", 0},
      {"XXXXX", "abcde", "{Left}z{Enter}", "zbcde", 0},  // Left at the start stays
      {"XXXXX", "abcde", "{End}{Bksp}{Bksp}x{Enter}", "abx  ", 0},
      {"XXXXX", "ab   ", "{End}c{Enter}", "abc  ", 0},  // End: after the last letter
      {"XXXXX", "abcde", "{Right}{Right}{Bksp}{Enter}", "acde ", 0},
      {"XXXXX", "abcde", "{Right}{Right}{Home}q{Enter}", "qbcde", 0},
      {"9", " ", "{Bksp}{Enter}", " ", 0},
      {"XX", "ab", "cde{Enter}", "cd", 1},  // full: more is refused
  };
  for (const TextCase& c : cases) {
    Driver d;
    SetConfirm(d.ctx(), true);
    std::string value = c.initial;
    const Outcome outcome = d.Run(c.keys, [&](RunContext& ctx) {
      F_GET(ctx, 5, 10, value, c.mask);
      READ(ctx);
    });
    const std::string label = std::string(c.mask) + " " + c.keys;
    EXPECT_EQ(outcome, Outcome::kReturned) << label;
    EXPECT_EQ(d.KeysLeft(), 0u) << label;
    EXPECT_EQ(value, Utf8ToCp850(c.expected)) << label;
    EXPECT_EQ(d.Bells(), c.bells) << label;
  }
}

struct NumberCase {
  const char* keys;
  double expected;
  int bells;
};

TEST(TypingTest, AmountsAreTypedFromTheRight) {
  const NumberCase cases[] = {
      {"{Enter}", 1234.5, 0},    // untouched: kept as it is
      {"1000{Enter}", 1000, 0},  // the first digit replaces the value
      {"-50{Enter}", -50, 0},
      {"5-{Enter}", -5, 0},  // "-" changes the sign at any time
      {"5--{Enter}", 5, 0},
      {".5{Enter}", 0.5, 0},
      {"12.34{Enter}", 12.34, 0},
      {"12.345{Enter}", 12.34, 1},  // two decimals in the mask
      {"1.2.3{Enter}", 1.23, 1},
      {"123456789{Enter}", 12345678, 1},  // eight digits before the point
      {"-12345678{Enter}", -1234567, 1},  // the sign takes one position
      {"12345678-{Enter}", 12345678, 1},
      {"99{Bksp}7{Enter}", 97, 0},
      {"5{Bksp}{Bksp}{Enter}", 0, 0},
      {"{Bksp}{Enter}", 0, 0},  // Backspace first empties the field
      {"{Del}{Enter}", 0, 0},
      {"0007{Enter}", 7, 0},
      {"2,5{Enter}", 2.5, 0},  // "," is the decimal point of a Spanish keypad
      {",75{Enter}", 0.75, 0},
      {"1,2,3{Enter}", 1.23, 1},  // a second separator is refused
      {"1.2,3{Enter}", 1.23, 1},
      {"1,234{Enter}", 1.23, 1},  // a third decimal is refused, never dropped silently
      {"a {Enter}", 1234.5, 2},
      {"{Left}{Home}{End}{Enter}", 1234.5, 0},
  };
  for (const NumberCase& c : cases) {
    Driver d;
    SetConfirm(d.ctx(), true);
    double value = 1234.5;
    EXPECT_EQ(d.Run(c.keys,
                    [&](RunContext& ctx) {
                      F_GET(ctx, 5, 10, value, "99,999,999.99");
                      READ(ctx);
                    }),
              Outcome::kReturned)
        << c.keys;
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_DOUBLE_EQ(value, c.expected) << c.keys;
    EXPECT_EQ(d.Bells(), c.bells) << c.keys;
  }
}

TEST(TypingTest, WholeNumbersTakeTheMasksDigits) {
  const NumberCase cases[] = {
      {"7{Enter}", 7, 0},   {"1234{Enter}", 123, 1}, {".{Enter}", 0, 1},
      {"-5{Enter}", -5, 0}, {"-123{Enter}", -12, 1}, {"{Enter}", 0, 0},
      {",{Enter}", 0, 1},  // no decimals to start
  };
  for (const NumberCase& c : cases) {
    Driver d;
    SetConfirm(d.ctx(), true);
    int value = 0;
    d.Run(c.keys, [&](RunContext& ctx) {
      F_GET(ctx, 23, 17, value, "999");
      READ(ctx);
    });
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(value, c.expected) << c.keys;
    EXPECT_EQ(d.Bells(), c.bells) << c.keys;
  }
}

TEST(TypingTest, TheNumberBeingTypedIsShownRightAlignedThenThroughTheMask) {
  Driver d;
  double value = 1234.5;
  auto read = [&](RunContext& ctx) {
    F_GET(ctx, 5, 10, value, "99,999,999.99");
    EXPECT_EQ(d.Text(5, 10, 13), "     1,234.50");
    READ(ctx);
  };
  d.Run("12", read);
  EXPECT_EQ(d.Text(5, 10, 13), "           12");
  EXPECT_EQ(d.Cursor(), (Pos{5, 22})) << "on the field's last position";
  d.Run("12{Enter}", read);
  EXPECT_EQ(d.Text(5, 10, 13), "        12.00");
}

TEST(TypingTest, ATypedAmountIsRoundedToTheMasksDecimals) {
  Driver d;
  double value = 0;
  d.Run("2.5{Enter}", [&](RunContext& ctx) {
    F_GET(ctx, 5, 10, value, "99.9");
    READ(ctx);
  });
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_EQ(d.Text(5, 10, 4), " 2.5");
}

struct DateCase {
  const char* keys;
  Date expected;
};

TEST(TypingTest, DatesAreTypedPositionally) {
  const DateCase cases[] = {
      {"{Enter}", Date::FromYmd(2016, 1, 1)},
      {"311216{Enter}", Date::FromYmd(2016, 12, 31)},
      {"010120{Enter}", Date::FromYmd(1920, 1, 1)},
      {"010119{Enter}", Date::FromYmd(2019, 1, 1)},
      {"{Right}5{Enter}", Date::FromYmd(2016, 1, 5)},
      {"{Right}{Right}12{Enter}", Date::FromYmd(2016, 12, 1)},  // "-" skipped
      {"{Del*6}{Enter}", Date()},  // a wholly blank date is the blank date
      {"29021{Bksp}16{Enter}", Date::FromYmd(2016, 2, 29)},
  };
  for (const DateCase& c : cases) {
    Driver d;
    SetConfirm(d.ctx(), true);
    Date value = Date::FromYmd(2016, 1, 1);
    d.Run(c.keys, [&](RunContext& ctx) {
      F_GET(ctx, 6, 69, value);
      READ(ctx);
    });
    EXPECT_EQ(d.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(value, c.expected) << c.keys;
    EXPECT_EQ(d.Bells(), 0) << c.keys;
  }
}

TEST(TypingTest, AnImpossibleDateSoundsTheWarningAndPutsTheCursorBackToTheStart) {
  for (const char* leave : {"", "{Enter}", "{PgDn}", "{Up}"}) {
    SCOPED_TRACE(leave);
    Driver d;  // confirm off: typing the last digit tries to leave
    Date value = Date::FromYmd(2016, 1, 1);
    auto read = [&](RunContext& ctx) {
      F_GET(ctx, 6, 60, value);
      F_GET(ctx, 6, 69, value);
      READ(ctx);
    };
    ASSERT_EQ(d.Run(std::string("{Enter}310216") + leave, read), Outcome::kKeysRanOut);
    EXPECT_EQ(d.Text(6, 69, 8), "31-02-16");
    EXPECT_EQ(d.Cursor(), (Pos{6, 69})) << "back at the start, not swallowing keys at the end";
    EXPECT_EQ(d.Bells(), std::string(leave).empty() ? 1 : 2);
    EXPECT_EQ(value, Date::FromYmd(2016, 1, 1));
  }
}

TEST(TypingTest, AnImpossibleDateCanBeTypedAgainAtOnce) {
  Driver d;
  SetConfirm(d.ctx(), true);
  Date value = Date::FromYmd(2016, 1, 1);
  EXPECT_EQ(d.Run("310216{Enter}28{Enter}",
                  [&](RunContext& ctx) {
                    F_GET(ctx, 6, 69, value);
                    READ(ctx);
                  }),
            Outcome::kReturned);
  EXPECT_EQ(value, Date::FromYmd(2016, 2, 28));
  EXPECT_EQ(d.Bells(), 1);
}

TEST(TypingTest, ConfirmModeDecidesWhetherAFullFieldIsLeft) {
  for (bool confirm : {false, true}) {
    Driver d;
    SetConfirm(d.ctx(), confirm);
    std::string a = "   ", b = "   ";
    const Outcome outcome = d.Run("abcx", [&](RunContext& ctx) {
      F_GET(ctx, 5, 10, a, "XXX");
      F_GET(ctx, 6, 10, b, "XXX");
      READ(ctx);
    });
    EXPECT_EQ(outcome, Outcome::kKeysRanOut);
    if (confirm) {
      EXPECT_EQ(d.Cursor().row, 5) << "stays until Enter";
      EXPECT_EQ(d.Bells(), 1) << "the fourth character is refused";
      EXPECT_EQ(d.Text(5, 10, 3), "abc");
    } else {
      EXPECT_EQ(d.Cursor(), (Pos{6, 11})) << "left with the third character";
      EXPECT_EQ(a, "abc");
      EXPECT_EQ(d.Text(6, 10, 3), "x  ");
      EXPECT_EQ(d.Bells(), 0);
    }
  }
}

TEST(TypingTest, ConfirmOffLeavesANumberTypedFull) {
  Driver d;
  double amount = 0;
  int number = 0;
  d.Run("12.34", [&](RunContext& ctx) {
    F_GET(ctx, 5, 10, amount, "99,999,999.99");
    F_GET(ctx, 6, 10, number, "999");
    READ(ctx);
  });
  EXPECT_EQ(d.Cursor().row, 6) << "the second decimal fills the field";
  EXPECT_DOUBLE_EQ(amount, 12.34);
}

// ---------------------------------------------------------------------------
// Moving between fields.

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() { SetConfirm(d_.ctx(), true); }

  // Three fields a, b, c at rows 5, 6, 7; entries and validations logged.
  ReadExit Read(std::string_view keys, ReadOptions options = {}) {
    ReadExit exit = ReadExit::kNoField;
    outcome_ = d_.Run(keys, [&](RunContext& ctx) {
      for (int i = 0; i < 3; ++i) {
        F_GET(
            ctx, 5 + i, 10, values_[i], "XXX",
            [this, i](RunContext&) {
              log_.push_back('>');
              log_.push_back(static_cast<char>('a' + i));
              return enter_[i];
            },
            [this, i](RunContext&) {
              log_.push_back('?');
              log_.push_back(static_cast<char>('a' + i));
              return valid_[i];
            });
      }
      exit = READ(ctx, options);
    });
    return exit;
  }

  Driver d_;
  Outcome outcome_ = Outcome::kReturned;
  std::string values_[3] = {"aaa", "bbb", "ccc"};
  bool enter_[3] = {true, true, true};
  bool valid_[3] = {true, true, true};
  std::string log_;
};

TEST_F(NavigationTest, EnterAndDownGoForwardAndTheLastFieldEndsTheForm) {
  EXPECT_EQ(Read("{Enter}{Down}{Enter}"), ReadExit::kLastField);
  EXPECT_EQ(log_, ">a?a>b?b>c?c");
}

TEST_F(NavigationTest, PgDnAndPgUpEndTheFormFromAnyFieldAfterItsValidation) {
  EXPECT_EQ(Read("{Down}x{PgDn}"), ReadExit::kPgDn);
  EXPECT_EQ(values_[1], "xbb");
  EXPECT_EQ(log_, ">a?a>b?b");
  log_.clear();
  EXPECT_EQ(Read("{PgUp}"), ReadExit::kPgUp);
  EXPECT_EQ(log_, ">a?a");
}

TEST_F(NavigationTest, AFalsePreConditionSkipsInTheDirectionOfTravel) {
  enter_[1] = false;
  Read("{Down}");
  EXPECT_EQ(d_.Cursor().row, 7);
  Read("{Down}{Up}");
  EXPECT_EQ(d_.Cursor().row, 5);
  EXPECT_EQ(log_,
            ">a?a>b>c"
            ">a?a>b>c>b>a");
}

TEST(PreConditionTest, SeesItsOwnFieldAsTheActiveOne) {
  Driver d;
  std::string a = "a", b = "b";
  std::vector<std::string> seen;
  auto record = [&](RunContext& ctx) {
    seen.push_back(ActiveField(ctx)->var().text());
    return true;
  };
  d.Run("{Enter}", [&](RunContext& ctx) {
    F_GET(ctx, 5, 10, a, "X", record);
    F_GET(ctx, 6, 10, b, "X", record);
    READ(ctx);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NavigationTest, APreConditionFalseOnTheLastFieldEndsTheFormEarlier) {
  enter_[2] = false;
  EXPECT_EQ(Read("{Down}{Down}"), ReadExit::kLastField);
}

TEST_F(NavigationTest, NoEnterableFieldEndsAtOnceWithoutAKey) {
  enter_[0] = enter_[1] = enter_[2] = false;
  EXPECT_EQ(Read(""), ReadExit::kNoField);
  EXPECT_EQ(outcome_, Outcome::kReturned);
}

TEST_F(NavigationTest, AFalseValidationKeepsTheCursorInTheField) {
  valid_[0] = false;
  Read("xy{Enter}{Down}{PgDn}");
  EXPECT_EQ(outcome_, Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Cursor(), (Pos{5, 10})) << "back at the field's start";
  EXPECT_EQ(values_[0], "xya") << "the variable holds what was typed";
  EXPECT_EQ(log_, ">a?a?a?a");
}

TEST_F(NavigationTest, UpLeavesAnUnchangedFieldWithoutValidation) {
  valid_[1] = false;
  Read("{Down}{Up}");
  EXPECT_EQ(d_.Cursor().row, 5);
  EXPECT_EQ(log_, ">a?a>b>a");
}

TEST_F(NavigationTest, UpValidatesAChangedField) {
  valid_[1] = false;
  Read("{Down}x{Up}");
  EXPECT_EQ(d_.Cursor().row, 6) << "refused: stays";
  EXPECT_EQ(log_, ">a?a>b?b");
  valid_[1] = true;
  log_.clear();
  Read("{Down}x{Up}");
  EXPECT_EQ(d_.Cursor().row, 5);
  EXPECT_EQ(log_, ">a?a>b?b>a");
  EXPECT_EQ(values_[1], "xbb");
}

TEST_F(NavigationTest, UpAfterARefusedValueStillValidates) {
  // The refusal put the typed value in the variable: going back must not
  // leave it there unchecked.
  valid_[1] = false;
  Read("{Down}x{Enter}{Up}");
  EXPECT_EQ(d_.Cursor().row, 6);
  EXPECT_EQ(log_, ">a?a>b?b?b");
}

TEST_F(NavigationTest, UpInTheFirstFieldDoesNothing) {
  Read("x{Up}y");
  EXPECT_EQ(d_.Cursor(), (Pos{5, 12}));
  EXPECT_EQ(log_, ">a");
}

TEST_F(NavigationTest, EscDoesNothingUnlessTheFormEndsOnIt) {
  EXPECT_EQ(Read("{Esc}"), ReadExit::kNoField);
  EXPECT_EQ(outcome_, Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Bells(), 0);

  ReadOptions options;
  options.esc_ends_form = true;
  EXPECT_EQ(Read("x{Enter}yy{Esc}", options), ReadExit::kEsc);
  EXPECT_EQ(values_[0], "xaa");
  EXPECT_EQ(values_[1], "bbb") << "the field being edited is left unchanged";
}

TEST_F(NavigationTest, TheFieldBeingEditedHasTheEditColour) {
  Read("{Down}");
  EXPECT_EQ(d_.AttrAt(5, 10), kUnselected);
  EXPECT_EQ(d_.AttrAt(6, 10), kEditing);
  EXPECT_EQ(d_.AttrAt(7, 10), kUnselected);
  Read("{Down}{PgDn}");
  EXPECT_EQ(d_.AttrAt(6, 10), kUnselected) << "after the form every field is unselected";
}

TEST_F(NavigationTest, UpdatedTellsWhetherAValueChanged) {
  Read("{PgDn}");
  EXPECT_FALSE(Updated(d_.ctx()));
  Read("a{PgDn}");
  EXPECT_FALSE(Updated(d_.ctx())) << "the same letter typed over itself";
  Read("{Down}q{PgDn}");
  EXPECT_TRUE(Updated(d_.ctx()));
}

TEST(FormTest, FieldsAreShownWhenAddedAndClearGetsShowsOnly) {
  Driver d;
  double amount = -1500;
  std::string name = "ana";
  Date date = Date::FromYmd(2016, 3, 30);
  F_GET(d.ctx(), 5, 10, amount, "99,999,999.99");
  F_GET(d.ctx(), 6, 10, name, "!!!!!");
  F_GET(d.ctx(), 7, 10, date);
  EXPECT_EQ(d.Text(5, 10, 13), "    -1,500.00");
  EXPECT_EQ(d.Text(6, 10, 5), "ANA  ");
  EXPECT_EQ(d.Text(7, 10, 8), "30-03-16");
  EXPECT_EQ(d.AttrAt(6, 10), kUnselected);
  CLEAR_GETS(d.ctx());
  ReadExit exit = ReadExit::kLastField;
  EXPECT_EQ(d.Run([&](RunContext& ctx) { exit = READ(ctx); }), Outcome::kReturned);
  EXPECT_EQ(exit, ReadExit::kNoField);
  EXPECT_EQ(name, "ana") << "showing does not change the variable";
}

TEST(FormTest, MonochromeFieldsAreInverse) {
  Driver d(/*colour=*/false);
  std::string name = "x";
  d.Run([&](RunContext& ctx) {
    F_GET(ctx, 5, 10, name, "X");
    READ(ctx);
  });
  EXPECT_EQ(d.AttrAt(5, 10), MakeAttr(0, 7));
  EXPECT_EQ(d.AttrAt(5, 11), MakeAttr(7, 0));
}

// ---------------------------------------------------------------------------
// Key handlers.

class HandlerTest : public ::testing::Test {
 protected:
  HandlerTest() { SetConfirm(d_.ctx(), true); }

  ReadExit ReadAmount(std::string_view keys) {
    ReadExit exit = ReadExit::kNoField;
    outcome_ = d_.Run(keys, [&](RunContext& ctx) {
      F_GET(ctx, 5, 10, FieldRef(amount_, "AMOUNT"), "99,999,999.99", {}, [this](RunContext&) {
        ++validations_;
        return true;
      });
      F_GET(ctx, 6, 10, text_, "XXX");
      exit = READ(ctx);
    });
    return exit;
  }

  Driver d_;
  Outcome outcome_ = Outcome::kReturned;
  double amount_ = 100;
  std::string text_ = "abc";
  int validations_ = 0;
};

TEST_F(HandlerTest, ABoundKeyRunsInsteadOfItsMeaning) {
  int calls = 0;
  d_.ctx().con.Bind('x', [&](RunContext&) { ++calls; });
  ReadAmount("{Down}x{Enter}");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text_, "abc");
}

TEST_F(HandlerTest, ATextFieldKeepsItsCursorAcrossAHandler) {
  d_.ctx().con.Bind(kF1 + 1, [](RunContext&) {});
  text_ = "   ";
  ReadAmount("{Down}x{F2}y{F2}{Enter}");
  EXPECT_EQ(text_, "xy ") << "typing goes on after the handler";
}

TEST_F(HandlerTest, TheHandlerSeesWhatWasTypedWithoutValidation) {
  double seen = 0;
  std::string name;
  d_.ctx().con.Bind(kF1 + 1, [&](RunContext& ctx) {
    GetField* field = ActiveField(ctx);
    ASSERT_NE(field, nullptr);
    seen = field->var().number();
    name = field->var().name();
  });
  ReadAmount("12{F2}");
  EXPECT_DOUBLE_EQ(seen, 12);
  EXPECT_EQ(name, "AMOUNT");
  EXPECT_EQ(validations_, 0);
  EXPECT_EQ(d_.Text(5, 10, 13), "        12.00") << "shown again from the variable";
}

TEST_F(HandlerTest, TheHandlerCanSetTheFieldAndTheFormGoesOn) {
  d_.ctx().con.Bind(kF1 + 1, [](RunContext& ctx) { ActiveField(ctx)->var().set_number(240); });
  EXPECT_EQ(ReadAmount("{F2}{Enter}{Enter}"), ReadExit::kLastField);
  EXPECT_DOUBLE_EQ(amount_, 240);
  EXPECT_EQ(validations_, 1);
  EXPECT_TRUE(Updated(d_.ctx()));
}

TEST_F(HandlerTest, TheHandlerCanEndTheForm) {
  d_.ctx().con.Bind(kF1 + 1, [](RunContext& ctx) { EndForm(ctx); });
  EXPECT_EQ(ReadAmount("7{F2}"), ReadExit::kEnded);
  EXPECT_DOUBLE_EQ(amount_, 7) << "stored before the handler ran";
  EXPECT_EQ(validations_, 0);
}

TEST_F(HandlerTest, AHandlerMayUnbindItself) {
  int calls = 0;
  d_.ctx().con.Bind(kF1 + 1, [&](RunContext& ctx) {
    ++calls;
    ctx.con.Unbind(kF1 + 1);
  });
  ReadAmount("{F2}{F2}{PgDn}");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(outcome_, Outcome::kReturned);
}

TEST_F(HandlerTest, AHandlerCanReadANestedFormInAWindow) {
  RunContext& ctx = d_.ctx();
  ctx.con.Say(12, 20, "debajo");
  const Screen before = d_.screen();
  bool inner_is_active = false;
  ctx.con.Bind(kF1 + 1, [&](RunContext& c) {
    FieldRef outer = ActiveField(c)->var();
    double operand = 0;
    F_ABRECUAD(c, 10, 10, 16, 40, " DOBLE ");
    F_GET(c, 12, 20, operand, "999,999.99", {}, [&](RunContext& c2) {
      inner_is_active = ActiveField(c2)->var().SameVariable(FieldRef(operand));
      return true;
    });
    READ(c);
    F_CIERCUAD(c);
    outer.set_number(operand * 2);
  });
  EXPECT_EQ(ReadAmount("{F2}21{Enter}{Enter}{Enter}"), ReadExit::kLastField);
  EXPECT_TRUE(inner_is_active);
  EXPECT_DOUBLE_EQ(amount_, 42);
  EXPECT_TRUE(Updated(ctx)) << "the outer form changed its variable";
  EXPECT_EQ(d_.Text(12, 20, 6), "debajo") << "the window was closed";
  EXPECT_EQ(d_.screen().at(12, 20), before.at(12, 20));
  EXPECT_TRUE(ctx.con.pending_fields().empty());
  EXPECT_TRUE(ctx.con.forms().empty());
}

TEST_F(HandlerTest, KeysRunningOutInANestedFormLeaveTheConsoleConsistent) {
  RunContext& ctx = d_.ctx();
  ctx.con.Bind(kF1 + 1, [](RunContext& c) {
    double operand = 0;
    F_ABRECUAD(c, 10, 10, 16, 40, "");
    F_GET(c, 12, 20, operand, "999");
    READ(c);
  });
  ReadAmount("{F2}1");
  EXPECT_EQ(outcome_, Outcome::kKeysRanOut);
  EXPECT_TRUE(ctx.con.forms().empty()) << "no form left on the stack";
  EXPECT_EQ(ActiveField(ctx), nullptr);
  EXPECT_EQ(ctx.con.A_VENTANA.size(), 1u) << "the window is still on screen";
  EndForm(ctx);  // harmless with no form
}

struct SetMenuCase {
  char key;
  int number;
  const char* text;
};

TEST(SetMenuTest, SetsTheVariableAndEndsTheForm) {
  const SetMenuCase cases[] = {{'+', 999, "+"}, {'-', -1, "-"}, {'.', 0, "."}};
  for (const SetMenuCase& c : cases) {
    for (bool numeric : {true, false}) {
      Driver d;
      RunContext& ctx = d.ctx();
      for (Key k : {Key{'+'}, Key{'-'}, Key{'.'}}) ctx.con.Bind(k, F_SETMENU);
      int number = 5;
      std::string text = " ";
      ReadExit exit = ReadExit::kNoField;
      d.keys().Push(c.key);
      d.Run([&](RunContext& rc) {
        if (numeric) {
          F_GET(rc, 23, 17, number, "999");
        } else {
          F_GET(rc, 23, 18, text, "#");
        }
        exit = READ(rc);
      });
      EXPECT_EQ(exit, ReadExit::kEnded) << c.key;
      if (numeric) {
        EXPECT_EQ(number, c.number) << c.key;
      } else {
        EXPECT_EQ(text, c.text) << c.key;
      }
    }
  }
}

TEST(SetMenuTest, OnPageKeysItOnlyWarns) {
  Driver d;
  d.ctx().con.Bind(kPgDn, F_SETMENU);
  d.ctx().con.Bind(kPgUp, F_SETMENU);
  int number = 5;
  EXPECT_EQ(d.Run("{PgDn}{PgUp}",
                  [&](RunContext& ctx) {
                    F_GET(ctx, 23, 17, number, "999");
                    READ(ctx);
                  }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(d.Bells(), 2);
  EXPECT_EQ(number, 5);
}

TEST(SetValidTest, RemembersTheKeyAndEndsTheForm) {
  Driver d;
  d.ctx().con.Bind(kEsc, F_SETVALID);
  std::string text = "   ";
  ReadExit exit = ReadExit::kNoField;
  d.Run("ab{Esc}", [&](RunContext& ctx) {
    F_GET(ctx, 13, 43, text, "!!!");
    exit = READ(ctx);
  });
  EXPECT_EQ(exit, ReadExit::kEnded);
  EXPECT_EQ(d.ctx().g.M_ULTIMA_T, kEsc);
}

TEST(SetKeyTest, RemembersTheKeyEmptiesTheTypeAheadAndTheFormGoesOn) {
  Driver d;
  RunContext& ctx = d.ctx();
  ctx.con.Bind(kF1 + 1, [](RunContext& c) {
    c.con.Keyboard('q');
    F_SETKEY(c);
  });
  std::string text = "   ";
  EXPECT_EQ(d.Run("{F2}",
                  [&](RunContext& c) {
                    F_GET(c, 10, 2, text, "XXX");
                    READ(c);
                  }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(ctx.g.M_ULTIMA_T, kF1 + 1);
  EXPECT_EQ(text, "   ") << "the type-ahead was emptied";
}

TEST(EscapeTest, EndsTheFormAndUnbindsTheScreenKeys) {
  Driver d;
  RunContext& ctx = d.ctx();
  const std::vector<Key> keys = {'+',  '-',  '.', kPgDn, kPgUp,  kHome, kEnd,
                                 kIns, kDel, kUp, kDown, kRight, kLeft};
  for (Key k : keys) ctx.con.Bind(k, [](RunContext&) {});
  ctx.con.Bind('/', [](RunContext&) {});
  ctx.con.Bind(kEsc, F_ESCAPE);
  ctx.g.MPASA = "-";
  double amount = 1;
  ReadExit exit = ReadExit::kNoField;
  d.Run("{Esc}", [&](RunContext& c) {
    F_GET(c, 8, 49, amount, "99,999,999.99");
    exit = READ(c);
  });
  EXPECT_EQ(exit, ReadExit::kEnded);
  EXPECT_EQ(ctx.g.MPASA, "+");
  EXPECT_EQ(ctx.g.MOPCION, "-");
  for (Key k : keys) EXPECT_EQ(ctx.con.Binding(k), nullptr) << KeyName(k);
  EXPECT_EQ(ctx.con.Binding(kEsc), nullptr);
  EXPECT_NE(ctx.con.Binding('/'), nullptr) << "not in the list";
}

}  // namespace
}  // namespace talvera::testing
