// The pages of the annual accounts, drawn on the screen or printed by the
// accounts viewer and written to text files by the deposit exports.
//
// Every page walks a run of SOCTEXTO with the line writer (F_VISSO) and
// pauses between screenfuls; on the screen the body is cleared after each
// pause and the page goes on at line 2 (line 3 inside the memoria tables).
// A page returns false when the user ended it with End at a pause.  The
// session's MLIN says where it starts (2 on the screen).
//
// Runs and the records each page walks:
//   "b "  80  balance sheet (also the form viewer's balance page)
//   "pe"  97  profit and loss (78), then the distribution of the result (19)
//   "ME"  459 the memoria's text; its tables walk "pe", "M1".."M6"
//   "M1" 53, "M2" 67, "M3" 70, "M4" 27, "M5" 29, "M6" 8: the memoria tables
//        (their labels are also the rows of the entry pages)
//   "IG"  14  the management report;  "CJ"  56  the certificate
#ifndef TALVERA_ACCOUNTS_ACCOUNTS_PAGES_H_
#define TALVERA_ACCOUNTS_ACCOUNTS_PAGES_H_

namespace talvera {

class PrintSession;

// Records of "pe" the profit and loss page walks; the distribution of the
// result (memoria table MP3) follows them.
inline constexpr int kProfitAndLossTexts = 78;

bool VISCU1(PrintSession& ps);     // "1" balance sheet
bool VISCU2(PrintSession& ps);     // "2" profit and loss
bool F_VISCUM1(PrintSession& ps);  // "M" the memoria
bool VISCUI(PrintSession& ps);     // "I" management report (nothing without "IG")
bool VISCUC(PrintSession& ps);     // "C" certificate (wording by MDEPODIGI)
bool VISCUR(PrintSession& ps);     // "R" administrators

// The memoria tables inside page "M".
bool F_V_MP3(PrintSession& ps);
bool F_V_MP5(PrintSession& ps);
bool F_V_MP6(PrintSession& ps);
bool F_V_MP7(PrintSession& ps);
bool F_V_MP10(PrintSession& ps);
bool F_V_MP11(PrintSession& ps);
bool F_V_MP12(PrintSession& ps);
bool F_V_MP13(PrintSession& ps);
bool F_V_MP15(PrintSession& ps);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_ACCOUNTS_PAGES_H_
