// What the annual accounts read of the open company: its row of SOCEMPRE,
// the rows of its text sections and its memoria tables.  Reading only; the
// tables' current rows move, EMPRE is current afterwards.
#ifndef TALVERA_ACCOUNTS_ACCOUNTS_DATA_H_
#define TALVERA_ACCOUNTS_ACCOUNTS_DATA_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "model/declaration.h"

namespace talvera {

struct RunContext;

// The fields of a company row, texts as stored (padded to their width).
struct CompanyRecord {
  std::string NIF, NOMBRE, CODIGVIA, NOMBRVIA, NUMERVIA, ESCALVIA, PISOVIA, PUERTVIA;
  std::string MUNIC, CODIGPOS, PROVI, TELEFONO, CNAE, TOMO, FOLIO, HOJA;
  Date PERINI, PERFIN;
};

// The row of company MNUMERO; blank fields when there is none.
CompanyRecord ReadCompanyRecord(RunContext& ctx);

// The texts of the rows of a text section of MNUMERO that are not marked
// deleted, in order, each as stored (80 characters).
std::vector<std::string> SectionTexts(RunContext& ctx, std::string_view code);

// The 40 values of a memoria table, 2016 and 2015.
using MemoriaValues = Amounts<40>;

// AMEMO1 and AMEMO2 from rows 1 and 2 of the numeric section `code` ("M1"
// ... "M6") of MNUMERO, zeros when missing; true when the section exists.
bool LoadMemoria(RunContext& ctx, std::string_view code, MemoriaValues& AMEMO1,
                 MemoriaValues& AMEMO2);

// The company number as file names write it: three digits ("007").
std::string CompanyDigits(int number);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_ACCOUNTS_DATA_H_
