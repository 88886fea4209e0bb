// The figures of the annual accounts as numbered keys: the abbreviated
// balance sheet, the profit and loss account and the proposed distribution
// of the result, each key a sum of lines of the declaration's arrays.
//
// The deposit document writes every key with its value; the accounts viewer
// draws the same keys, in the same order, as the lines of its pages.  Each
// 2016 key has a 2015 twin whose code is the 2016 code times ten plus nine.
// Sums add the lines each rounded to 2 decimals.
#ifndef TALVERA_MODEL_ACCOUNTS_KEYS_H_
#define TALVERA_MODEL_ACCOUNTS_KEYS_H_

#include <span>
#include <vector>

namespace talvera {

// The lines of one array of one year; line n is lines[n - 1].
using Lines = std::span<const double>;

// Which array of a year a key sums: assets (A_ACTI), equity and liabilities
// (A_PASI) or profit and loss (A_RESU).
enum class AccountsSide { kAssets, kEquityAndLiabilities, kProfitAndLoss };

// Lines from..to of the key's array.
struct LineRange {
  int from;
  int to;
};

struct AccountsKey {
  int code;  // the 2016 code
  AccountsSide side;
  std::vector<LineRange> parts;
};

// The 63 balance sheet keys: the 21 asset keys (11000 ... 10000, the total
// of assets), then the 42 equity and liability keys (20000 ... 30000).
const std::vector<AccountsKey>& BalanceKeys();

// The 28 profit and loss keys: 40100 ... 49100, then 41400 ... 49500.
const std::vector<AccountsKey>& ResultKeys();

// The 2015 code of a 2016 code: 11000 -> 110009.
constexpr int PreviousYearCode(int code) { return code * 10 + 9; }

// Sum of lines from..to, each rounded to 2 decimals, rounded.
// REQUIRES: 1 <= from <= to <= lines.size().
double SumOfLines(Lines lines, int from, int to);

// The value of `key` over the array of its side.
double KeyValue(const AccountsKey& key, Lines lines);

// A key with its value.
struct CodedAmount {
  int code;
  double value;
};

// The ten 2016 keys of the proposed distribution (A_DIST, 13 lines):
// 91000 line 1 when positive (else 0), 91001 line 2, 91003 line 3, 91004
// the positive line 1 + 2 + 3, 91007 lines 4-5, 91008 lines 6, 7, 9 and 10,
// 91009 line 8, 91010 line 12, 91011 line 11, 91012 lines 4-12.
std::vector<CodedAmount> DistributionKeys(Lines dist);

}  // namespace talvera

#endif  // TALVERA_MODEL_ACCOUNTS_KEYS_H_
