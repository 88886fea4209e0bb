#include "store/table_structures.h"

#include "platform/dbf_value.h"
#include "platform/fixed_text.h"

namespace talvera {
namespace {

KeyExpression ParsedKey(std::string_view text) {
  KeyExpression key;
  Status s = KeyExpression::Parse(text, &key);
  (void)s;  // the texts below are known to be valid
  return key;
}

std::vector<DbfFieldSpec> SocempreFields() {
  return {
      {"NUMERO", 'N', 3, 0},   {"NOMBRE", 'C', 35, 0},   {"NIF", 'C', 10, 0},
      {"DELEG", 'C', 20, 0},   {"ADMIN", 'C', 20, 0},    {"CODIGADM", 'C', 5, 0},
      {"PERINI", 'D', 8, 0},   {"PERFIN", 'D', 8, 0},    {"PERIODO", 'C', 1, 0},
      {"CNAE", 'C', 4, 0},     {"CODIGVIA", 'C', 2, 0},  {"NOMBRVIA", 'C', 30, 0},
      {"NUMERVIA", 'C', 3, 0}, {"ESCALVIA", 'C', 2, 0},  {"PISOVIA", 'C', 2, 0},
      {"PUERTVIA", 'C', 2, 0}, {"TELEFONO", 'C', 10, 0}, {"CODIGPOS", 'C', 5, 0},
      {"MUNIC", 'C', 25, 0},   {"PROVI", 'C', 20, 0},    {"TOMO", 'C', 6, 0},
      {"FOLIO", 'C', 6, 0},    {"HOJA", 'C', 8, 0},      {"ESTADO", 'C', 2, 0},
      {"CUENTA", 'C', 2, 0},   {"MEMORIA", 'C', 2, 0},   {"CARACTER", 'C', 2, 0},
  };
}

std::vector<DbfFieldSpec> SocdatosFields() {
  std::vector<DbfFieldSpec> fields = {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}};
  for (int n = 1; n <= kDatosValueCount; ++n) {
    fields.push_back({DatosValueName(n), 'N', kDatosValueWidth, kDatosValueDecimals});
  }
  return fields;
}

}  // namespace

const TableDefinition& SocempreTable() {
  static const TableDefinition table{"SOCEMPRE.DBF", "SOCEMPRE.NDX",   "SOCEMPRE.RES",
                                     "EMPRE",        SocempreFields(), ParsedKey("NUMERO")};
  return table;
}

const TableDefinition& SoccaracTable() {
  static const TableDefinition table{
      "SOCCARAC.DBF",
      "SOCCARAC.NDX",
      "SOCCARAC.RES",
      "CARAC",
      {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', kCaracTextWidth, 0}},
      ParsedKey("STR(EMPRESA,3)+APARTADO")};
  return table;
}

const TableDefinition& SocdatosTable() {
  static const TableDefinition table{"SOCDATOS.DBF",   "SOCDATOS.NDX",
                                     "SOCDATOS.RES",   "DATOS",
                                     SocdatosFields(), ParsedKey("STR(EMPRESA,3)+APARTADO")};
  return table;
}

const TableDefinition& SoctextoTable() {
  static const TableDefinition table{"SOCTEXTO.DBF",
                                     "SOCTEXTO.NDX",
                                     "",
                                     "TEXTO",
                                     {{"CLAVE", 'C', 2, 0}, {"TEXTO", 'C', kTextoTextWidth, 0}},
                                     ParsedKey("CLAVE")};
  return table;
}

std::vector<const TableDefinition*> InstallationTables() {
  return {&SoctextoTable(), &SocempreTable(), &SoccaracTable(), &SocdatosTable()};
}

const std::vector<DbfFieldSpec>& LibrosFields() {
  static const std::vector<DbfFieldSpec> fields = {
      {"NOMBRE", 'C', 35, 0},   {"NIF", 'C', 10, 0},     {"CODIGVIA", 'C', 2, 0},
      {"NOMBRVIA", 'C', 30, 0}, {"NUMERVIA", 'C', 3, 0}, {"CODIGPOS", 'C', 5, 0},
      {"MUNIC", 'C', 25, 0},    {"PERFIN", 'D', 8, 0},   {"HOJA", 'C', 8, 0},
  };
  return fields;
}

std::string DatosValueName(int n) {
  std::string name = "V00";
  name[1] = static_cast<char>('0' + n / 10);
  name[2] = static_cast<char>('0' + n % 10);
  return name;
}

std::string SectionKey(int company, std::string_view code) {
  return Str(company, 3) + PadRight(code, 2);
}

}  // namespace talvera
