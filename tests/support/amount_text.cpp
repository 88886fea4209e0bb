/*
 * Builds the expected amounts and texts for the amount-screen tests by its own arithmetic.
 * PrimeAmount gives a distinct amount from the n-th prime, AmountKeys gives the keys that type an
 * amount, and Shown gives the text a numeric mask displays. Shown fills the mask's decimals first,
 * then the integer part from the point leftwards.
 */
#include "support/amount_text.h"

#include <cassert>
#include <cstdlib>
#include <vector>

namespace talvera::testing {

Cents PrimeAmount(int n) {
  assert(n >= 1 && n <= 100);
  std::vector<int> primes;
  // Trial division by the primes found so far, stopping at the first p with p*p > k, until n
  // primes are collected; n = 100 ends at 541.
  for (int k = 2; static_cast<int>(primes.size()) < n; ++k) {
    bool prime = true;
    for (int p : primes) {
      if (p * p > k) break;
      if (k % p == 0) prime = false;
    }
    if (prime) primes.push_back(k);
  }
  const int p = primes.back();
  // For p = 541: 541 * 100 + 41 = 54141 cents, shown as 541.41.
  return static_cast<Cents>(p) * 100 + p % 100;
}

std::string AmountKeys(Cents c) {
  const Cents a = std::llabs(c);
  std::string cents = std::to_string(a % 100);
  // A one-digit remainder is padded, so 5 cents becomes "05" and the field receives exactly two
  // decimals.
  if (cents.size() < 2) cents.insert(0, "0");
  return (c < 0 ? "-" : "") + std::to_string(a / 100) + "." + cents;
}

std::string Shown(Cents c, std::string_view mask) {
  const size_t point = mask.find('.');
  const Cents a = std::llabs(c);
  const std::string digits = std::to_string(a / 100);
  std::string decimals = std::to_string(a % 100);
  if (decimals.size() < 2) decimals.insert(0, "0");
  std::string out(mask);
  // The two characters after the point are overwritten, so the mask must have two decimal places.
  out.replace(point + 1, 2, decimals);
  // The integer part, from the point leftwards.
  int next = static_cast<int>(digits.size()) - 1;  // the digit still to place
  int first = -1;                                  // where the leftmost digit went
  // Digits are placed from the last one, e.g. 1234 in "99,999" gives " 1,234": the comma takes a
  // comma only while digits remain, otherwise a space.
  for (int i = static_cast<int>(point) - 1; i >= 0; --i) {
    if (mask[static_cast<size_t>(i)] == '9') {
      out[static_cast<size_t>(i)] = next >= 0 ? digits[static_cast<size_t>(next)] : ' ';
      if (next >= 0) first = i;
      --next;
    } else {
      out[static_cast<size_t>(i)] = next >= 0 ? ',' : ' ';
    }
  }
  assert(next < 0 && "the mask is too narrow for the amount");
  // The minus goes just left of the leftmost digit, so the mask needs one more free position for
  // it.
  if (c < 0) {
    assert(first > 0);
    out[static_cast<size_t>(first - 1)] = '-';
  }
  return out;
}

}  // namespace talvera::testing
