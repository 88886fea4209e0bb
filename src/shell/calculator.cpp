#include "shell/calculator.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/cp850_literal.h"
#include "platform/text_forms.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr std::string_view kAmountMask = "999,999,999.99";
constexpr std::string_view kPesetaMask = "999,999,999,999";
// 17 × "═"
constexpr std::string_view kRule = "═════════════════"_cp850;

// The keypad picture of rows 19 to 23.
constexpr std::string_view kKeypad[] = {
    "[%] [/] [*] [-]", "[7] [8] [9]", "[4] [5] [6] [+]", "[1] [2] [3]", "[  0  ] [.] [=]",
};

// The keys that end an operand in the calculator window.
constexpr Key kOperatorKeys[] = {kEsc, '+', '-', '*', '/', '%'};

bool IsAcceptKey(Key key) { return key == kEnter || key == kPgDn || key == kPgUp; }

bool InRange(double value) { return value <= kToolMaximum && value >= kToolMinimum; }

// `a op b` on the two values written with 2 decimals; "/" by 0 gives 0.
double Evaluate(double a, Key op, double b) {
  a = Round(a, 2);
  b = Round(b, 2);
  switch (op) {
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return b == 0 ? 0 : a / b;
    default:
      return a + b;
  }
}

// The field the handler was called from, when it is numeric.
GetField* NumericField(RunContext& ctx) {
  GetField* field = ActiveField(ctx);
  return field != nullptr && field->var().numeric() ? field : nullptr;
}

// Closes the tool's window and gives the keys it took over back to the
// field it was opened from.
void CloseTool(RunContext& ctx, const SavedBindings& keys) {
  F_CIERCUAD(ctx);
  RestoreConfirm(ctx);
  keys.Restore(ctx.con);
}

// Reads one number at (row, col) in a form of its own; returns the key that
// ended it.
Key ReadNumber(RunContext& ctx, int row, int col, double& value, std::string_view mask) {
  F_GET(ctx, row, col, value, mask);
  READ(ctx);
  return ctx.con.last_key();
}

// One use of the calculator.
class Calculator {
 public:
  Calculator(RunContext& ctx, FieldRef target)
      : ctx_(ctx),
        target_(std::move(target)),
        keys_(ctx.con, kOperatorKeys),
        MOPERANDO(target_.number()) {}

  void Run() {
    Open();
    for (;;) {
      const Key last = ReadOperand();
      if (last == kEsc) break;
      if (Step(last)) {
        target_.set_number(MTOTAL_CAL);
        break;
      }
    }
    Close();
  }

 private:
  void Open() {
    ctx_.con.Unbind('+');
    F_ABRECUAD(ctx_, 13, 0, 24, 18, "");
    ctx_.con.SetColour(Scheme::kTitle);
    ctx_.con.Say(14, 3, " CALCULADORA ");
    ctx_.con.Clear(22, 1, 22, 17);
    ctx_.con.Say(18, 1, kRule);
    for (int i = 0; i < 5; ++i) ctx_.con.Say(19 + i, 2, kKeypad[i]);
    ctx_.con.SetColour(Scheme::kNormal);
    ctx_.con.set_confirm(true);
    for (Key key : kOperatorKeys) ctx_.con.Bind(key, F_SETVALID);
  }

  void Close() { CloseTool(ctx_, keys_); }

  // Shows the total and the operator, reads the operand and blanks the error
  // mark; returns the key that ended the operand.
  Key ReadOperand() {
    ctx_.con.Say(16, 2, Transform(MTOTAL_CAL, kAmountMask));
    ctx_.con.Say(16, 16, std::string(1, static_cast<char>(MOPERADOR)));
    const Key last = ReadNumber(ctx_, 17, 2, MOPERANDO, kAmountMask);
    ctx_.con.Say(16, 17, " ");
    return last;
  }

  // Applies the key that ended the operand; true when the total goes into
  // the field.
  bool Step(Key last) {
    if (!IsAcceptKey(last) && !IsOperator(last)) return false;  // Down: ask again
    if (MOPERADOR == '/' && Round(MOPERANDO, 2) == 0) return Error();
    if (last == '%') return Percent();
    if (MOPERADOR == '%') {
      if (last == '+' || last == '-') return AddPercent(last);
      MTOTAL_CAL = 0;
      MOPERADOR = '+';
    }
    MTOTAL_CAL = Round(Evaluate(MTOTAL_CAL, MOPERADOR, MOPERANDO), 2);
    MOPERANDO = 0;
    MOPERADOR = last;
    if (!InRange(MTOTAL_CAL)) return Error();
    return IsAcceptKey(last);
  }

  static bool IsOperator(Key key) {
    return key == '+' || key == '-' || key == '*' || key == '/' || key == '%';
  }

  // "%": the operand becomes the percentage (total op operand) / 100; the
  // total is kept only for "*" (200 "*" 15 "%" gives 30 over 200).
  bool Percent() {
    if (MOPERADOR == '%') {
      MTOTAL_CAL = 0;
      MOPERADOR = '+';
    }
    MOPERANDO = Round(Evaluate(MTOTAL_CAL, MOPERADOR, MOPERANDO) / 100, 2);
    if (MOPERADOR != '*') MTOTAL_CAL = 0;
    MOPERADOR = '%';
    return false;
  }

  // "+" or "-" after "%": adds the percentage to the total or takes it off
  // (200 "*" 15 "%" "+" gives 230) and starts a new sum with the result.
  bool AddPercent(Key op) {
    MOPERANDO = Round(Evaluate(MTOTAL_CAL, op, MOPERANDO), 2);
    MTOTAL_CAL = 0;
    MOPERADOR = '+';
    return false;
  }

  // Division by 0 or a total out of range: "E" and a fresh start.
  bool Error() {
    MTOTAL_CAL = 0;
    MOPERANDO = 0;
    MOPERADOR = '+';
    SoundWarning(ctx_);
    ctx_.con.Say(16, 17, "E");
    return false;
  }

  RunContext& ctx_;
  FieldRef target_;           // MCAMPOGET: the field the calculator was opened from
  const SavedBindings keys_;  // the operator keys as the field had them
  double MOPERANDO;
  Key MOPERADOR = '+';
  double MTOTAL_CAL = 0;
};

// One use of the converter.
class Converter {
 public:
  Converter(RunContext& ctx, FieldRef target)
      : ctx_(ctx),
        target_(std::move(target)),
        keys_(ctx.con, {kEsc, '+', '/'}),
        MOPERANDO(target_.number()) {}

  void Run() {
    Open();
    for (;;) {
      const Key last = ReadNumber(ctx_, 20, 2, MOPERANDO, kPesetaMask);
      ctx_.con.Say(20, 17, " ");
      if (last == kEsc) break;
      if (Convert() && IsAcceptKey(last)) {
        target_.set_number(MTOTAL_CAL);
        break;
      }
    }
    CloseTool(ctx_, keys_);
  }

 private:
  void Open() {
    ctx_.con.Unbind('/');
    ctx_.con.Unbind('+');
    F_ABRECUAD(ctx_, 15, 0, 24, 18, "");
    ctx_.con.SetColour(Scheme::kTitle);
    ctx_.con.Say(16, 4, " CONVERSOR ");
    ctx_.con.Say(18, 3, "Ptas -> Euros");
    ctx_.con.Clear(22, 1, 22, 17);
    ctx_.con.SetColour(Scheme::kNormal);
    ctx_.con.set_confirm(true);
    ctx_.con.Bind(kEsc, F_SETVALID);
  }

  // Converts the amount and resets it; false when the result is out of
  // range ("E" shown).
  bool Convert() {
    MTOTAL_CAL = Round(MOPERANDO / kPesetasPerEuro, 2);
    MOPERANDO = 0;
    if (InRange(MTOTAL_CAL)) return true;
    MTOTAL_CAL = 0;
    SoundWarning(ctx_);
    ctx_.con.Say(20, 17, "E");
    return false;
  }

  RunContext& ctx_;
  FieldRef target_;
  const SavedBindings keys_;  // Esc, "+" and "/" as the field had them
  double MOPERANDO;           // the peseta amount
  double MTOTAL_CAL = 0;      // the euro result
};

}  // namespace

void F_CALCULA(RunContext& ctx) {
  if (GetField* field = NumericField(ctx)) Calculator(ctx, field->var()).Run();
}

void F_CALCEUR(RunContext& ctx) {
  if (GetField* field = NumericField(ctx)) Converter(ctx, field->var()).Run();
}

void BindAmountKeys(RunContext& ctx) {
  ctx.con.Bind('+',
               [](RunContext& c) { c.hooks.calculator ? c.hooks.calculator(c) : F_CALCULA(c); });
  ctx.con.Bind('/', [](RunContext& c) { c.hooks.converter ? c.hooks.converter(c) : F_CALCEUR(c); });
}

void UnbindAmountKeys(RunContext& ctx) {
  ctx.con.Unbind('+');
  ctx.con.Unbind('/');
}

}  // namespace talvera
