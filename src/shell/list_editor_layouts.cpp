// The layouts of the lists: one table per list.  To add a list, add its
// table to Layouts() (fields in layout order, A_VAR1 first) and its text
// block to the texts table.
#include <algorithm>
#include <map>
#include <utility>

#include "platform/codepage.h"
#include "shell/list_editor_engine.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr ListFieldKind kText = ListFieldKind::kText;
constexpr ListFieldKind kNumber = ListFieldKind::kNumber;
constexpr ListKeys kCalc = ListKeys::kCalculator;
constexpr ListKeys kCalcEuro = ListKeys::kCalculatorAndConverter;

// Help texts shared by several lists (UTF-8 here, code page 850 once the
// tables are built).
constexpr const char* kPersonHelp = "Persona : [F]ísica / [J]urídica";
constexpr const char* kProvinceHelp = "Código Provincial";
constexpr const char* kCountryKeyHelp = "Clave País";
constexpr const char* kCountryNameHelp = "Nombre País";
constexpr const char* kRepresentativeHelp = "Representante : [X] Si";
constexpr const char* kAmountMask = "99999,999.99";
constexpr const char* kPercentMask = "999.99";

// A field at positions first..first+width-1 of row 1.
ListField Field(int var, int first, int width, ListFieldKind kind, int col, const char* mask) {
  ListField f;
  f.var = var;
  f.first = first;
  f.width = width;
  f.kind = kind;
  f.col = col;
  f.mask = mask;
  return f;
}

// A text field with its accepted values and help.
ListField Text(int var, int first, int width, int col, const char* mask, const char* accepted = "",
               const char* help = "") {
  ListField f = Field(var, first, width, kText, col, mask);
  f.accepted = accepted;
  f.help = help;
  return f;
}

// An amount written STR(value, 10, 2) with both calculator keys.
ListField Amount(int var, int first, int col) {
  ListField f = Field(var, first, 10, kNumber, col, kAmountMask);
  f.decimals = 2;
  f.keys = kCalcEuro;
  return f;
}

// A percentage written STR(value, 6, 2) with the calculator key.
ListField Percentage(int var, int first, int col) {
  ListField f = Field(var, first, 6, kNumber, col, kPercentMask);
  f.decimals = 2;
  f.keys = kCalc;
  return f;
}

// A first field that holds a tax identification number.
ListField Nif(int var, int col) {
  ListField f = Text(var, 1, 10, col, "@!");
  f.rule = ListRule::kNif;
  return f;
}

ListSpec Activities() {  // "I2", identification page 2
  return {.code = "I2",
          .fields = {Text(1, 1, 50, 2, "@!"), Text(2, 51, 6, 68, "!!!!!!")},
          .state_fields = kAllStateFields};
}

ListSpec Persons() {  // "I4", identification page 4: two rows per person
  ListField office = Text(4, 47, 1, 60, "!", "1234567890 R");
  office.rule = ListRule::kOffice;
  ListField office_data = Field(9, 1, 78, kText, 0, "");
  office_data.row = 2;
  office_data.rule = ListRule::kOfficeData;
  return {
      .code = "I4",
      .rows_per_entry = 2,
      .fields = {Nif(1, 2), Text(2, 11, 35, 13, "@!"), Text(3, 46, 1, 56, "!", "FJ", kPersonHelp),
                 office, Text(5, 48, 1, 64, "!", " +", "Firma I.Sociedades : [+] Sí"),
                 Text(6, 49, 1, 68, "!", " +", "Firma Certificado : [+] Sí"),
                 Text(7, 50, 1, 72, "!", "PS ", "En Junta : [P]residente / [S]ecretario"),
                 Text(8, 51, 1, 76, "!", " +", "Firma Cuentas Anuales : [+] Sí"), office_data},
      .state_fields = kAllStateFields};
}

ListSpec Participations() {  // "P1", form page 2
  return {
      .code = "P1",
      .fields = {Nif(1, 2), Text(2, 11, 35, 13, "@!"), Text(3, 46, 2, 53, "##", "", kProvinceHelp),
                 Amount(4, 48, 59), Percentage(5, 58, 72)},
      .state_fields = kAllStateFields};
}

ListSpec Shareholders() {  // "P2", form page 2
  ListField rest_persons = Percentage(8, 60, 72);
  rest_persons.rule = ListRule::kListWide;
  rest_persons.keys = ListKeys::kNone;
  rest_persons.screen_row = 19;
  ListField rest_entities = Percentage(9, 66, 72);
  rest_entities.rule = ListRule::kListWide;
  rest_entities.keys = ListKeys::kNone;
  rest_entities.screen_row = 20;
  return {
      .code = "P2",
      .fields = {Nif(1, 2), Text(2, 11, 29, 21, "@!"), Text(3, 40, 2, 55, "##", "", kProvinceHelp),
                 Amount(4, 42, 59), Percentage(5, 52, 72),
                 Text(6, 58, 1, 18, "!", "FJ", kPersonHelp),
                 Text(7, 59, 1, 14, "!", "X ", kRepresentativeHelp), rest_persons, rest_entities},
      .state_fields = kEstado};
}

ListSpec TaxHavenPersons() {  // "P3", form page 19
  return {.code = "P3",
          .fields = {Text(1, 1, 17, 2, "@!"), Text(2, 18, 21, 20, "@!"),
                     Text(3, 39, 1, 44, "!", "FJ", kPersonHelp),
                     Text(4, 40, 2, 48, "!!", "", kCountryKeyHelp),
                     Text(5, 42, 11, 53, "@!", "", kCountryNameHelp), Amount(6, 53, 66)},
          .state_fields = kEstado,
          .flag = ListFlag::kTaxHavens};
}

ListSpec TaxHavenInvestments() {  // "P4", form page 19
  return {.code = "P4",
          .fields = {Text(1, 1, 1, 3, "!", "ABC ", " [A] Capital/[B] I.Invers./[C] R.Fija "),
                     Text(2, 2, 23, 7, "@!"), Text(3, 25, 20, 32, "@!", "", kCountryNameHelp),
                     Text(4, 45, 2, 54, "!!", "", kCountryKeyHelp), Amount(5, 47, 59),
                     Percentage(6, 57, 72)},
          .state_fields = kEstado,
          .flag = ListFlag::kTaxHavens};
}

ListSpec Members() {  // "T1", form page 22
  ListField share = Amount(4, 42, 57);
  share.rule = ListRule::kComputed;
  share.keys = ListKeys::kNone;
  ListField percentage = Field(5, 52, 8, kNumber, 70, "999.9999");
  percentage.decimals = 4;
  percentage.keys = kCalc;
  percentage.rule = ListRule::kPercentage;
  return {.code = "T1",
          .fields = {Nif(1, 2), Text(2, 11, 29, 24, "@!"),
                     Text(3, 40, 2, 54, "##", "", kProvinceHelp), share, percentage,
                     Text(6, 60, 1, 17, "!", "FJ",
                          "Persona : [F]ísica / [J]urídica / [N]o Identificados"),
                     Text(7, 61, 1, 21, "!", "RX",
                          "Residente : [R] Sí / [X] No. En impresión sólo si "
                          "Agrupac.Eur.Int.Eco."),
                     Text(8, 62, 1, 13, "!", "X ", kRepresentativeHelp)},
          .state_fields = kEstado,
          .members = true};
}

ListSpec RelatedParties() {  // "VI", form page 20
  ListField operation = Text(7, 56, 2, 56, "!!", "1 2 3 4 5 6 7 8 9 10111213",
                             "Tipo Operación : s/Manual IS de 1 a 13");
  operation.shown_mask = "##";
  return {.code = "VI",
          .fields = {Text(1, 1, 15, 2, "@!"), Text(2, 16, 26, 22, "@!"),
                     Text(3, 42, 2, 53, "!!", "", "Código Provincial/País"), Amount(4, 44, 66),
                     Text(5, 54, 1, 19, "!", "FJ", kPersonHelp),
                     Text(6, 55, 1, 50, "!", "ABCDEFGHIJKL",
                          "Tipo Vinculación : letras A-L art. 16.3 LIS"),
                     operation, Text(8, 58, 1, 60, "!", "IP", "[I] Ingreso /[P] Pago"),
                     Text(9, 59, 2, 63, "!!", "", "Método Valor : Número y letra art. 16.4 LIS")},
          .state_fields = kEstado,
          .flag = ListFlag::kRelatedParties};
}

// Help texts to code page 850, the one place the tables are converted.
ListSpec Converted(ListSpec spec) {
  for (ListField& f : spec.fields) f.help = Utf8ToCp850(f.help);
  return spec;
}

using LayoutMap = std::map<std::string, ListSpec, std::less<>>;

LayoutMap BuildLayouts() {
  LayoutMap layouts;
  for (ListSpec spec : {Activities(), Persons(), Participations(), Shareholders(),
                        TaxHavenPersons(), TaxHavenInvestments(), Members(), RelatedParties()}) {
    std::string code = spec.code;
    layouts.emplace(std::move(code), Converted(std::move(spec)));
  }
  return layouts;
}

const LayoutMap& Layouts() {
  static const LayoutMap layouts = BuildLayouts();
  return layouts;
}

}  // namespace

std::vector<const ListField*> ListSpec::LineFields() const {
  std::vector<const ListField*> line;
  for (const ListField& f : fields) {
    if (f.on_line()) line.push_back(&f);
  }
  std::stable_sort(line.begin(), line.end(),
                   [](const ListField* a, const ListField* b) { return a->col < b->col; });
  return line;
}

const ListSpec* FindListSpec(std::string_view code) {
  const auto& layouts = Layouts();
  const auto it = layouts.find(code);
  return it == layouts.end() ? nullptr : &it->second;
}

}  // namespace talvera
