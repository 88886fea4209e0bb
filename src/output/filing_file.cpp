#include "output/filing_file.h"

#include <algorithm>
#include <string>

namespace talvera {
namespace {

// What stands between "<T200" and "00>" in a page's tags: "010", "260", "16B", "20B", "DID".
std::string TagCode(std::string_view code) {
  if (code == "D ") return "DID";
  if (code == "6B") return "16B";
  if (code == "2B") return "20B";
  std::string digits(code);
  if (digits[1] == ' ') digits = "0" + digits.substr(0, 1);
  return digits + "0";
}

// The page code written as "PAGINA x" in messages.
std::string PageName(std::string_view code) {
  std::string name(code);
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::string PageOpenTag(std::string_view code) { return "<T200" + TagCode(code) + "00>"; }
std::string PageCloseTag(std::string_view code) { return "</T200" + TagCode(code) + "00>"; }

std::string AuxBlock() {
  return "<AUX>" + std::string(70, ' ') + "2.00" + std::string(4, ' ') + "B53817264" +
         std::string(213, ' ') + "</AUX>";
}

FilingFileBytes F_CREAFICH(const CompanySnapshot& s, const FilingOptions& o,
                           std::string_view menucont) {
  FilingFileBytes out;
  out.bytes.append(kEnvelopeOpen);
  out.bytes.append(AuxBlock());
  for (size_t i = 0; i + 1 < menucont.size(); i += 2) {
    const FilingPageWriter* w = FindFilingPage(menucont.substr(i, 2));
    if (w == nullptr || !w->included(s)) continue;
    const int sheets = w->sheets != nullptr ? w->sheets(s) : 1;
    for (int sheet = 1; sheet <= sheets; ++sheet) {
      std::vector<size_t> overflows;
      std::string data = WriteFields(w->fields(o, sheet), s, &overflows);
      if (data.size() != static_cast<size_t>(w->length)) {
        // A table that does not add up to its page: named like an overflow
        // where the data should have ended.
        overflows.push_back(std::min(data.size(), static_cast<size_t>(w->length)));
        data.resize(static_cast<size_t>(w->length), ' ');
      }
      for (const size_t at : overflows) {
        out.overflows.push_back({std::string(w->code), sheet, static_cast<int>(at) + 13});
      }
      out.bytes.append(PageOpenTag(w->code));
      out.bytes.push_back(sheet == 1 ? ' ' : 'C');
      out.bytes.append(data);
      out.bytes.append(static_cast<size_t>(kPageTrailer), ' ');
      out.bytes.append(PageCloseTag(w->code));
    }
  }
  out.bytes.append(kEnvelopeClose);
  out.bytes.append("\r\n");
  return out;
}

std::string CheckFilingFile(std::string_view bytes) {
  const std::string ending = std::string(kEnvelopeClose) + "\r\n";
  if (bytes.substr(0, kEnvelopeOpen.size()) != kEnvelopeOpen) return "CABECERA";
  if (bytes.size() < ending.size() || bytes.substr(bytes.size() - ending.size()) != ending) {
    return "FINAL DEL FICHERO";
  }
  const size_t first_break = bytes.find_first_of("\r\n");
  if (first_break != bytes.size() - 2) return "FIN DE LINEA EN POSICION " + std::to_string(first_break + 1);
  size_t at = kEnvelopeOpen.size();
  if (bytes.substr(at, kAuxLength) != AuxBlock()) return "BLOQUE AUX";
  at += kAuxLength;
  const size_t end = bytes.size() - ending.size();
  size_t order = 0;  // where the next page may be in the page order
  while (at < end) {
    const FilingPageWriter* w = nullptr;
    for (size_t i = order; i + 1 < kFilingPageOrder.size(); i += 2) {
      const std::string_view code = kFilingPageOrder.substr(i, 2);
      if (bytes.substr(at, PageOpenTag(code).size()) == PageOpenTag(code)) {
        w = FindFilingPage(code);
        order = i;
        break;
      }
    }
    if (w == nullptr) return "PAGINA DESCONOCIDA EN POSICION " + std::to_string(at + 1);
    const std::string page = PageName(w->code);
    const size_t tag = PageOpenTag(w->code).size();
    const char indicator = at + tag < end ? bytes[at + tag] : '?';
    if (indicator != ' ' && indicator != 'C') return "PAGINA " + page + " POSICION 12";
    const size_t data_end = at + tag + 1 + static_cast<size_t>(w->length);
    const std::string trailer = std::string(static_cast<size_t>(kPageTrailer), ' ') + PageCloseTag(w->code);
    if (data_end + trailer.size() > end || bytes.substr(data_end, trailer.size()) != trailer) {
      return "PAGINA " + page + " POSICION " + std::to_string(tag + 2 + static_cast<size_t>(w->length));
    }
    at = data_end + trailer.size();
  }
  return {};
}

}  // namespace talvera
