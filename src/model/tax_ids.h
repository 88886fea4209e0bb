// The control rules of Spanish tax identification numbers and of the IBAN
// of a Spanish bank account.
//
// A personal NIF is a number of up to 8 digits and a control letter: the
// remainder of the number divided by 23 picks the letter ("T" for 0, then
// "RWAGMYFPDXBNJZSQVHLCKET").  A foreigner's NIE is "X", "Y" or "Z", 7
// digits and the letter of the number with 0, 1 or 2 in front.  The NIF of
// an entity (the CIF) is a letter for its kind, 7 digits and a control
// character computed from the 7 digits: the digits in the even places
// added, each digit in an odd place doubled with the two figures of the
// product added, the unit of the total taken from 10 (10 counts as 0);
// that digit is the control, or the letter of "JABCDEFGHI" at it.  The
// kinds A, B, E and H take the digit; N, P, Q, R, S and W, and any number
// whose 7 digits begin with "00", take the letter; the others either.
//
// The IBAN of a Spanish account is "ES", two check digits and the 20
// digits of the account: 24 characters, which are right when the number
// made of the account, "ES" as 1428 and the check digits leaves 1 when
// divided by 97.
//
//   CheckTaxId(" 12345678Z");    // TaxIdCheck::kValid (as the NIF fields store it)
//   CheckTaxId("B12345674");     // TaxIdCheck::kValid
//   CheckIban("ES9121000418450200051332") // IbanCheck::kValid
#ifndef TALVERA_MODEL_TAX_IDS_H_
#define TALVERA_MODEL_TAX_IDS_H_

#include <string>
#include <string_view>

namespace talvera {

// The control letter of a personal NIF number: "T" when the remainder of
// the number divided by 23 is 0, otherwise the character at that (1-based)
// position of "RWAGMYFPDXBNJZSQVHLCKET".
// REQUIRES: number >= 0.
char NifLetter(long long number);

// The control digit ('0'..'9') and the control letter of the 7 digits of
// an entity's NIF.  REQUIRES: `digits` is 7 digits.
char CifControlDigit(std::string_view digits);
char CifControlLetter(std::string_view digits);

enum class TaxIdCheck {
  kBlank,         // nothing typed
  kValid,         // a NIF, NIE or entity NIF whose control is right
  kWrongControl,  // one of those forms whose control character is wrong
  kUnknownForm,   // none of those forms (a foreign identifier, a typing slip)
};

// Checks a tax identification number as stored (blanks around it ignored,
// the number of a personal NIF right-aligned or with leading zeros).
TaxIdCheck CheckTaxId(std::string_view text);

enum class IbanCheck { kValid, kWrongLength, kWrongCheckDigits };

// Checks a Spanish IBAN ("ES" and 22 more characters, no blanks inside).
IbanCheck CheckIban(std::string_view iban);

// The two check digits of the IBAN of a Spanish account: 98 less the
// remainder of the account, 1428 and "00" divided by 97, in two digits.
// REQUIRES: `account` is the 20 digits.
std::string IbanCheckDigits(std::string_view account);

}  // namespace talvera

#endif  // TALVERA_MODEL_TAX_IDS_H_
