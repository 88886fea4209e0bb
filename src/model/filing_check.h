// The check before filing: what a declaration lacks, or has that does not
// agree, when it is finished, when its filing file is written and when its
// annual accounts go to the registry's deposit.
//
// A return is filed once and signed; before the file is written the user
// reads what the check finds and decides.  The check blocks nothing: it is
// a pure function of the company snapshot (and of the few facts outside
// it, such as whether the registry's deposit file is there) that gives
// each finding with the page and field where it is put right.  Nothing
// found, nothing shown.
//
//   const std::vector<Finding> found =
//       CheckDeclaration(LoadCompanySnapshot(ctx, 7), CheckFor::kFilingFile, facts);
//
// What each moment looks at:
//
// | Item                                                        | Finish | File | Deposit |
// |-------------------------------------------------------------|--------|------|---------|
// | the company's NIF: blank, wrong control, not a NIF          |   x    |  x   |    x    |
// | NIFs of administrators and signers ("I4"), shareholders     |   x    |  x   |         |
// | ("P2"), members of a transparent entity ("T1", regime 3):   |        |      |         |
// | blank or wrong control (a foreign identifier is not judged) |        |      |         |
// | the IBAN of "BA": not 24 characters, check digits wrong     |   x    |  x   |         |
// | the balance sheet of 2016 or 2015 out of balance            |   x    |  x   |    x    |
// | the result of the profit and loss account not the one the   |   x    |  x   |         |
// | corrections ("A1" value 1) start from                       |        |      |         |
// | the settlement never run (no "L5"), or older than the last  |   x    |  x   |         |
// | change (ESTADO not "L ", "- " or "+ ")                      |        |      |         |
// | nobody signs the return; a signer without the date of       |   x    |  x   |         |
// | appointment; a tax period that page 1 would not accept      |        |      |         |
// | the certificate: no meeting date, audited without the pages |   x    |      |    x    |
// | of the auditors' report, convened with 0 % approving        |        |      |         |
// | no memoria tables, no management report, no certificate     |        |      |    x    |
// | \D2_2016\nnn\DEPOSITO.XML not there                         |        |      |    x    |
#ifndef TALVERA_MODEL_FILING_CHECK_H_
#define TALVERA_MODEL_FILING_CHECK_H_

#include <string>
#include <vector>

#include "model/snapshot.h"

namespace talvera {

// The moment of the check.
enum class CheckFor { kFinishing, kFilingFile, kDeposit };

// What the check needs to know that the snapshot does not hold.
struct CheckFacts {
  int fiscal_year = 2016;             // the year the periods belong to
  bool deposit_file_present = true;   // the registry's DEPOSITO.XML of the company
};

// One thing found: what it is, and where the user puts it right (an option
// of the declaration menu, its page and field).  Code page 850, each at most
// kFindingWidth characters.
struct Finding {
  std::string what;
  std::string where;
  bool operator==(const Finding&) const = default;
};
inline constexpr size_t kFindingWidth = 74;

// Everything the check finds for the moment, in the order of the
// declaration menu's options; empty when nothing is missing.
std::vector<Finding> CheckDeclaration(const CompanySnapshot& s, CheckFor moment,
                                      const CheckFacts& facts = {});

// The registry's deposit file of a company, by the program's name
// ("\D2_2016\007\DEPOSITO.XML").
std::string DepositFileName(int company);

}  // namespace talvera

#endif  // TALVERA_MODEL_FILING_CHECK_H_
