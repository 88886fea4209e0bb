#include "output/field_writer.h"

#include <cstdio>
#include <utility>

#include "output/text_filters.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"

namespace talvera {
namespace {

// The whole number `value` in `width` characters: digits filled with "0",
// or "N" and width − 1 digits when negative; the last digits when too wide.
std::string Digits(double value, int width, bool* fits = nullptr) {
  if (width <= 0) return {};
  const double whole = Round(value, 0);
  const bool negative = whole < 0;
  const std::string digits = FixedDigits(whole, 0);
  const size_t room = static_cast<size_t>(negative ? width - 1 : width);
  if (fits != nullptr && digits.size() > room) *fits = false;
  std::string out = digits.size() >= room ? digits.substr(digits.size() - room)
                                          : std::string(room - digits.size(), '0') + digits;
  return negative ? "N" + out : out;
}

}  // namespace

std::string AmountField(double value) { return Digits(value * 100, kAmountWidth); }

std::string NumberField(double value, int width) {
  return width == kAmountWidth ? AmountField(value) : Digits(value, width);
}

std::string TextField(std::string_view cp850, int width, TextFilter filter) {
  const std::string cleaned =
      filter == TextFilter::kAlphabetic ? F_ALFABET(cp850) : F_ALFANUM(cp850);
  const std::string_view filtered = Trim(cleaned);
  if (width == kOwnLength) return std::string(filtered);
  return PadRight(filtered, static_cast<size_t>(width));
}

std::string DateField(Date date, DateForm form) {
  const int width = form == DateForm::kYmd8 ? 8 : 6;
  if (date.blank()) return std::string(static_cast<size_t>(width), ' ');
  int y = 0, m = 0, d = 0;
  date.ToYmd(&y, &m, &d);
  char buf[16];
  if (form == DateForm::kYmd8) {
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  } else {
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", d, m, y % 100);
  }
  return buf;
}

std::string WriteField(const FilingField& field, const CompanySnapshot& s, bool* fits) {
  switch (field.type) {
    case FilingField::Type::kAmount:
      return Digits(field.number.Evaluate(s) * 100, kAmountWidth, fits);
    case FilingField::Type::kNumber:
      if (field.width == kAmountWidth) return Digits(field.number.Evaluate(s) * 100, kAmountWidth, fits);
      return Digits(field.number.Evaluate(s), field.width, fits);
    case FilingField::Type::kText:
      return TextField(field.text ? field.text(s) : std::string(), field.width, field.filter);
    case FilingField::Type::kDate:
      return DateField(field.date ? field.date(s) : Date(), field.form);
  }
  return {};
}

std::string WriteFields(const FilingPage& page, const CompanySnapshot& s,
                        std::vector<size_t>* overflows) {
  std::string out;
  for (const FilingField& f : page) {
    bool fits = true;
    const size_t at = out.size();
    out += WriteField(f, s, &fits);
    if (!fits && overflows != nullptr) overflows->push_back(at);
  }
  return out;
}

namespace filing {

FilingField A(Figure f) {
  FilingField field;
  field.number = std::move(f);
  return field;
}

FilingField N(int width, Figure f) {
  FilingField field;
  field.type = FilingField::Type::kNumber;
  field.width = width;
  field.number = std::move(f);
  return field;
}

FilingField X(int width, TextFigure t, TextFilter filter) {
  FilingField field;
  field.type = FilingField::Type::kText;
  field.width = width;
  field.text = std::move(t);
  field.filter = filter;
  return field;
}

FilingField D8(DateFigure d) {
  FilingField field;
  field.type = FilingField::Type::kDate;
  field.width = 8;
  field.date = std::move(d);
  field.form = DateForm::kYmd8;
  return field;
}

FilingField D6(DateFigure d) {
  FilingField field = D8(std::move(d));
  field.width = 6;
  field.form = DateForm::kDmy6;
  return field;
}

TextFigure Literal(std::string text) {
  return [text = std::move(text)](const CompanySnapshot&) { return text; };
}

TextFigure CompanyText(std::string field) {
  return [field = std::move(field)](const CompanySnapshot& s) { return s.Text(field); };
}

TextFigure SectionChars(std::string code, int row, int from, int length) {
  return [code = std::move(code), row, from, length](const CompanySnapshot& s) {
    return s.Chars(code, row, from, length);
  };
}

DateFigure CompanyDate(std::string field) {
  return [field = std::move(field)](const CompanySnapshot& s) { return s.DateField(field); };
}

std::vector<FilingField> ZeroAmounts(int n) {
  return std::vector<FilingField>(static_cast<size_t>(n), A(Figure()));
}

FilingField Spaces(int n) { return X(n, Literal("")); }

FilingPage Fields(std::initializer_list<FieldRun> runs) {
  FilingPage page;
  for (const FieldRun& run : runs) page.insert(page.end(), run.fields.begin(), run.fields.end());
  return page;
}

}  // namespace filing
}  // namespace talvera
