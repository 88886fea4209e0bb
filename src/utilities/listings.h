// Listings of declarations (main menu option 2, module socutili): the
// declarants of a range of company numbers with the state of their tax
// declaration (ESTADO), accounts figures (CUENTA) and accounts texts
// (MEMORIA), printed on the printer or written to "LISSOCIE.TXT" and opened
// in the viewer program MMEMDIRWIN.
#ifndef TALVERA_UTILITIES_LISTINGS_H_
#define TALVERA_UTILITIES_LISTINGS_H_

#include <array>
#include <string>
#include <string_view>

namespace talvera {

struct RunContext;

// The listing file, in the installation directory.
inline constexpr char kListingFile[] = "LISSOCIE.TXT";

// The three status words of one company in listing `option` ('1' to '4'),
// each 9 characters ("INACABADA", "PTE.IMPR.", "IMPRESA  " or blank), and
// whether the company belongs in the listing at all.
struct ListingLine {
  bool listed = false;
  std::array<std::string, 3> words;  // declaration, accounts figures, accounts texts
};
ListingLine ListingWords(char option, std::string_view estado, std::string_view cuenta,
                         std::string_view memoria);

// ENTRALIS: runs listing `option` ('1' to '4'), the answer of the listings
// menu (MOPCION): the limits, the confirmation, the selection, the printer
// or the listing file, and the viewer.  Returns to the menu.
void ENTRALIS(RunContext& ctx, char option);

}  // namespace talvera

#endif  // TALVERA_UTILITIES_LISTINGS_H_
