#include "output/filing_vocabulary.h"

#include "platform/fixed_text.h"

namespace talvera::filing {

std::string IdNumber(std::string_view text) {
  std::string id(Trim(text));
  if (id.empty()) return id;
  if (id.size() > 9) id.resize(9);
  return std::string(9 - id.size(), '0') + id;
}

std::vector<std::string> Entries(const CompanySnapshot& s, std::string_view code) {
  std::vector<std::string> out;
  for (const std::string& row : s.TextRows(code)) {
    if (!IsBlank(row)) out.push_back(row);
  }
  return out;
}

I3Data I3(const CompanySnapshot& s) { return I3Data::Decode(s.TextRows("I3")); }

BankData Bank(const CompanySnapshot& s) { return BankData::Decode(s.TextRows("BA")); }

std::vector<PersonRows> Persons(const CompanySnapshot& s) {
  std::vector<PersonRows> out;
  for (PersonRows& p : DecodePersons(s.TextRows("I4"))) {
    if (!p.Blank()) out.push_back(std::move(p));
  }
  return out;
}

Figure ListElement(const AmountList& f, size_t i) {
  return Snap([f, i](const CompanySnapshot& s) {
    const std::vector<double> v = f(s);
    return i < v.size() ? v[i] : 0.0;
  });
}

std::vector<FilingField> AmountBlock(int n, const AmountList& f) {
  std::vector<FilingField> out;
  for (int i = 0; i < n; ++i) out.push_back(A(ListElement(f, static_cast<size_t>(i))));
  return out;
}

}  // namespace talvera::filing
