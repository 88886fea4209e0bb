// Text forms of values: how numbers, masked values and dates become text on
// screen, in entry fields and in every printed page or output file.
//
// These rules fix the bytes of every output file, so they are exact:
// rounding is half away from zero with a correction of one unit in the last
// place, masks follow the classic picture rules, dates read two-digit years
// in the window 1920-2019.
#ifndef TALVERA_PLATFORM_TEXT_FORMS_H_
#define TALVERA_PLATFORM_TEXT_FORMS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/number_text.h"

namespace talvera {

// A number shown without a mask takes 10 integer positions (sign included),
// the point and 2 decimals, as computed results are displayed.
inline constexpr int kDefaultNumberWidth = 13;
inline constexpr int kDefaultNumberDecimals = 2;
// First year of the window two-digit years are read in: "20" to "99" are
// 1920-1999, "00" to "19" are 2000-2019.
inline constexpr int kCenturyWindowStart = 1920;

// Round(x, d) and Str(x, w, d) come from platform/number_text.h.

// A number shown without a mask: Str(x, 13, 2), right-aligned with two
// decimals as computed results are displayed (13 asterisks when the integer
// part needs more than 10 positions).
std::string StrDefault(double x);

// A number through a numeric mask ("99,999,999.99", "999", "#"...): digit
// positions "9" and "#", thousands separator "," shown only with a digit on
// its left, decimal point "."; a negative value takes "-" left of its first
// digit; a value that does not fit shows asterisks in the digit and separator
// positions with the point kept (a negative value whose sign finds no
// position left of its first digit does not fit either).  Other picture
// characters are literals.  An empty picture gives StrDefault(x).
std::string Transform(double x, std::string_view mask);

// A text through a text mask: "!" upper-cases its character, "X" any
// character, "9" a digit, "#" a digit, space or sign; the function "@!"
// upper-cases the whole value.  The result has the mask's length (the
// value's own length for "@!"): the value is cut or padded with spaces, and
// every other picture character is a literal that takes its position.
// Template positions show the stored character as it is; the picture only
// restricts what is typed.  Functions and picture may be combined ("@! XX").
std::string TransformText(std::string_view text, std::string_view mask);

// True when the mask carries the function "@!" (upper-case every character).
bool PictureUpperCasesAll(std::string_view mask);
// The picture part of a mask: the mask without its "@" functions.
std::string_view PictureTemplate(std::string_view mask);
// True for "!", "X", "9" and "#"; false for literal picture characters.
bool PictureIsTemplate(char pic);

// True when `ch` may be typed at a position whose mask character is `pic`:
// "!" and "X" any printable character, "9" a digit, "#" a digit, space, "+"
// or "-"; never at a literal position.
bool PictureAccepts(char pic, uint8_t ch);
// The character stored when `ch` is typed at a `pic` position ("!" upper-cases).
uint8_t PictureApply(char pic, uint8_t ch);

// "dd-mm-yy", or "dd-mm-yyyy" with the century; "  -  -  " for a blank date.
std::string Dtoc(Date d, bool century = false);
// Reads "dd-mm-yy" (window 1920-2019) or "dd-mm-yyyy"; blank for an empty or
// impossible date.  Day, month and year are the three groups of digits, with
// any other characters between them; a year of three or four digits is taken
// as written.
Date Ctod(std::string_view text);
// Logical values print as "T" or "F".
inline std::string LogicalText(bool b) { return b ? "T" : "F"; }

}  // namespace talvera

#endif  // TALVERA_PLATFORM_TEXT_FORMS_H_
