// The settings file SOCMEMOR.MEM: a memory file of named values read into
// and written from Settings.
//
// Layout of one record (little-endian), then byte 26 after the last record:
//
//   offset 0   11 bytes  name, upper case, at most 10 characters, padded with 0
//   offset 11   1 byte   type letter + 128: 195 C, 206 N, 196 D, 204 L
//   offset 12   4 bytes  0
//   offset 16   2 bytes  C: text length + 1 (65535 at most);
//                        N: byte 16 display width, byte 17 decimals;
//                        D and L: 1, 0
//   offset 18  14 bytes  0
//   offset 32            value: C the text and a byte 0; N an IEEE double;
//                        D an IEEE double holding the Julian day number
//                        (0 for a blank date); L one byte, 1 or 0
//
// The file is small and always read and written whole.  Writing replaces it
// atomically, so another workstation never reads half a file.
#ifndef TALVERA_STORE_SETTINGS_FILE_H_
#define TALVERA_STORE_SETTINGS_FILE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/settings.h"

namespace talvera {

inline constexpr char kSettingsFileName[] = "SOCMEMOR.MEM";
inline constexpr uint8_t kMemEndByte = 26;
inline constexpr size_t kMemHeaderSize = 32;

// One named setting of Settings: its name in the file, its type and the
// member that holds it (`text` for kChar, `number` for kNumeric).
struct SettingField {
  const char* name;
  MemVar::Type type;
  std::string Settings::*text;
  double Settings::*number;
  // Display width and decimals written for a number never read from a file.
  uint8_t width;
  uint8_t decimals;
};

// Every named setting, in the order they are written to the file.
std::span<const SettingField> SettingFields();
// The named setting called `name` (upper case), or nullptr.
const SettingField* FindSettingField(std::string_view name);

// The file image of `vars`, end byte included.  InvalidArgument (naming the
// variable) for a name that is empty, longer than 10 characters or not made
// of letters, digits and "_".  A text longer than 65534 bytes is cut to
// 65534 so that the length field still describes the record.
Status EncodeMemFile(const std::vector<MemVar>& vars, std::string* bytes);

// Reads a file image.  On damage (a truncated record, a bad name or type
// byte, a value running past the end, a missing end byte) returns Corruption
// with `file_name` as context and the offset of the damage; `*vars` then
// holds the records before the damage.  Names are upper-cased.
Status DecodeMemFile(std::string_view bytes, std::string_view file_name, std::vector<MemVar>* vars);

// The variables written for `settings`: every named setting in the order of
// SettingFields(), then the extra variables whose names begin with "MMEM",
// in the order they were read.
std::vector<MemVar> SettingsToMemVars(const Settings& settings);

// Gives one variable read from a file to `settings`.  A named setting takes
// the value when the type matches (a numeric setting also takes a text that
// is a number, and a number remembers its width and decimals); a value of
// another type, or a number that is not finite, is ignored and the setting
// keeps its value.  Any other name becomes or replaces an extra variable.
void ApplyMemVar(const MemVar& var, Settings* settings);

// Load (additive): reads the file at `path` over `*settings`.  A missing file
// is NotFound and changes nothing.  A damaged file is Corruption naming the
// file; the records before the damage have been applied.
Status LoadSettings(const std::string& path, Settings* settings);

// Save: writes all MMEM variables of `settings` to `path`, replacing the file
// atomically.  On failure the old file is unchanged and the Status names it.
Status SaveSettings(const std::string& path, const Settings& settings);

}  // namespace talvera

#endif  // TALVERA_STORE_SETTINGS_FILE_H_
