#include "model/accounts_keys.h"

#include <cassert>

#include "platform/number_text.h"

namespace talvera {
namespace {

constexpr AccountsSide A = AccountsSide::kAssets;
constexpr AccountsSide P = AccountsSide::kEquityAndLiabilities;
constexpr AccountsSide R = AccountsSide::kProfitAndLoss;

double Line(Lines lines, int n) { return Round(lines[static_cast<size_t>(n - 1)], 2); }

}  // namespace

const std::vector<AccountsKey>& BalanceKeys() {
  static const std::vector<AccountsKey> keys = {
      {11000, A, {{1, 10}}},  {11100, A, {{1, 2}}},   {11200, A, {{3, 3}}},
      {11300, A, {{4, 4}}},   {11400, A, {{5, 6}}},   {11500, A, {{7, 8}}},
      {11600, A, {{9, 9}}},   {11700, A, {{10, 10}}}, {12000, A, {{11, 21}}},
      {12200, A, {{11, 11}}}, {12300, A, {{12, 15}}}, {12380, A, {{12, 13}}},
      {12381, A, {{12, 12}}}, {12382, A, {{13, 13}}}, {12370, A, {{14, 14}}},
      {12390, A, {{15, 15}}}, {12400, A, {{16, 17}}}, {12500, A, {{18, 19}}},
      {12600, A, {{20, 20}}}, {12700, A, {{21, 21}}}, {10000, A, {{1, 21}}},
      {20000, P, {{1, 13}}},  {21000, P, {{1, 11}}},  {21100, P, {{1, 2}}},
      {21110, P, {{1, 1}}},   {21120, P, {{2, 2}}},   {21200, P, {{3, 3}}},
      {21300, P, {{4, 6}}},   {21350, P, {{4, 4}}},   {21360, P, {{5, 6}}},
      {21400, P, {{7, 7}}},   {21500, P, {{8, 8}}},   {21600, P, {{9, 9}}},
      {21700, P, {{10, 10}}}, {21800, P, {{11, 11}}}, {22000, P, {{12, 12}}},
      {23000, P, {{13, 13}}}, {31000, P, {{14, 22}}}, {31100, P, {{14, 14}}},
      {31200, P, {{15, 17}}}, {31220, P, {{15, 15}}}, {31230, P, {{16, 16}}},
      {31290, P, {{17, 17}}}, {31300, P, {{18, 18}}}, {31400, P, {{19, 19}}},
      {31500, P, {{20, 20}}}, {31600, P, {{21, 21}}}, {31700, P, {{22, 22}}},
      {32000, P, {{23, 32}}}, {32200, P, {{23, 23}}}, {32300, P, {{24, 26}}},
      {32320, P, {{24, 24}}}, {32330, P, {{25, 25}}}, {32390, P, {{26, 26}}},
      {32400, P, {{27, 27}}}, {32500, P, {{28, 30}}}, {32580, P, {{28, 29}}},
      {32581, P, {{28, 28}}}, {32582, P, {{29, 29}}}, {32590, P, {{30, 30}}},
      {32600, P, {{31, 31}}}, {32700, P, {{32, 32}}}, {30000, P, {{1, 32}}},
  };
  return keys;
}

const std::vector<AccountsKey>& ResultKeys() {
  static const std::vector<AccountsKey> keys = {
      {40100, R, {{1, 1}}},   {40200, R, {{2, 2}}},   {40300, R, {{3, 3}}},
      {40400, R, {{4, 9}}},   {40500, R, {{10, 12}}}, {40600, R, {{13, 19}}},
      {40700, R, {{20, 20}}}, {40800, R, {{21, 21}}}, {40900, R, {{22, 22}}},
      {41000, R, {{23, 23}}}, {41100, R, {{24, 27}}}, {41300, R, {{28, 28}}},
      {49100, R, {{1, 28}}},  {41400, R, {{29, 33}}}, {41430, R, {{33, 33}}},
      {41490, R, {{29, 32}}}, {41500, R, {{34, 36}}}, {41600, R, {{37, 37}}},
      {41700, R, {{38, 38}}}, {41800, R, {{39, 46}}}, {42100, R, {{47, 49}}},
      {42110, R, {{47, 47}}}, {42120, R, {{48, 48}}}, {42130, R, {{49, 49}}},
      {49200, R, {{29, 49}}}, {49300, R, {{1, 49}}},  {41900, R, {{50, 50}}},
      {49500, R, {{1, 50}}},
  };
  return keys;
}

double SumOfLines(Lines lines, int from, int to) {
  assert(from >= 1 && from <= to && static_cast<size_t>(to) <= lines.size());
  double sum = 0;
  for (int n = from; n <= to; ++n) sum += Line(lines, n);
  return Round(sum, 2);
}

double KeyValue(const AccountsKey& key, Lines lines) {
  double sum = 0;
  for (const LineRange& part : key.parts) sum += SumOfLines(lines, part.from, part.to);
  return Round(sum, 2);
}

std::vector<CodedAmount> DistributionKeys(Lines dist) {
  const double first = Line(dist, 1) > 0 ? Line(dist, 1) : 0;
  auto sum = [&](std::initializer_list<int> ns) {
    double s = 0;
    for (int n : ns) s += Line(dist, n);
    return Round(s, 2);
  };
  return {
      {91000, first},
      {91001, Line(dist, 2)},
      {91003, Line(dist, 3)},
      {91004, Round(first + Line(dist, 2) + Line(dist, 3), 2)},
      {91007, sum({4, 5})},
      {91008, sum({6, 7, 9, 10})},
      {91009, Line(dist, 8)},
      {91010, Line(dist, 12)},
      {91011, Line(dist, 11)},
      {91012, SumOfLines(dist, 4, 12)},
  };
}

}  // namespace talvera
