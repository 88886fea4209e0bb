// Identification data of a declarant: the four identification pages and the
// creation of a new company.
#ifndef TALVERA_ENTRY_IDENTIFICATION_H_
#define TALVERA_ENTRY_IDENTIFICATION_H_

namespace talvera {

struct RunContext;

// Runs the identification pages of the open company, or creates a new one
// when MNUMERO is 999; a creation that is abandoned leaves MNUMERO 0.
void ENTRACAR(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_IDENTIFICATION_H_
