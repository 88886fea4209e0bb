// The structures and index keys of the program's tables: SOCEMPRE,
// SOCCARAC, SOCDATOS, SOCTEXTO, and LIBROS written by the transfer.
//
// This is the one place that knows field names, types and widths; the
// templates (".RES"), the benchmarks and the tests create tables from here.
#ifndef TALVERA_STORE_TABLE_STRUCTURES_H_
#define TALVERA_STORE_TABLE_STRUCTURES_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_format.h"
#include "platform/dbf_key.h"

namespace talvera {

// One of the four tables of the installation.
struct TableDefinition {
  std::string file;           // "SOCDATOS.DBF"
  std::string index_file;     // "SOCDATOS.NDX"
  std::string template_file;  // "SOCDATOS.RES"; empty for SOCTEXTO
  std::string alias;          // "DATOS"
  std::vector<DbfFieldSpec> fields;
  KeyExpression key;
};

// SOCEMPRE: one row per company, index on NUMERO (numeric).
const TableDefinition& SocempreTable();
// SOCCARAC: text sections, index on STR(EMPRESA,3)+APARTADO.
const TableDefinition& SoccaracTable();
// SOCDATOS: numeric sections, index on STR(EMPRESA,3)+APARTADO.
const TableDefinition& SocdatosTable();
// SOCTEXTO: texts of screens and pages, index on CLAVE.
const TableDefinition& SoctextoTable();
// The four in the order of their work areas 1 to 4: SOCTEXTO, SOCEMPRE,
// SOCCARAC, SOCDATOS.
std::vector<const TableDefinition*> InstallationTables();

// LIBROS.DBF: the company fields the transfer writes (no index).
const std::vector<DbfFieldSpec>& LibrosFields();

// SOCDATOS holds values 1 to 70 of a section row in fields 3 to 72,
// named V01 to V70, each N(13,2): amounts up to 999,999,999.99 with sign.
inline constexpr int kDatosValueCount = 70;
inline constexpr int kDatosValueWidth = 13;
inline constexpr int kDatosValueDecimals = 2;
// The field number of value n (1-based): n + 2.
inline constexpr int DatosValueField(int n) { return n + 2; }
// The field name of value n: "V01" ... "V70".
std::string DatosValueName(int n);

// Width of TEXTO in SOCCARAC (the readers take up to character 79).
inline constexpr int kCaracTextWidth = 80;
// Width of TEXTO in SOCTEXTO.
inline constexpr int kTextoTextWidth = 78;

// The index key of a section: the company number right-aligned in three
// characters and the two-character code ("  7B " for company 7, "B ").
std::string SectionKey(int company, std::string_view code);

}  // namespace talvera

#endif  // TALVERA_STORE_TABLE_STRUCTURES_H_
