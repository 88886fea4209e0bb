// Amounts in whole cents for the layout tables of the amount screens' tests:
// distinct values to type into every field, the keys that type them, and
// how a mask shows them, written out here so that a test never takes its
// expected text from the formatting code it checks.
//
//   const Cents v = PrimeAmount(7);            // 17.17: the 7th prime, euros and cents
//   ws.Type(AmountKeys(v));                    // "17.17": two decimals leave the field
//   EXPECT_EQ(ws.Text(8, 49, 13), Shown(v));   // "        17.17"
#ifndef TALVERA_TESTS_SUPPORT_AMOUNT_TEXT_H_
#define TALVERA_TESTS_SUPPORT_AMOUNT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace talvera::testing {

using Cents = int64_t;

// The n-th prime p (n from 1) as p euros and p mod 100 cents: 2.02, 3.03,
// 5.05 ... 541.41.  REQUIRES: 1 <= n <= 100.
Cents PrimeAmount(int n);

// The keys that type `c` into an amount field: the euros, ".", and two
// decimals, which fill the field and leave it forward.  A negative amount
// starts with "-".
std::string AmountKeys(Cents c);

// `c` as the numeric mask shows it: each "9" a digit or, left of the first
// digit, a space; each "," a comma between digits or a space; the sign just
// left of the first digit.  REQUIRES: a mask of "9", "," and one ".", wide
// enough for the amount.
std::string Shown(Cents c, std::string_view mask = "99,999,999.99");

// `c` in euros, as a stored value reads.
inline double Euros(Cents c) { return static_cast<double>(c) / 100.0; }

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_AMOUNT_TEXT_H_
