// The layouts of the lists: one table per list, over the columns of the
// sections' layouts (model/text_rows.h).  To add a list, add its
// table to Layouts() (fields in layout order, A_VAR1 first) and its text
// block to the texts table.
#include <algorithm>
#include <map>
#include <utility>

#include "model/text_rows.h"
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

// A field in the columns `c` of row 1.
ListField Field(int var, Cols c, ListFieldKind kind, int col, const char* mask) {
  ListField f;
  f.var = var;
  f.first = c.first;
  f.width = c.width;
  f.kind = kind;
  f.col = col;
  f.mask = mask;
  return f;
}

// A text field with its accepted values and help.
ListField Text(int var, Cols c, int col, const char* mask, const char* accepted = "",
               const char* help = "") {
  ListField f = Field(var, c, kText, col, mask);
  f.accepted = accepted;
  f.help = help;
  return f;
}

// An amount written STR(value, 10, 2) with both calculator keys.
ListField Amount(int var, Cols c, int col) {
  ListField f = Field(var, c, kNumber, col, kAmountMask);
  f.decimals = 2;
  f.keys = kCalcEuro;
  return f;
}

// A percentage written STR(value, 6, 2) with the calculator key.
ListField Percentage(int var, Cols c, int col) {
  ListField f = Field(var, c, kNumber, col, kPercentMask);
  f.decimals = 2;
  f.keys = kCalc;
  return f;
}

// A first field that holds a tax identification number.
ListField Nif(int var, Cols c, int col) {
  ListField f = Text(var, c, col, "@!");
  f.rule = ListRule::kNif;
  return f;
}

ListSpec Activities() {  // "I2", identification page 2
  return {.code = "I2",
          .fields = {Text(1, i2::kName, 2, "@!"), Text(2, i2::kCode, 68, "!!!!!!")},
          .state_fields = kAllStateFields};
}

ListSpec Persons() {  // "I4", identification page 4: two rows per person
  ListField office = Text(4, i4::kOffice, 60, "!", "1234567890 R");
  office.rule = ListRule::kOffice;
  ListField office_data = Field(9, i4::kOfficeRow, kText, 0, "");
  office_data.row = 2;
  office_data.rule = ListRule::kOfficeData;
  return {
      .code = "I4",
      .rows_per_entry = 2,
      .fields = {Nif(1, i4::kNif, 2), Text(2, i4::kName, 13, "@!"),
                 Text(3, i4::kKind, 56, "!", "FJ", kPersonHelp), office,
                 Text(5, i4::kSignsReturn, 64, "!", " +", "Firma I.Sociedades : [+] Sí"),
                 Text(6, i4::kSignsCertificate, 68, "!", " +", "Firma Certificado : [+] Sí"),
                 Text(7, i4::kAtMeeting, 72, "!", "PS ", "En Junta : [P]residente / [S]ecretario"),
                 Text(8, i4::kSignsAccounts, 76, "!", " +", "Firma Cuentas Anuales : [+] Sí"),
                 office_data},
      .state_fields = kAllStateFields};
}

ListSpec Participations() {  // "P1", form page 2
  return {
      .code = "P1",
      .fields = {Nif(1, p1::kNif, 2), Text(2, p1::kName, 13, "@!"),
                 Text(3, p1::kProvince, 53, "##", "", kProvinceHelp), Amount(4, p1::kAmount, 59),
                 Percentage(5, p1::kPercentage, 72)},
      .state_fields = kAllStateFields};
}

ListSpec Shareholders() {  // "P2", form page 2
  ListField rest_persons = Percentage(8, p2::kRestOfPersons, 72);
  rest_persons.rule = ListRule::kListWide;
  rest_persons.keys = ListKeys::kNone;
  rest_persons.screen_row = 19;
  ListField rest_entities = Percentage(9, p2::kRestOfEntities, 72);
  rest_entities.rule = ListRule::kListWide;
  rest_entities.keys = ListKeys::kNone;
  rest_entities.screen_row = 20;
  return {
      .code = "P2",
      .fields = {Nif(1, p2::kNif, 2), Text(2, p2::kName, 21, "@!"),
                 Text(3, p2::kProvince, 55, "##", "", kProvinceHelp), Amount(4, p2::kAmount, 59),
                 Percentage(5, p2::kPercentage, 72), Text(6, p2::kKind, 18, "!", "FJ", kPersonHelp),
                 Text(7, p2::kRepresentative, 14, "!", "X ", kRepresentativeHelp), rest_persons,
                 rest_entities},
      .state_fields = kEstado};
}

ListSpec TaxHavenPersons() {  // "P3", form page 19
  return {.code = "P3",
          .fields = {Text(1, p3::kNif, 2, "@!"), Text(2, p3::kName, 20, "@!"),
                     Text(3, p3::kKind, 44, "!", "FJ", kPersonHelp),
                     Text(4, p3::kCountryKey, 48, "!!", "", kCountryKeyHelp),
                     Text(5, p3::kCountryName, 53, "@!", "", kCountryNameHelp),
                     Amount(6, p3::kAmount, 66)},
          .state_fields = kEstado,
          .flag = ListFlag::kTaxHavens};
}

ListSpec TaxHavenInvestments() {  // "P4", form page 19
  return {.code = "P4",
          .fields = {Text(1, p4::kKind, 3, "!", "ABC ", " [A] Capital/[B] I.Invers./[C] R.Fija "),
                     Text(2, p4::kName, 7, "@!"),
                     Text(3, p4::kCountryName, 32, "@!", "", kCountryNameHelp),
                     Text(4, p4::kCountryKey, 54, "!!", "", kCountryKeyHelp),
                     Amount(5, p4::kAmount, 59), Percentage(6, p4::kPercentage, 72)},
          .state_fields = kEstado,
          .flag = ListFlag::kTaxHavens};
}

ListSpec Members() {  // "T1", form page 22
  ListField share = Amount(4, t1::kShare, 57);
  share.rule = ListRule::kComputed;
  share.keys = ListKeys::kNone;
  ListField percentage = Field(5, t1::kPercentage, kNumber, 70, "999.9999");
  percentage.decimals = t1::kPercentageDecimals;
  percentage.keys = kCalc;
  percentage.rule = ListRule::kPercentage;
  return {.code = "T1",
          .fields = {Nif(1, t1::kNif, 2), Text(2, t1::kName, 24, "@!"),
                     Text(3, t1::kProvince, 54, "##", "", kProvinceHelp), share, percentage,
                     Text(6, t1::kKind, 17, "!", "FJ",
                          "Persona : [F]ísica / [J]urídica / [N]o Identificados"),
                     Text(7, t1::kResidence, 21, "!", "RX",
                          "Residente : [R] Sí / [X] No. En impresión sólo si "
                          "Agrupac.Eur.Int.Eco."),
                     Text(8, t1::kRepresentative, 13, "!", "X ", kRepresentativeHelp)},
          .state_fields = kEstado,
          .members = true};
}

ListSpec RelatedParties() {  // "VI", form page 20
  ListField operation = Text(7, vi::kOperation, 56, "!!", "1 2 3 4 5 6 7 8 9 10111213",
                             "Tipo Operación : s/Manual IS de 1 a 13");
  operation.shown_mask = "##";
  return {.code = "VI",
          .fields = {Text(1, vi::kNif, 2, "@!"), Text(2, vi::kName, 22, "@!"),
                     Text(3, vi::kProvince, 53, "!!", "", "Código Provincial/País"),
                     Amount(4, vi::kAmount, 66), Text(5, vi::kKind, 19, "!", "FJ", kPersonHelp),
                     Text(6, vi::kRelation, 50, "!", "ABCDEFGHIJKL",
                          "Tipo Vinculación : letras A-L art. 16.3 LIS"),
                     operation, Text(8, vi::kIncomeOrPayment, 60, "!", "IP", "[I] Ingreso /[P] Pago"),
                     Text(9, vi::kMethod, 63, "!!", "", "Método Valor : Número y letra art. 16.4 LIS")},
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
