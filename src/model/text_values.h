// Numbers and dates read from texts: staff figures, list amounts and
// percentages, telephones, activity codes and "dd-mm-yy" dates kept in the
// text sections and the company row.
#ifndef TALVERA_MODEL_TEXT_VALUES_H_
#define TALVERA_MODEL_TEXT_VALUES_H_

#include <string_view>

#include "platform/date.h"

namespace talvera {

// The number at the start of a text: leading blanks skipped, an optional
// sign, digits and one decimal point, stopping at anything else.  A blank
// text, or one that starts with something else, is 0.
double NumberInText(std::string_view text);

// As NumberInText, with digits only: reading stops at the first character
// that is not a digit (telephones).
double DigitsInText(std::string_view text);

// A "dd-mm-yy" date (years 20-99 are 1920-1999, 00-19 are 2000-2019); the
// blank date when the text is blank or not a valid date.
Date DateInText(std::string_view text);

}  // namespace talvera

#endif  // TALVERA_MODEL_TEXT_VALUES_H_
