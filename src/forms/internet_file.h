// The preparation of the filing file of form 200 (INTDIREC): the screen
// that writes "\AEAT\200\20016nnn.SOC" for the open company and asks
// whether the declaration is to be marked as printed.
#ifndef TALVERA_FORMS_INTERNET_FILE_H_
#define TALVERA_FORMS_INTERNET_FILE_H_

#include <string>
#include <vector>

namespace talvera {

struct RunContext;

// "\AEAT\200\20016" + the company number in three digits + ".SOC".
std::string FilingFileName(int company);

// Writes the filing file of the open company (MNUMERO) whole: the folder
// created when it is missing, every value checked before the first byte
// is written, the bytes written under a temporary name and renamed, then
// read back and checked.  Returns nothing when the file is prepared,
// otherwise the messages for row 23 (code page 850): what went wrong, then
// what became of a previous file of the company, which is renamed
// "20016nnn.OLD" (or else erased) so that no file with figures other than
// the declaration's is left to be sent.
std::vector<std::string> WriteFilingFile(RunContext& ctx);

// The screen: "¿ IMPRIMIR ?" (a space writes the file, "-" does not), then
// "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?" sets ESTADO to "+ "
// or "- ".  When the file could not be written its messages wait on row 23
// and the question is not asked.
void INTDIREC(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_FORMS_INTERNET_FILE_H_
