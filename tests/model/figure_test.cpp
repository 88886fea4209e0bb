// Figures: what each kind evaluates to over section values, which values
// it reads, and the arrays bound to section rows.
#include "model/figure.h"

#include <gtest/gtest.h>

#include "model/balance.h"
#include "model/profit_loss.h"

namespace talvera {
namespace {

class FigureTest : public ::testing::Test {
 protected:
  FigureTest() {
    for (int n = 1; n <= 21; ++n) assets_[n] = n;
    assets_[3] = 0.005;  // rounds to 0.01 in sums
    dist_[1] = -50;
    dist_[2] = 30;
    source_.Bind(bal::kAssets2016, assets_);
    source_.Bind(pe::kDistribution2016, dist_);
  }
  bal::Assets assets_;
  pe::Distribution dist_;
  BoundArrays source_;
};

TEST_F(FigureTest, EachKindEvaluates) {
  const SectionRow a = bal::kAssets2016;
  const SectionRow d = pe::kDistribution2016;
  const struct {
    const char* what;
    Figure f;
    double expected;
  } cases[] = {
      {"zero", Figure(), 0},
      {"a constant", Figure::Constant(2.5), 2.5},
      {"an element as held", Figure::Element(a, 3), 0.005},
      {"an element of a row from value 51", Figure::Element(d, 2), 30},
      {"a sum of rounded terms", Figure::Sum(a, {1, 3}), 3.01},
      {"a sum of positives", Figure::SumOfPositives(d, {1, 2}), 30},
      {"a + b", Figure::Element(a, 1) + Figure::Element(a, 3), 1.01},
      {"a - b", Figure::Element(a, 1) - Figure::Element(a, 2), -1},
      {"-a", -Figure::Element(a, 2), -2},
      {"pos of a negative", Figure::Positive(Figure::Element(d, 1)), 0},
      {"pos of a positive", Figure::Positive(Figure::Element(d, 2)), 30},
      {"times, not rounded", Figure::Times(Figure::Element(a, 3), 100), 0.5},
      {"rounded", Figure::Rounded(Figure::Element(a, 3), 2), 0.01},
      {"a value no array holds", Figure::Element({"A6", 1}, 40), 0},
      {"computed", Figure::Computed([](const ValueSource& s) {
         return s.Value({"B ", 1, 4}) * 3;
       }),
       12},
      {"a total", bal::TotalAssetsFigure(a), 228.01},
  };
  for (const auto& c : cases) EXPECT_EQ(c.f.Evaluate(source_), c.expected) << c.what;
  EXPECT_TRUE(Figure().IsZero());
  EXPECT_FALSE(Figure::Constant(1).IsZero());
}

// a + b + c is one sum of rounded terms; a SumOf stays one term whose total
// is rounded before it is added.
TEST_F(FigureTest, SumsFollowTheOneRule) {
  const SectionRow a = bal::kAssets2016;
  const Figure half = Figure::Times(Figure::Element(a, 1), 0.005);  // 0.005
  EXPECT_EQ((half + half + half).Evaluate(source_), 0.03);
  EXPECT_EQ((Figure::SumOf({half, half}) + half).Evaluate(source_), 0.03);
  const Figure tiny = Figure::Times(Figure::Element(a, 1), 0.004);  // 0.004
  EXPECT_EQ((tiny + tiny).Evaluate(source_), 0) << "each term rounds to 0";
  EXPECT_EQ(Figure::Rounded(Figure::Times(Figure::Element(a, 1), 0.008), 2).Evaluate(source_),
            0.01);
}

TEST_F(FigureTest, ReadsNamesTheValuesAFigureDependsOn) {
  const SectionRow a = bal::kAssets2016;
  const Figure subtotal = Figure::Sum(a, bal::kLongTermGroupInvestments);  // Σ[5..6]
  EXPECT_TRUE(subtotal.Reads(ElementOf(a, 5)));
  EXPECT_TRUE(subtotal.Reads(ElementOf(a, 6)));
  EXPECT_FALSE(subtotal.Reads(ElementOf(a, 7)));
  EXPECT_FALSE(subtotal.Reads(ElementOf(bal::kAssets2015, 5))) << "another row";
  const Figure dist = Figure::Element(pe::kDistribution2016, 12);
  EXPECT_TRUE(dist.Reads({"PE", 1, 62}));
  EXPECT_FALSE(dist.Reads({"PE", 1, 12}));
  EXPECT_TRUE((Figure::Constant(1) - Figure::Positive(subtotal)).Reads(ElementOf(a, 5)));
  EXPECT_FALSE(Figure::Constant(1).Reads(ElementOf(a, 5)));
  EXPECT_TRUE(Figure::Computed([](const ValueSource&) { return 0.0; }).Reads(ElementOf(a, 9)));
}

TEST_F(FigureTest, BoundArraysFindTheElementOfAValue) {
  EXPECT_EQ(source_.Find({"PE", 1, 50}), nullptr) << "before the distribution";
  EXPECT_EQ(source_.Find({"PE", 1, 51}), &dist_[1]);
  EXPECT_EQ(source_.Find({"PE", 1, 63}), &dist_[13]);
  EXPECT_EQ(source_.Find({"PE", 1, 64}), nullptr);
  EXPECT_EQ(source_.Find({"PE", 2, 51}), nullptr);
  EXPECT_EQ(source_.Value({"B ", 1, 21}), 21);
}

}  // namespace
}  // namespace talvera
