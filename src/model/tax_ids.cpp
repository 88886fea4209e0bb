#include "model/tax_ids.h"

#include <algorithm>
#include <string>

#include "platform/fixed_text.h"

namespace talvera {
namespace {

// "T" stands for remainder 0; remainder r is the r-th character here.
constexpr std::string_view kNifLetters = "RWAGMYFPDXBNJZSQVHLCKET";
// The control letter of an entity's NIF for control digit 0, 1, ... 9.
constexpr std::string_view kCifLetters = "JABCDEFGHI";
// The kinds of entity and what their control character is.
constexpr std::string_view kCifKinds = "ABCDEFGHJNPQRSUVW";
constexpr std::string_view kCifDigitKinds = "ABEH";
constexpr std::string_view kCifLetterKinds = "NPQRSW";
constexpr int kCifDigits = 7;
constexpr size_t kMaxNifDigits = 8;
constexpr size_t kIbanLength = 24;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return !s.empty();
}
bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

long long NumberOf(std::string_view digits) {
  long long n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The control digit as a number 0..9.
int CifControl(std::string_view digits) {
  int sum = 0;
  for (int i = 0; i < kCifDigits; ++i) {
    const int d = digits[static_cast<size_t>(i)] - '0';
    if (i % 2 == 1) {
      sum += d;  // the even places (2nd, 4th, 6th)
    } else {
      const int twice = 2 * d;
      sum += twice / 10 + twice % 10;
    }
  }
  return (10 - sum % 10) % 10;
}

TaxIdCheck Verdict(bool right) { return right ? TaxIdCheck::kValid : TaxIdCheck::kWrongControl; }

}  // namespace

char NifLetter(long long number) {
  const int r = static_cast<int>(number % 23);
  return r == 0 ? 'T' : kNifLetters[static_cast<size_t>(r - 1)];
}

char CifControlDigit(std::string_view digits) {
  return static_cast<char>('0' + CifControl(digits));
}

char CifControlLetter(std::string_view digits) {
  return kCifLetters[static_cast<size_t>(CifControl(digits))];
}

TaxIdCheck CheckTaxId(std::string_view text) {
  const std::string_view id = Trim(text);
  if (id.empty()) return TaxIdCheck::kBlank;
  const char first = id.front();
  const char last = id.back();
  const std::string_view body = id.substr(0, id.size() - 1);
  // A personal NIF: up to 8 digits (leading zeros or not) and a letter.
  if (IsUpperLetter(last) && AllDigits(body)) {
    const std::string_view digits = body.substr(std::min(body.find_first_not_of('0'), body.size()));
    if (digits.size() > kMaxNifDigits) return TaxIdCheck::kUnknownForm;
    return Verdict(NifLetter(NumberOf(digits)) == last);
  }
  if (id.size() != 2 + kCifDigits) return TaxIdCheck::kUnknownForm;
  const std::string_view digits = id.substr(1, kCifDigits);
  if (!AllDigits(digits)) return TaxIdCheck::kUnknownForm;
  // A foreigner's NIE: X, Y or Z stand for 0, 1 or 2 in front of the digits.
  if (first == 'X' || first == 'Y' || first == 'Z') {
    if (!IsUpperLetter(last)) return TaxIdCheck::kWrongControl;
    return Verdict(NifLetter((first - 'X') * 10000000LL + NumberOf(digits)) == last);
  }
  if (kCifKinds.find(first) == std::string_view::npos) return TaxIdCheck::kUnknownForm;
  const bool letter_kind =
      kCifLetterKinds.find(first) != std::string_view::npos || digits.substr(0, 2) == "00";
  const bool digit_kind = kCifDigitKinds.find(first) != std::string_view::npos;
  if (IsDigit(last)) return Verdict(!letter_kind && last == CifControlDigit(digits));
  if (IsUpperLetter(last)) return Verdict(!digit_kind && last == CifControlLetter(digits));
  return TaxIdCheck::kWrongControl;
}

namespace {

// The remainder of a number written in digits divided by 97, a digit at a time.
int Mod97(std::string_view digits) {
  int rest = 0;
  for (char c : digits) rest = (rest * 10 + (c - '0')) % 97;
  return rest;
}

}  // namespace

std::string IbanCheckDigits(std::string_view account) {
  const int check = 98 - Mod97(std::string(account) + "142800");
  return std::string(1, static_cast<char>('0' + check / 10)) + static_cast<char>('0' + check % 10);
}

IbanCheck CheckIban(std::string_view iban) {
  if (iban.size() != kIbanLength || iban.substr(0, 2) != "ES" || !AllDigits(iban.substr(2))) {
    return IbanCheck::kWrongLength;
  }
  // The account, then the country as digits (E = 14, S = 28), then the
  // check digits, taken mod 97 a digit at a time.
  const std::string number = std::string(iban.substr(4)) + "1428" + std::string(iban.substr(2, 2));
  return Mod97(number) == 1 ? IbanCheck::kValid : IbanCheck::kWrongCheckDigits;
}

}  // namespace talvera
