#include "shell/colours.h"

#include <array>
#include <string>

namespace talvera {
namespace {

// One "fg/bg" pair; an empty or unreadable side keeps `base`.
Attr ParsePair(std::string_view pair, Attr base) {
  const size_t slash = pair.find('/');
  int fg = AttrFg(base);
  int bg = AttrBg(base);
  int value = 0;
  if (ParseColour(pair.substr(0, slash), &value)) fg = value;
  if (slash != std::string_view::npos && ParseColour(pair.substr(slash + 1), &value)) bg = value;
  return MakeAttr(fg, bg);
}

}  // namespace

bool ParseColour(std::string_view text, int* colour) {
  std::string letters;
  int bright = 0;
  for (char c : text) {
    if (c == '+' || c == '*') {
      bright = 8;
    } else if (c != ' ') {
      letters.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    }
  }
  static constexpr std::array<std::string_view, 8> kNames = {"N", "B",  "G",  "BG",
                                                             "R", "RB", "GR", "W"};
  for (size_t i = 0; i < kNames.size(); ++i) {
    // Both orders of the two-letter names are accepted (GB = BG, BR = RB, RG = GR).
    const std::string_view name = kNames[i];
    const bool same = letters == name;
    const bool swapped =
        name.size() == 2 && letters.size() == 2 && letters[0] == name[1] && letters[1] == name[0];
    if (same || swapped) {
      *colour = static_cast<int>(i) + bright;
      return true;
    }
  }
  return false;
}

ColourSpec ParseColourSpec(std::string_view text, const ColourSpec& base) {
  ColourSpec spec = base;
  std::array<Attr*, 5> slots = {&spec.normal, &spec.enhanced, &spec.border, &spec.background,
                                &spec.unselected};
  size_t start = 0;
  for (Attr* slot : slots) {
    if (start > text.size()) break;
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    *slot = ParsePair(text.substr(start, comma - start), *slot);
    start = comma + 1;
  }
  return spec;
}

const ColourSpec& SchemeColours(Scheme scheme, bool monochrome) {
  static const ColourSpec kMono = ParseColourSpec(kMonochromeColours);
  static const ColourSpec kNormal = ParseColourSpec(kNormalColours, kMono);
  static const ColourSpec kTitle = ParseColourSpec(kTitleColours, kMono);
  static const ColourSpec kMaker = ParseColourSpec(kMakerColours, kMono);
  if (monochrome) return kMono;
  switch (scheme) {
    case Scheme::kTitle:
      return kTitle;
    case Scheme::kMaker:
      return kMaker;
    case Scheme::kNormal:
      break;
  }
  return kNormal;
}

}  // namespace talvera
