#include "model/snapshot.h"

#include <utility>

#include "model/balance.h"
#include "model/profit_loss.h"
#include "platform/fixed_text.h"

namespace talvera {

namespace {

// The element of the declaration's arrays that holds v, or null.
const double* HeldInArrays(const Declaration& d, const SectionValue& v) {
  AmountsView row(nullptr, 0);
  int n = v.value;
  if (v.code == bal::kCode) {
    const AmountsView rows[] = {d.A_ACTI1, d.A_PASI1, d.A_ACTI2, d.A_PASI2};
    if (v.row < 1 || v.row > bal::kRows) return nullptr;
    row = rows[v.row - 1];
  } else if (v.code == pe::kCode) {
    if (v.row < 1 || v.row > pe::kRows) return nullptr;
    const bool current = v.row == pe::kAccount2016.row;
    if (v.value >= pe::kDistributionFirstValue) {
      row = current ? AmountsView(d.A_DIST1) : AmountsView(d.A_DIST2);
      n = v.value - pe::kDistributionFirstValue + 1;
    } else {
      row = current ? AmountsView(d.A_RESU1) : AmountsView(d.A_RESU2);
    }
  }
  return n >= 1 && n <= row.size() ? &row[n] : nullptr;
}

}  // namespace

double CompanySnapshot::Value(const SectionValue& v) const {
  if (const double* held = HeldInArrays(declaration, v)) return *held;
  const auto it = numeric.find(v.code);
  if (it == numeric.end() || v.row < 1 || v.row > static_cast<int>(it->second.size())) return 0;
  if (v.value < 1 || v.value > SectionValues::kSize) return 0;
  return it->second[static_cast<size_t>(v.row - 1)][v.value];
}

bool CompanySnapshot::Present(std::string_view code) const { return Rows(code) > 0; }

int CompanySnapshot::Rows(std::string_view code) const {
  if (const auto it = numeric.find(code); it != numeric.end()) {
    return static_cast<int>(it->second.size());
  }
  if (const auto it = text.find(code); it != text.end()) return static_cast<int>(it->second.size());
  return 0;
}

const std::vector<std::string>& CompanySnapshot::TextRows(std::string_view code) const {
  static const std::vector<std::string> kNone;
  const auto it = text.find(code);
  return it == text.end() ? kNone : it->second;
}

std::string CompanySnapshot::Chars(std::string_view code, int row, int from, int length) const {
  if (length <= 0) return std::string();
  const std::vector<std::string>& rows = TextRows(code);
  const bool in = row >= 1 && row <= static_cast<int>(rows.size());
  return Cut(in ? std::string_view(rows[static_cast<size_t>(row - 1)]) : std::string_view(),
             {from, length});
}

std::string CompanySnapshot::Text(std::string_view field) const {
  const auto it = fields.find(field);
  return it == fields.end() ? std::string() : it->second;
}

Date CompanySnapshot::DateField(std::string_view field) const {
  const auto it = dates.find(field);
  return it == dates.end() ? Date() : it->second;
}

Figure SnapshotFigure(std::function<double(const CompanySnapshot&)> f) {
  return Figure::Computed([f = std::move(f)](const ValueSource& v) {
    const auto* s = dynamic_cast<const CompanySnapshot*>(&v);
    return s != nullptr ? f(*s) : 0.0;
  });
}

}  // namespace talvera
