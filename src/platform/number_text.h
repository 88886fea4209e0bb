// Numbers as text: the one rounding rule of the program and the plain
// right-aligned form of a number.  Screens, output files and the table
// engine all round through here, so a value is stored, shown and printed
// alike.
#ifndef TALVERA_PLATFORM_NUMBER_TEXT_H_
#define TALVERA_PLATFORM_NUMBER_TEXT_H_

#include <string>

namespace talvera {

// ROUND(x, d): x scaled by 10^d, 0.5 added (subtracted when negative), the
// result multiplied by 1 + 2^-52, truncated toward zero and scaled back.
// Never returns a negative zero.
double Round(double x, int decimals);

// STR(x, w, d): x rounded to d decimals, right-aligned in w characters;
// w asterisks when it does not fit.
std::string Str(double x, int width, int decimals = 0);

// The digits of |x| with exactly `decimals` decimals ("1234.50"), no sign.
// REQUIRES: x already rounded to `decimals`.
std::string FixedDigits(double x, int decimals);

// A number read from a file (a table's field, the settings file) as an
// int, truncated toward zero: false, with `*out` untouched, when it is not
// finite or lies outside what an int holds ("9e9" in a numeric field).
// Every stored number the program needs as an int goes through here.
bool StoredInt(double value, int* out);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_NUMBER_TEXT_H_
