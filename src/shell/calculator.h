// The pocket calculator and the peseta-euro converter of amount pages.
//
// Both are key handlers: the entry protocol binds "+" to the calculator and
// "/" to the converter while an amount page is edited (BindAmountKeys; a
// test may put other routines in the run context's hooks).  Each opens a
// window in the lower left corner, reads numbers in nested forms and, when the user
// ends with Enter, PgDn or PgUp, writes its result into the field the cursor
// was in; Esc closes the window and leaves the field as it was.  On closing
// they give back the keys they took over (Esc, "+", "/" and the operators)
// bound as they found them, so an amount page has Esc on F_ESCAPE and "+"
// and "/" on the tools again, and restore confirm mode from the setting
// MMEMCONFIR.
#ifndef TALVERA_SHELL_CALCULATOR_H_
#define TALVERA_SHELL_CALCULATOR_H_

namespace talvera {

struct RunContext;

// Fixed legal rate of the peseta: pesetas per euro.
inline constexpr double kPesetasPerEuro = 166.386;

// Results the field can take: at most 99,999,999.99 and at least
// -9,999,999.99 (what the amount masks can show).
inline constexpr double kToolMaximum = 99999999.99;
inline constexpr double kToolMinimum = -9999999.99;

// "+" on amount pages: the calculator.  It works left to right without
// precedence; "%" turns the operand into a percentage; a division by 0 or a
// total out of range shows "E" and starts again from 0.  Does nothing when
// no field is active or the active field is not numeric.
void F_CALCULA(RunContext& ctx);

// "/" on amount pages: converts a peseta amount to euros, rounded to cents.
// Does nothing when no field is active or the active field is not numeric.
void F_CALCEUR(RunContext& ctx);

// Binds "+" to the calculator and "/" to the converter (or to the routines
// of ctx.hooks, when set), as amount fields have them while they are edited.
void BindAmountKeys(RunContext& ctx);

// Removes the handlers of "+" and "/".
void UnbindAmountKeys(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_SHELL_CALCULATOR_H_
