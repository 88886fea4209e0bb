// The restructuring (page 23) and the joint taxation with the provincial
// administrations (page 26) as form pages.
#include <string>

#include "forms/form_pages.h"
#include "model/special_regimes.h"
#include "output/page_blocks.h"
#include "platform/text_forms.h"
#include "shell/print_session.h"

namespace talvera {

using namespace form;

namespace {
using Fu = RestructuringData;
}  // namespace

FormPage RestructuringLines() {
  return Lines({
      Caption(), Caption(),
      TextLine(52, RestructuringText(&Fu::kind)), TextLine(52, RestructuringText(&Fu::first_id)),
      TextLine(34, RestructuringText(&Fu::first_name)),
      TextLine(52, RestructuringText(&Fu::second_id)),
      TextLine(34, RestructuringText(&Fu::second_name)),
      TextLine(52, [](const CompanySnapshot& s) {
        const Date d = RestructuringDate(s);
        return d.blank() ? std::string() : Dtoc(d);
      }),
      Line(66, RestructuringAmount(&Fu::first_amount)),
      Line(66, RestructuringAmount(&Fu::second_amount)),
      Line(66, RestructuringAmount(&Fu::third_amount)), Caption(), Break(),
  });
}

FormPage JointTaxationLines() {
  const auto tr = [](int n) { return Line(66, Figure::Element(tr::kRow, n)); };
  const AmountList table = JointTaxationTable();
  std::vector<FormLine> rows;
  for (int r = 1; r <= 12; ++r) {
    rows.push_back(Line(14, BlockAmount(table, static_cast<size_t>(JointCell(1, r) - 1))));
    for (int k = 2; k <= 4; ++k) {
      rows.push_back(Beside(14 + 13 * (k - 1), BlockAmount(table, static_cast<size_t>(JointCell(k, r) - 1))));
    }
    rows.push_back(Beside(66, BlockAmount(table, static_cast<size_t>(JointTotal(r) - 1))));
  }
  return Lines({
      Caption(), tr(1), tr(2), tr(4), tr(5), tr(6), tr(7), tr(8), Caption(), Break(),
      Caption(), rows, Caption(), Break(),
  });
}

bool VISSO23(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "23");
  return DrawFormLines(ps, RestructuringLines(), s);
}

bool VISSO26(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "26");
  return DrawFormLines(ps, JointTaxationLines(), s);
}

}  // namespace talvera
