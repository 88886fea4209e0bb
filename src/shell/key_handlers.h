// Key handlers shared by the screens: routines bound to keys while a form is
// read (Console::Bind).  Each one looks at the key that called it through the
// console's last key.
#ifndef TALVERA_SHELL_KEY_HANDLERS_H_
#define TALVERA_SHELL_KEY_HANDLERS_H_

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "shell/console.h"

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

// The handlers bound to some keys when it is made (none for an unbound
// key), for a window that takes the keys over and gives them back as it
// found them:
//
//   SavedBindings saved(ctx.con, {kEsc});
//   ctx.con.Bind(kEsc, F_SETVALID);
//   ...
//   saved.Restore(ctx.con);
class SavedBindings {
 public:
  SavedBindings(const Console& con, std::span<const Key> keys);
  SavedBindings(const Console& con, std::initializer_list<Key> keys)
      : SavedBindings(con, std::span<const Key>(keys.begin(), keys.size())) {}
  // Binds each key again to the handler it had (unbinds it when it had none).
  void Restore(Console& con) const;

 private:
  std::vector<std::pair<Key, KeyHandler>> saved_;
};

}  // namespace talvera

#endif  // TALVERA_SHELL_KEY_HANDLERS_H_
