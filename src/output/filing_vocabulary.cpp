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
  const auto it = s.text.find(code);
  if (it == s.text.end()) return out;
  for (const std::string& row : it->second) {
    if (!IsBlank(row)) out.push_back(row);
  }
  return out;
}

std::vector<Person> Persons(const CompanySnapshot& s) {
  std::vector<Person> out;
  const auto it = s.text.find("I4");
  if (it == s.text.end()) return out;
  const std::vector<std::string>& rows = it->second;
  for (size_t i = 0; i < rows.size(); i += 2) {
    Person p{rows[i], i + 1 < rows.size() ? rows[i + 1] : std::string()};
    if (!IsBlank(p.row1)) out.push_back(std::move(p));
  }
  return out;
}

std::string Part(std::string_view text, int from, int length) {
  std::string out(static_cast<size_t>(length), ' ');
  for (int i = 0; i < length; ++i) {
    const int at = from + i;
    if (at >= 1 && at <= static_cast<int>(text.size())) out[static_cast<size_t>(i)] = text[static_cast<size_t>(at - 1)];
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
