/*
 * Turns numbers, texts and dates into the text shown on screen and written to files, and reads
 * dates back. Every mask first goes through Split, which separates the "@" functions from the
 * picture. Transform lays a rounded number into the picture with LayNumber and falls back to
 * asterisks when it does not fit; TransformText copies or upper-cases the value one position at a
 * time. PictureAccepts and PictureApply check and store single typed characters for entry fields,
 * and Dtoc and Ctod convert dates to and from dd-mm-yy text.
 */
#include "platform/text_forms.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace talvera {
namespace {

bool IsDigitPosition(char m) { return m == '9' || m == '#'; }
bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

// A mask split into its function part ("@!") and its picture ("XXXX").
struct SplitMask {
  std::string_view functions;  // letters after "@", empty when none
  std::string_view picture;
};

// A mask without a leading "@" is all picture. With one, the functions run up to the first space
// and the picture follows it, so "@! XX" gives functions "!" and picture "XX", and "@!" alone
// gives an empty picture.
SplitMask Split(std::string_view mask) {
  if (mask.empty() || mask[0] != '@') return {{}, mask};
  const size_t space = mask.find(' ');
  if (space == std::string_view::npos) return {mask.substr(1), {}};
  return {mask.substr(1, space - 1), mask.substr(space + 1)};
}

// Fills `out` (the picture's length) with the value laid into the numeric
// picture; false when the value does not fit.
bool LayNumber(double x, std::string_view pic, std::string* out) {
  const size_t point = pic.find('.');
  const size_t int_end = point == std::string_view::npos ? pic.size() : point;
  int decimals = 0;
  for (size_t i = int_end; i < pic.size(); ++i) decimals += IsDigitPosition(pic[i]) ? 1 : 0;

  // The value is rounded to as many decimals as the picture has digit positions after its point,
  // so "999.99" rounds to 2.
  const double r = Round(x, decimals);
  if (!std::isfinite(r)) return false;
  const bool negative = r < 0;
  const std::string digits = FixedDigits(r, decimals);
  const size_t digits_point = digits.find('.');
  std::string int_digits = digits.substr(0, digits_point);
  const std::string frac_digits =
      digits_point == std::string::npos ? "" : digits.substr(digits_point + 1);

  std::string& s = *out;
  s.assign(pic);
  // Integer digits from the right; a lone "0" needs no position of its own.
  std::vector<bool> has_digit(pic.size(), false);
  size_t first_digit = int_end;  // position of the leftmost digit placed
  size_t k = int_digits.size();
  // The integer digits are filled from the right into digit positions only, skipping literals and
  // separators: "1234" in "9,999" takes positions 4, 3, 2 and 0. Unused positions become spaces.
  for (size_t i = int_end; i-- > 0;) {
    if (!IsDigitPosition(pic[i])) continue;
    if (k > 0) {
      s[i] = int_digits[--k];
      has_digit[i] = true;
      first_digit = i;
    } else {
      s[i] = ' ';
    }
  }
  // Integer digits left over mean the value does not fit. The one exception is integer digits that
  // are just "0", which may go unplaced, so a picture with no integer positions such as ".99"
  // still fits.
  if (k > 0 && !(int_digits == "0" && k == 1)) return false;
  // Decimal digits from the left of the decimal part.
  size_t f = 0;
  // When the picture has no point, int_end is its size and this loop does nothing. Missing decimal
  // digits are padded with '0'.
  for (size_t i = int_end + 1; i < pic.size(); ++i) {
    if (IsDigitPosition(pic[i])) {
      s[i] = f < frac_digits.size() ? frac_digits[f++] : '0';
      has_digit[i] = true;
    }
  }
  // Separators show only with a digit somewhere on their left.
  bool digit_seen = false;
  for (size_t i = 0; i < pic.size(); ++i) {
    // A separator becomes a space until a digit has been placed to its left, so 12 in "9,999"
    // leaves position 1 blank.
    if (pic[i] == ',') s[i] = digit_seen ? ',' : ' ';
    digit_seen = digit_seen || has_digit[i];
  }
  if (!negative) return true;
  // The sign takes the nearest digit or separator position left of the first digit.
  for (size_t i = first_digit; i-- > 0;) {
    if (IsDigitPosition(pic[i]) || pic[i] == ',') {
      s[i] = '-';
      return true;
    }
  }
  return false;
}

}  // namespace

std::string StrDefault(double x) { return Str(x, kDefaultNumberWidth, kDefaultNumberDecimals); }

std::string Transform(double x, std::string_view mask) {
  const std::string_view pic = Split(mask).picture;
  if (pic.empty()) return StrDefault(x);
  std::string out;
  if (LayNumber(x, pic, &out)) return out;
  // On overflow, literals and the point keep their places, so "999.99" shows "***.**".
  out.assign(pic);
  for (size_t i = 0; i < pic.size(); ++i) {
    if (IsDigitPosition(pic[i]) || pic[i] == ',')
      out[i] = '*';
    else
      out[i] = pic[i];
  }
  return out;
}

std::string TransformText(std::string_view text, std::string_view mask) {
  const SplitMask split = Split(mask);
  std::string value(text);
  // The "@!" function upper-cases the whole value before the picture is applied, and it is also
  // the result when there is no picture.
  if (split.functions.find('!') != std::string_view::npos) value = Cp850Upper(value);
  if (split.picture.empty()) return value;
  std::string out(split.picture.size(), ' ');
  for (size_t i = 0; i < out.size(); ++i) {
    const char pic = split.picture[i];
    // Positions beyond the end of the value read as spaces, which pads short values to the
    // picture's length.
    const uint8_t ch = i < value.size() ? static_cast<uint8_t>(value[i]) : ' ';
    if (pic == '!')
      out[i] = static_cast<char>(Cp850Upper(ch));
    else if (pic == 'X' || IsDigitPosition(pic))
      out[i] = static_cast<char>(ch);
    else
      out[i] = pic;
  }
  return out;
}

bool PictureUpperCasesAll(std::string_view mask) {
  return Split(mask).functions.find('!') != std::string_view::npos;
}

std::string_view PictureTemplate(std::string_view mask) { return Split(mask).picture; }

bool PictureIsTemplate(char pic) { return pic == '!' || pic == 'X' || IsDigitPosition(pic); }

bool PictureAccepts(char pic, uint8_t ch) {
  // Control characters and DEL are refused whatever the picture says.
  if (ch < 32 || ch == 127) return false;
  switch (pic) {
    case '!':
    case 'X':
      return true;
    case '9':
      return IsDigit(ch);
    case '#':
      return IsDigit(ch) || ch == ' ' || ch == '+' || ch == '-';
    default:
      return false;  // literal positions are not typed into
  }
}

uint8_t PictureApply(char pic, uint8_t ch) { return pic == '!' ? Cp850Upper(ch) : ch; }

std::string Dtoc(Date d, bool century) {
  if (d.blank()) return century ? "  -  -    " : "  -  -  ";
  int y, m, day;
  d.ToYmd(&y, &m, &day);
  char buf[16];
  char* p = buf;
  auto put2 = [&p](int n) {
    *p++ = static_cast<char>('0' + n / 10 % 10);
    *p++ = static_cast<char>('0' + n % 10);
  };
  put2(day);
  *p++ = '-';
  put2(m);
  *p++ = '-';
  // With the century, the year is written as two pairs: 2005 gives "20" then "05".
  if (century) put2(y / 100);
  put2(y % 100);
  return std::string(buf, p);
}

Date Ctod(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int lengths[3] = {0, 0, 0};
  // n counts digit groups from -1 and is advanced only on the first digit of each group.
  int n = -1;
  bool in_digits = false;
  for (const char c : text) {
    if (IsDigit(static_cast<uint8_t>(c))) {
      if (!in_digits && ++n == 3) return Date{};  // a fourth group of digits
      in_digits = true;
      // A group of more than four digits makes the date blank.
      if (++lengths[n] > 4) return Date{};
      parts[n] = parts[n] * 10 + (c - '0');
    } else {
      in_digits = false;
    }
  }
  if (n != 2) return Date{};
  int year = parts[2];
  // Years of one or two digits go through the window: 20 to 99 become 19xx and 0 to 19 become
  // 20xx, so "19" is 2019 and "5" is 2005.
  if (lengths[2] <= 2) year += year >= kCenturyWindowStart % 100 ? 1900 : 2000;
  Date out;
  // An impossible day or month makes TryFromYmd fail, and the date comes back blank.
  return Date::TryFromYmd(year, parts[1], parts[0], &out) ? out : Date{};
}

}  // namespace talvera
