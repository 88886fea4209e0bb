// Colour schemes of the screens and their PC text attributes.
//
// A scheme is written the classic way, as foreground/background pairs for
// normal text, the field being edited, the border, the background and the
// other (unselected) fields: "N/W,GR+/B+,,,W/B".  Letters: N black, B blue,
// G green, BG cyan, R red, RB magenta, GR yellow/brown, W white; "+" (or "*")
// adds 8 (the bright variant).  The program uses three schemes in colour and
// one monochrome scheme for every purpose when colour is off.
#ifndef TALVERA_SHELL_COLOURS_H_
#define TALVERA_SHELL_COLOURS_H_

#include <string_view>

#include "platform/screen.h"

namespace talvera {

// The five attributes of one scheme.
struct ColourSpec {
  Attr normal = MakeAttr(7, 0);
  Attr enhanced = MakeAttr(0, 7);  // the field being edited
  Attr border = MakeAttr(7, 0);
  Attr background = MakeAttr(7, 0);
  Attr unselected = MakeAttr(0, 7);  // fields not being edited
  bool operator==(const ColourSpec&) const = default;
};

// The schemes the screens switch between.
enum class Scheme { kNormal, kTitle, kMaker };

// "N/W,GR+/B+,,,W/B" and the others, as the screens name them.
inline constexpr std::string_view kNormalColours = "N/W,GR+/B+,,,W/B";
inline constexpr std::string_view kTitleColours = "B/W,GR+/B+,,,W/B";
inline constexpr std::string_view kMakerColours = "R/W,GR+/B+,,,W/R";
// The console's default monochrome scheme: white on black, fields inverse.
inline constexpr std::string_view kMonochromeColours = "W/N,N/W,N/N,N/N,N/W";

// Reads one colour ("GR+") into a 0-15 colour number; false when unknown.
bool ParseColour(std::string_view text, int* colour);

// Reads a scheme string.  Empty or unreadable pairs keep the value they have
// in `base`, so "N/W,GR+/B+,,,W/B" leaves the border and background alone.
ColourSpec ParseColourSpec(std::string_view text, const ColourSpec& base = ColourSpec());

// The attributes of a scheme in colour, or of the monochrome scheme.
const ColourSpec& SchemeColours(Scheme scheme, bool monochrome);

}  // namespace talvera

#endif  // TALVERA_SHELL_COLOURS_H_
