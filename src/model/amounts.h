// Amounts: the arrays of a declaration's numeric sections and the sum rules
// every total of the program follows.
//
// Money is a double holding euros; the one rounding rule is Round (from
// platform/number_text.h, half away from zero), and an amount is rounded to
// 2 decimals wherever it is loaded, summed or shown.  Arrays are numbered
// from 1 as the program's layouts number their values: A_ACTI1[5] is asset
// line 5.
//
//   Amounts<21> assets;
//   assets[5] = 1000;
//   SumOfRounded(assets, {1, 10});       // Σ[1..10]: each term, then the total, to 2 decimals
//   RoundedSum({a, -b, c});              // ROUND(a - b + c, 2): one rounding of the plain sum
//   SumOfPositives(dist, {4, 11});       // negatives count as 0
#ifndef TALVERA_MODEL_AMOUNTS_H_
#define TALVERA_MODEL_AMOUNTS_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "platform/number_text.h"

namespace talvera {

// N amounts numbered 1 to N.
template <size_t N>
class Amounts {
 public:
  static constexpr int kSize = static_cast<int>(N);

  // REQUIRES: 1 <= n <= N.
  double& operator[](int n) {
    assert(n >= 1 && n <= kSize);
    return values_[static_cast<size_t>(n - 1)];
  }
  double operator[](int n) const {
    assert(n >= 1 && n <= kSize);
    return values_[static_cast<size_t>(n - 1)];
  }
  void Fill(double v) { values_.fill(v); }
  double* data() { return values_.data(); }
  const double* data() const { return values_.data(); }
  bool operator==(const Amounts&) const = default;

 private:
  std::array<double, N> values_{};
};

// A 1-based view of amounts: element n is data[n - 1].  `T` is double for
// a view that writes (AmountsRef), const double for one that only reads
// (AmountsView, which every AmountsRef and Amounts converts to).
template <typename T>
class BasicAmountsRef {
 public:
  BasicAmountsRef(T* data, int size) : data_(data), size_(size) { assert(size >= 0); }
  template <size_t N>
  BasicAmountsRef(Amounts<N>& a) : data_(a.data()), size_(static_cast<int>(N)) {}  // NOLINT
  template <size_t N, typename U = T, typename = std::enable_if_t<std::is_const_v<U>>>
  BasicAmountsRef(const Amounts<N>& a) : data_(a.data()), size_(static_cast<int>(N)) {}  // NOLINT
  // The first `size` elements of `a`.  REQUIRES: size <= N.
  template <size_t N>
  BasicAmountsRef(Amounts<N>& a, int size) : data_(a.data()), size_(size) {
    assert(size >= 0 && size <= static_cast<int>(N));
  }
  template <typename U, typename = std::enable_if_t<std::is_const_v<T> && !std::is_const_v<U>>>
  BasicAmountsRef(BasicAmountsRef<U> other)  // NOLINT: a writing view reads too
      : data_(other.data()), size_(other.size()) {}

  int size() const { return size_; }
  T* data() const { return data_; }
  // REQUIRES: 1 <= n <= size().
  T& operator[](int n) const {
    assert(n >= 1 && n <= size_);
    return data_[n - 1];
  }
  // Elements first..first+count-1 as a view of their own (its element 1 is
  // element `first` here).  REQUIRES: within the view.
  BasicAmountsRef Slice(int first, int count) const {
    assert(first >= 1 && count >= 0 && first + count - 1 <= size_);
    return BasicAmountsRef(data_ + (first - 1), count);
  }

 private:
  T* data_;
  int size_;
};
using AmountsRef = BasicAmountsRef<double>;
using AmountsView = BasicAmountsRef<const double>;

// Copies the elements 1..min(sizes) of `from` into `to`.
void CopyAmounts(AmountsView from, AmountsRef to);

// Elements from..to of an array: a line range of a layout ("Σ[5..6]").
struct Range {
  int from;
  int to;
  constexpr bool Holds(int n) const { return n >= from && n <= to; }
};

// An amount rounded to 2 decimals.
inline double Money(double x) { return Round(x, 2); }

// ---- The sum rules -----------------------------------------------------------

// The sum of the terms each rounded to 2 decimals, the total rounded again:
// what stored 2-decimal values add up to.  Every subtotal and total of the
// screens, form pages and filing file is this sum.
double SumOfRounded(AmountsView a, Range r);
double SumOfRounded(std::initializer_list<double> terms);
// Σ of every element of `a`.
inline double SumOfRounded(AmountsView a) { return SumOfRounded(a, {1, a.size()}); }

// The plain sum of the terms, rounded once to 2 decimals: ROUND(a + b - c, 2).
double RoundedSum(AmountsView a, Range r);
double RoundedSum(std::initializer_list<double> terms);

// As SumOfRounded, with each rounded term counted as 0 when it is negative.
double SumOfPositives(AmountsView a, Range r);

// x when it is positive or zero, otherwise 0.
inline double Positive(double x) { return x > 0 ? x : 0.0; }

}  // namespace talvera

#endif  // TALVERA_MODEL_AMOUNTS_H_
