// The NIF check: completes and verifies the control letter of a personal
// tax number.
//
// A NIF is held as 10 characters: the number right-aligned in 9 and the
// control letter.  Texts that do not start with a number (company tax
// numbers such as "B12345678", foreigners' numbers, a blank field) are not
// checked.
#ifndef TALVERA_SHELL_NIF_H_
#define TALVERA_SHELL_NIF_H_

#include <string>

#include "model/tax_ids.h"  // NifLetter, the rule of the control letter
#include "shell/get_field.h"

namespace talvera {

struct RunContext;

// Validation rule of NIF fields.  When `var` starts with a number other than
// 0 (leading blanks skipped), rewrites it as that number right-aligned in 9
// characters followed by its control letter, and accepts only when the last
// non-blank character typed was that letter; so a missing or wrong letter is
// refused once, shown completed, and accepted by a second Enter.  Other texts
// are accepted unchanged.  A number of more than 9 digits is refused and the
// text left as typed (it cannot be written in 9 positions).  Refuses silently.
bool F_NIF(RunContext& ctx, std::string& var);

// F_NIF as a field's validation rule: F_GET(..., "!!!!!!!!!!", {}, NifRule(nif)).
// REQUIRES: `var` outlives the form.
Condition NifRule(std::string& var);

}  // namespace talvera

#endif  // TALVERA_SHELL_NIF_H_
