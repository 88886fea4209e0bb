// The preparation of the filing file of form 200 (INTDIREC): the screen
// that writes "\AEAT\200\20016nnn.SOC" for the open company and asks
// whether the declaration is to be marked as printed.
#ifndef TALVERA_FORMS_INTERNET_FILE_H_
#define TALVERA_FORMS_INTERNET_FILE_H_

#include <string>

namespace talvera {

struct RunContext;

// "\AEAT\200\20016" + the company number in three digits + ".SOC".
std::string FilingFileName(int company);

// Writes the filing file of the open company (MNUMERO) whole: the folder
// created when it is missing, every value checked before the first byte
// is written, the bytes written under a temporary name and renamed, then
// read back and checked.  Returns "" when the file is prepared, otherwise
// the message for row 23 (code page 850); no file is then left behind.
std::string WriteFilingFile(RunContext& ctx);

// The screen: "¿ IMPRIMIR ?" (a space writes the file, "-" does not), then
// "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?" sets ESTADO to "+ "
// or "- ".
void INTDIREC(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_FORMS_INTERNET_FILE_H_
