// Settings: the installation's preferences, the MMEM variables of the
// settings file SOCMEMOR.MEM.
//
// Each setting the program reads is a named member.  Variables found in the
// file that the program does not know are kept in `extra` and written back,
// so a file carried over from another year loses nothing.  Loading is
// additive: a variable missing from the file keeps its current value.
#ifndef TALVERA_STORE_SETTINGS_H_
#define TALVERA_STORE_SETTINGS_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/date.h"

namespace talvera {

// One variable of a memory file.
struct MemVar {
  enum class Type : char { kChar = 'C', kNumeric = 'N', kDate = 'D', kLogical = 'L' };
  std::string name;  // upper case, at most 10 characters
  Type type = Type::kChar;
  std::string text;      // kChar, code page 850
  double number = 0;     // kNumeric
  uint8_t width = 10;    // kNumeric display width
  uint8_t decimals = 0;  // kNumeric
  Date date;             // kDate
  bool logical = false;  // kLogical
};

struct Settings {
  // Defaults of the program (start-up step 2).
  std::string MMEMDOS = "+";
  std::string MMEMLASER = "-";
  std::string MMEMIMPRE = "+";
  std::string MMEMVALEN = "-";
  std::string MMEMSALTO = "+";
  std::string MMEMEUROS = "+";
  std::string MMEMLIMI2 = "+";
  std::string MMEMREFER = "+";
  std::string MMEMSOLO1 = "-";
  std::string MMEMCOLA1 = "-";
  std::string MMEMIMPWIN = "+";
  std::string MMEMDIRWIN = std::string("C:\\WINDOWS\\NOTEPAD") + std::string(22, ' ');
  std::string MMEMPRENOM = std::string(40, ' ');
  std::string MMEMPREDIR = std::string(30, ' ');
  std::string MMEMPRENUM = std::string(4, ' ');
  std::string MMEMPREMUN = std::string(30, ' ');
  std::string MMEMPREPRO = std::string(20, ' ');
  std::string MMEMPRECOD = std::string(5, ' ');
  std::string MMEMPRETEL = std::string(9, ' ');
  std::string MMEMPRETIP = "+";
  std::string MMEMPRENIF = std::string(9, ' ');
  std::string MMEMPRECOR = std::string(50, ' ');

  // Settings without a program default: normally from the file or its
  // template; these are the safe values used when neither exists.
  std::string MMEMCONFIR = "-";
  std::string MMEMCOLOR = "+";
  std::string MMEMAVISO = "\a";
  double MMEMCURSOR = 1;
  double MMEMPAGINA = 66;
  std::string MMEMDIRANT = "TALV15  ";
  std::string MMEMDISTRI = std::string(38, ' ');
  std::string MMEMLINEA1 = std::string(40, ' ');
  std::string MMEMLINEA2 = std::string(40, ' ');
  std::string MMEMLINEA3 = std::string(40, ' ');
  std::string MMEMLINEA4 = std::string(40, ' ');
  std::string MMEMLINEA5 = std::string(40, ' ');
  std::string MMEMLINEA6 = std::string(40, ' ');
  std::string MMEMLUGAR = std::string(20, ' ');

  // Variables of the file that no named member stands for, in file order.
  std::vector<MemVar> extra;
  // Display width and decimals of numeric settings as last read, by name.
  std::map<std::string, std::pair<uint8_t, uint8_t>> numeric_format;
};

// The settings delivered in the template SOCMEMOR.RES: the safe values,
// with confirm mode on, so that a field typed full waits for Enter and the
// habitual "amount + Enter" never skips the next line.  Configuraciones
// switches it off for those who type without Enter.
inline Settings DeliveredSettings() {
  Settings s;
  s.MMEMCONFIR = "+";
  return s;
}

}  // namespace talvera

#endif  // TALVERA_STORE_SETTINGS_H_
