// One-character prompts on the message line and the small rules that entry
// fields use as pre-conditions and validations.
//
// A prompt switches confirm mode off while it runs (one typed character
// answers it) and restores it from the setting MMEMCONFIR afterwards.
#ifndef TALVERA_SHELL_PROMPTS_H_
#define TALVERA_SHELL_PROMPTS_H_

#include <string>
#include <string_view>

#include "shell/get_field.h"

namespace talvera {

struct RunContext;

// "¿VALE?  [ ] [+] Rev./[-] No", the question of the small data windows
// (the answer goes at the prompt's column + 9).
inline constexpr std::string_view kValePrompt = "\xA8VALE?  [ ] [+] Rev./[-] No";

// Validation of a choice: `choices` is read in pieces of the answer's length
// from its start; true when one piece equals `answer`, otherwise the
// warning sounds and the result is false ("4" against "123-" is refused,
// "L " against "L - + " accepted).  An empty answer is refused.
bool F_MENU(RunContext& ctx, std::string_view answer, std::string_view choices);

// The answers a one-character prompt takes, in words for the message line:
// " +-" gives "Admite: Intro, + o -", "123456789-" gives "Admite: 1 a 9 o -"
// (a blank answer is Enter, "Intro" on a Spanish keyboard).
std::string AcceptedAnswers(std::string_view choices);

// Reads a prompt's one-character answer at row 23, column `answer_col`
// into `answer` (mask "#" or "!"), accepted only by F_MENU against
// `choices`.  A refused answer or key also writes AcceptedAnswers after the
// prompt (two columns after its last character; the words alone, "+ o -",
// when that does not fit before column 78; else ending at column 78, never
// left of the answer), once, until the answer is taken, when the line is
// put back as it was: the prompt itself never changes.
void ReadAnswer(RunContext& ctx, std::string& answer, std::string_view mask, int answer_col,
                std::string_view choices);

// A one-character question on the message line: clears it, writes `prompt`
// from column 4, and takes MOPCION (from " ") at row 23, column
// `answer_col` (mask "#"), accepted only by F_MENU against `choices`; a
// refused key shows the accepted answers after the prompt.  Returns the
// answer, which stays in MOPCION.
std::string AskOneChar(RunContext& ctx, std::string_view prompt, int answer_col,
                       std::string_view choices);

// The option prompt "¿ OPCION ?   [ ]  [-] Salir" followed by `suffix` (the
// menus pass MMENSAJE) on row 23: takes MOPCION at row 23, column 18 (mask
// "#"), accepted only by F_MENU against `choices`.  Returns the answer ("-"
// to leave the menu), which stays in MOPCION.
std::string F_OPCION(RunContext& ctx, std::string_view choices, std::string_view suffix);

// The review prompt "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"
// followed by `suffix` (MMENSAJE), with the answer at row 23, column 19;
// every caller passes " +-".  Returns the answer, which stays in MOPCION:
// " " accepts, "+" reviews (edit), "-" discards.
std::string F_CORRECTO(RunContext& ctx, std::string_view choices, std::string_view suffix);

// Pre-condition that always lets the field be entered; clears the message
// line and writes: mode 1 `text`, mode 3 "Dato obligatorio" + `text` (from
// column 4); mode 0 (and any other) nothing.
bool F_WHEN(RunContext& ctx, int mode, std::string_view text);

// F_WHEN as a field pre-condition: F_GET(..., WhenHelp(1, "Municipio")).
Condition WhenHelp(int mode, std::string text);

// Validation that always accepts.
bool F_NADA(RunContext& ctx, std::string_view text = {});

}  // namespace talvera

#endif  // TALVERA_SHELL_PROMPTS_H_
