// Windows, frames and the message line of the 80 x 25 screen.
//
// The main frame: a shaded title band on rows 2-4 with the screen title
// centred on row 3, the body on rows 5-21, and the message band on rows
// 22-24 whose row 23 (columns 1-78) carries messages and prompts from
// column 4.  Pop-up windows are stacked: opening saves what they cover,
// closing puts it back.
#ifndef TALVERA_SHELL_WINDOWS_H_
#define TALVERA_SHELL_WINDOWS_H_

#include <string_view>

#include "platform/keys.h"

namespace talvera {

struct RunContext;

// The message and prompt line, and the column prompts start at.
constexpr int kMessageRow = 23;
constexpr int kMessageCol = 4;

// "░", the shading of title bands and of the title screen.
constexpr char kShade = '\xB0';

// Writes `text` on `row` in the title colour, centred between the columns
// `left` and `right`: it starts at the integer part of
// (left + right - length) / 2.  Returns true.
bool F_CENTRA(RunContext& ctx, int row, int left, int right, std::string_view text);

// Opens a window over the rectangle: saves its content on the window stack,
// clears it and, in the title colour, draws a shaded band on rows top to
// top+2, a framed band on rows bottom-2 to bottom and the outer frame, then
// centres `title` on row top+1.  The window's message line is row bottom-1.
// Leaves the normal colour selected.  Returns true.
bool F_ABRECUAD(RunContext& ctx, int top, int left, int bottom, int right, std::string_view title);

// Closes the newest window, restoring what it covered; does nothing when no
// window is open.  Returns true.
bool F_CIERCUAD(RunContext& ctx);

// Draws the frames of rows 22-24 and 2-24 with MMARCO in the current colour.
void DrawMainFrames(RunContext& ctx);

// Draws, in the title colour, the shaded title band (rows 2-4) and the two
// main frames; leaves the normal colour selected.
void DrawMenuFrames(RunContext& ctx);

// Builds the menu background on a cleared screen (DrawMenuFrames) and saves
// the whole screen as MPANTAMENU.
void DrawMenuBackground(RunContext& ctx);

// Puts MPANTAMENU back on the screen.
void RestoreMenuBackground(RunContext& ctx);

// Writes the open company on row 1: "Empresa    : " at column 4, MNUMERO
// with mask "999" at column 17 and MNOMBRE at column 21.
void ShowCompanyLine(RunContext& ctx);

// Clears the message line (row 23, columns 1-78) in the normal colour.
void ClearMessageLine(RunContext& ctx);

// Writes `text` on the message line from column 4 (without clearing it).
void ShowMessage(RunContext& ctx, std::string_view text);

// Waits for one key and returns it.
Key WaitAnyKey(RunContext& ctx);

// Clears the message line, writes `text` from column 4 and waits for a key.
Key MessageAndWait(RunContext& ctx, std::string_view text);

}  // namespace talvera

#endif  // TALVERA_SHELL_WINDOWS_H_
