// The list editor: one engine for every open-ended list of a declaration
// (activities, persons, participations, shareholders, tax-haven operations,
// members of a transparent entity, related-party operations), each a text
// section of SOCCARAC with one row per entry (two for "I4").
#ifndef TALVERA_SHELL_LIST_EDITOR_H_
#define TALVERA_SHELL_LIST_EDITOR_H_

#include <string_view>

namespace talvera {

struct RunContext;

// F_ENTRA: edits the list `code` ("I2", "I4", "P1" ... "VI") of the open
// company on the page drawn from the text block `text_key` ("NO" continues
// with the next block).  Saves when something was edited, or always when
// `always_save`.  False when the user escaped or discarded.
// REQUIRES: the caller made deleted rows visible (they are reused).
bool F_ENTRA(RunContext& ctx, std::string_view code, std::string_view text_key,
             bool always_save = false);

}  // namespace talvera

#endif  // TALVERA_SHELL_LIST_EDITOR_H_
