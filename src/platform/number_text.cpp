#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace talvera {
namespace {

// 10^n for 0 <= n; exact up to 10^22.
double PowerOfTen(int n) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (n < static_cast<int>(std::size(kExact))) return kExact[n];
  return std::pow(10.0, n);
}

}  // namespace

std::string FixedDigits(double x, int decimals) {
  std::string buf(400 + decimals, '\0');
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                 std::chars_format::fixed, decimals);
  buf.resize(res.ptr - buf.data());
  return buf;
}

double Round(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  const double p = PowerOfTen(std::abs(decimals));
  if (std::isinf(p)) return decimals > 0 ? x : 0.0;  // beyond any double's digits
  double v = decimals >= 0 ? x * p : x / p;
  // At 2^52 and beyond every double is a whole number: adding 0.5 could only
  // push it to the wrong neighbour.
  if (std::fabs(v) >= 4503599627370496.0) return x;
  v += v < 0 ? -0.5 : 0.5;
  v *= 1.0 + 0x1p-52;
  v = std::trunc(v);
  const double r = decimals >= 0 ? v / p : v * p;
  return r + 0.0;  // never a negative zero
}

std::string Str(double x, int width, int decimals) {
  if (width <= 0) return {};
  if (decimals < 0) decimals = 0;
  const double r = Round(x, decimals);
  if (!std::isfinite(r)) return std::string(width, '*');
  std::string text = FixedDigits(r, decimals);
  if (r < 0) text.insert(0, 1, '-');
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

bool StoredInt(double value, int* out) {
  // Both bounds are exact doubles; a value between them truncates into an
  // int without overflow.
  constexpr double kBelow = static_cast<double>(std::numeric_limits<int>::min()) - 1.0;
  constexpr double kAbove = static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
  if (!(value > kBelow && value < kAbove)) return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace talvera
