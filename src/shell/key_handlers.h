// Key handlers shared by the screens: routines bound to keys while a form is
// read (Console::Bind).  Each one looks at the key that called it through the
// console's last key.
#ifndef TALVERA_SHELL_KEY_HANDLERS_H_
#define TALVERA_SHELL_KEY_HANDLERS_H_

namespace talvera {

struct RunContext;

// Bound to "+", "-" and "." while a number or option is asked on row 23:
// sets the variable being entered and ends the form: "+" gives 999 (numeric
// variable) or "+" (text), "-" gives -1 or "-", "." gives 0 or ".".  Bound to
// PgDn or PgUp it only sounds the warning.
void F_SETMENU(RunContext& ctx);

// Bound to Esc in search and calculator windows: remembers the key in
// M_ULTIMA_T and ends the form.
void F_SETVALID(RunContext& ctx);

// Remembers the key in M_ULTIMA_T and empties the keyboard buffer (type-ahead
// included) without ending the form.
void F_SETKEY(RunContext& ctx);

// Bound to Esc on every entry screen: sets MPASA to "+", ends the form,
// removes the handlers of "+", "-", ".", PgDn, PgUp, Home, End, Ins, Del, Up,
// Down, Right, Left and Esc, and sets MOPCION to "-" (the screen then leaves
// without saving).
void F_ESCAPE(RunContext& ctx);

// Binds "+" to the run's calculator and "/" to its converter (ctx.hooks; an
// empty hook does nothing), as amount fields have them while they are edited.
void BindAmountKeys(RunContext& ctx);

// Removes the handlers of "+" and "/".
void UnbindAmountKeys(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_SHELL_KEY_HANDLERS_H_
