#include "model/figure.h"

#include <utility>

#include "platform/number_text.h"

namespace talvera {
namespace {

bool InRow(const SectionRow& row, Range r, const SectionValue& v) {
  return v.code == row.code && v.row == row.row && v.value >= row.ValueOf(r.from) &&
         v.value <= row.ValueOf(r.to);
}

}  // namespace

Figure Figure::Constant(double value) {
  Figure f(Kind::kConstant);
  f.constant_ = value;
  return f;
}

Figure Figure::Element(SectionRow row, int n) {
  Figure f(Kind::kElement);
  f.row_ = row;
  f.range_ = {n, n};
  return f;
}

Figure Figure::Sum(SectionRow row, Range r) {
  Figure f(Kind::kSum);
  f.row_ = row;
  f.range_ = r;
  return f;
}

Figure Figure::SumOfPositives(SectionRow row, Range r) {
  Figure f(Kind::kSumOfPositives);
  f.row_ = row;
  f.range_ = r;
  return f;
}

Figure Figure::Positive(Figure g) {
  Figure f(Kind::kPositive);
  f.terms_.push_back(std::move(g));
  return f;
}

Figure Figure::Times(Figure g, double factor) {
  Figure f(Kind::kTimes);
  f.constant_ = factor;
  f.terms_.push_back(std::move(g));
  return f;
}

Figure Figure::Rounded(Figure g, int decimals) {
  Figure f(Kind::kRounded);
  f.constant_ = decimals;
  f.terms_.push_back(std::move(g));
  return f;
}

Figure Figure::Computed(std::function<double(const ValueSource&)> fn) {
  Figure f(Kind::kComputed);
  f.computed_ = std::move(fn);
  return f;
}

Figure Figure::SumOf(std::vector<Figure> terms) {
  Figure f(Kind::kAdd);
  f.terms_ = std::move(terms);
  f.closed_ = true;
  return f;
}

Figure operator+(Figure a, Figure b) {
  Figure f(Figure::Kind::kAdd);
  for (Figure* g : {&a, &b}) {
    if (g->kind_ == Figure::Kind::kAdd && !g->closed_) {
      for (Figure& t : g->terms_) f.terms_.push_back(std::move(t));
    } else {
      f.terms_.push_back(std::move(*g));
    }
  }
  return f;
}

Figure operator-(Figure a) {
  Figure f(Figure::Kind::kNegate);
  f.terms_.push_back(std::move(a));
  return f;
}

Figure operator-(Figure a, Figure b) { return std::move(a) + -std::move(b); }

double Figure::Evaluate(const ValueSource& source) const {
  switch (kind_) {
    case Kind::kConstant:
      return constant_;
    case Kind::kElement:
      return source.Value(ElementOf(row_, range_.from));
    case Kind::kSum:
    case Kind::kSumOfPositives: {
      double sum = 0;
      for (int n = range_.from; n <= range_.to; ++n) {
        const double term = Money(source.Value(ElementOf(row_, n)));
        sum += kind_ == Kind::kSum ? term : talvera::Positive(term);
      }
      return Money(sum);
    }
    case Kind::kAdd: {
      double sum = 0;
      for (const Figure& t : terms_) sum += Money(t.Evaluate(source));
      return Money(sum);
    }
    case Kind::kNegate:
      return 0.0 - terms_[0].Evaluate(source);
    case Kind::kPositive:
      return talvera::Positive(terms_[0].Evaluate(source));
    case Kind::kTimes:
      return terms_[0].Evaluate(source) * constant_;
    case Kind::kRounded:
      return Round(terms_[0].Evaluate(source), static_cast<int>(constant_));
    case Kind::kComputed:
      return computed_(source);
  }
  return 0;
}

bool Figure::Reads(const SectionValue& v) const {
  switch (kind_) {
    case Kind::kConstant:
      return false;
    case Kind::kElement:
    case Kind::kSum:
    case Kind::kSumOfPositives:
      return InRow(row_, range_, v);
    case Kind::kComputed:
      return true;
    default:
      for (const Figure& t : terms_) {
        if (t.Reads(v)) return true;
      }
      return false;
  }
}

const double* BoundArrays::Find(const SectionValue& v) const {
  for (const Binding& b : bindings_) {
    if (b.row.code != v.code || b.row.row != v.row) continue;
    const int n = v.value - b.row.first + 1;
    if (n >= 1 && n <= b.values.size()) return &b.values[n];
  }
  return nullptr;
}

double BoundArrays::Value(const SectionValue& v) const {
  const double* p = Find(v);
  return p == nullptr ? 0.0 : *p;
}

}  // namespace talvera
