// The title screen: the product name in block letters, the product lines,
// the maker's box and the dealer line.
#ifndef TALVERA_SHELL_TITLE_SCREEN_H_
#define TALVERA_SHELL_TITLE_SCREEN_H_

#include <string>
#include <vector>

namespace talvera {

struct RunContext;

// Draws the title screen (TITULSOC) and leaves the normal colour selected.
void TITULSOC(RunContext& ctx);

// The seven rows (code page 850) of a text drawn in the block letters of the
// title screen; characters the font lacks are left out.
std::vector<std::string> BlockLetters(const std::string& text);

// The maker's identification lines shown in the box of rows 18 to 20.
extern const char* const kMakerLines[3];

}  // namespace talvera

#endif  // TALVERA_SHELL_TITLE_SCREEN_H_
