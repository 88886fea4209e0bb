// Input forms: entry fields added one by one, then read as one form.
//
// A screen adds its fields with F_GET (each is shown at once), then either
// reads them with READ or, to show a page without editing it, discards them
// with CLEAR_GETS.  READ runs the fields added since the last form ended:
//
// - Enter and Down go to the next field, Up to the previous one; leaving the
//   last field forward, PgDn or PgUp end the form.  Esc does nothing unless
//   the form was told to end on it (ReadOptions) or a handler is bound to it.
// - A field's pre-condition runs before the cursor enters it; when it is
//   false the field is skipped in the direction the cursor was moving.
// - Leaving a field stores its buffer in the variable and then runs the
//   field's validation; when that is false the cursor stays in the field,
//   which shows what the variable now holds.  Up leaves a field without
//   storing or validating when nothing was changed in it during this visit;
//   after a change it is validated like any other exit, so a rule that
//   recomputes totals always sees the new value.  Up in the first field does
//   nothing.
// - With confirm mode off, typing a field full leaves it forward; with it on,
//   the field is left only with Enter (further characters sound the warning).
// - A refused character sounds the warning (MMEMAVISO), then runs the
//   form's on_refused_key when it has one.
// - A key with a bound handler runs the handler instead of its own meaning.
//   First the field's buffer is stored in its variable (without validation);
//   the handler may read or change the active field's variable, end the form
//   (EndForm), open windows and read nested forms; afterwards the field shows
//   its variable again (a text or date field with the cursor where it was).
#ifndef TALVERA_SHELL_GET_ENGINE_H_
#define TALVERA_SHELL_GET_ENGINE_H_

#include <functional>
#include <string_view>

#include "shell/field_ref.h"
#include "shell/get_field.h"

namespace talvera {

struct RunContext;

// How a form ended.
enum class ReadExit {
  kNoField,    // no field could be entered (none added, or every pre-condition false)
  kLastField,  // the last field was left forward
  kPgDn,
  kPgUp,
  kEsc,    // Esc, in a form told to end on it
  kEnded,  // a key handler or rule ended it (EndForm)
};

struct ReadOptions {
  bool esc_ends_form = false;  // Esc ends the form, the field being edited left unchanged
  // Runs after the warning of a character the field refuses (a prompt says
  // then which answers it takes).
  std::function<void(RunContext&)> on_refused_key = nullptr;
};

// Adds an entry field for `var` at (row, col) with the mask, pre-condition and
// validation rule, and shows it in the unselected-field colour of the current
// scheme.
void F_GET(RunContext& ctx, int row, int col, FieldRef var, std::string_view mask = {},
           Condition when = {}, Condition valid = {});

// Reads the fields added since the last form ended.
ReadExit READ(RunContext& ctx, const ReadOptions& options = {});

// Discards the fields added since the last form ended (they stay on screen).
void CLEAR_GETS(RunContext& ctx);

// The field the cursor is in, in the innermost form being read; null when
// no form is being read.
GetField* ActiveField(RunContext& ctx);

// Ends the innermost form being read as soon as the running handler or rule
// returns; does nothing when no form is being read.
void EndForm(RunContext& ctx);

// Runs the validation rule of the active field on what its variable holds
// (in a key handler, the buffer already stored): true when it accepts, or
// when there is no active field or no rule.  For handlers that end the
// form only once the field being left is valid.
bool ActiveFieldValid(RunContext& ctx);

// Whether the last form that ended changed the value of any of its variables.
bool Updated(const RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_SHELL_GET_ENGINE_H_
