#include "store/settings_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"

namespace talvera {
namespace {

constexpr size_t kNameBytes = 11;
constexpr size_t kMaxNameLength = 10;
constexpr size_t kTypeOffset = 11;
constexpr size_t kLengthOffset = 16;
constexpr size_t kMaxTextLength = 65534;   // plus the byte 0: the largest length field
constexpr size_t kMaxFileSize = 16 << 20;  // far beyond any settings file

constexpr SettingField Text(const char* name, std::string Settings::*member) {
  return {name, MemVar::Type::kChar, member, nullptr, 0, 0};
}
constexpr SettingField Number(const char* name, double Settings::*member, uint8_t width) {
  return {name, MemVar::Type::kNumeric, nullptr, member, width, 0};
}

// Numbers typed at a "9" mask keep the mask's width; a number set in code
// (the page length of the template) has the usual width 10 of a whole number.
constexpr SettingField kFields[] = {
    Text("MMEMDOS", &Settings::MMEMDOS),
    Text("MMEMLASER", &Settings::MMEMLASER),
    Text("MMEMIMPRE", &Settings::MMEMIMPRE),
    Text("MMEMVALEN", &Settings::MMEMVALEN),
    Text("MMEMSALTO", &Settings::MMEMSALTO),
    Text("MMEMEUROS", &Settings::MMEMEUROS),
    Text("MMEMLIMI2", &Settings::MMEMLIMI2),
    Text("MMEMREFER", &Settings::MMEMREFER),
    Text("MMEMSOLO1", &Settings::MMEMSOLO1),
    Text("MMEMCOLA1", &Settings::MMEMCOLA1),
    Text("MMEMIMPWIN", &Settings::MMEMIMPWIN),
    Text("MMEMDIRWIN", &Settings::MMEMDIRWIN),
    Text("MMEMPRENOM", &Settings::MMEMPRENOM),
    Text("MMEMPREDIR", &Settings::MMEMPREDIR),
    Text("MMEMPRENUM", &Settings::MMEMPRENUM),
    Text("MMEMPREMUN", &Settings::MMEMPREMUN),
    Text("MMEMPREPRO", &Settings::MMEMPREPRO),
    Text("MMEMPRECOD", &Settings::MMEMPRECOD),
    Text("MMEMPRETEL", &Settings::MMEMPRETEL),
    Text("MMEMPRETIP", &Settings::MMEMPRETIP),
    Text("MMEMPRENIF", &Settings::MMEMPRENIF),
    Text("MMEMPRECOR", &Settings::MMEMPRECOR),
    Text("MMEMCONFIR", &Settings::MMEMCONFIR),
    Text("MMEMCOLOR", &Settings::MMEMCOLOR),
    Text("MMEMAVISO", &Settings::MMEMAVISO),
    Number("MMEMCURSOR", &Settings::MMEMCURSOR, 1),
    Number("MMEMPAGINA", &Settings::MMEMPAGINA, 10),
    Text("MMEMDIRANT", &Settings::MMEMDIRANT),
    Text("MMEMDISTRI", &Settings::MMEMDISTRI),
    Text("MMEMLINEA1", &Settings::MMEMLINEA1),
    Text("MMEMLINEA2", &Settings::MMEMLINEA2),
    Text("MMEMLINEA3", &Settings::MMEMLINEA3),
    Text("MMEMLINEA4", &Settings::MMEMLINEA4),
    Text("MMEMLINEA5", &Settings::MMEMLINEA5),
    Text("MMEMLINEA6", &Settings::MMEMLINEA6),
    Text("MMEMLUGAR", &Settings::MMEMLUGAR),
};

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::all_of(name.begin(), name.end(), IsNameChar);
}

void PutDouble(double value, char* out) {
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(bits >> (8 * i));
}

double GetDouble(const char* in) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t{static_cast<uint8_t>(in[i])} << (8 * i);
  return std::bit_cast<double>(bits);
}

// The value bytes of one record; the header's length bytes go to *b16, *b17.
std::string EncodeValue(const MemVar& var, uint8_t* b16, uint8_t* b17) {
  std::string value;
  switch (var.type) {
    case MemVar::Type::kChar: {
      const size_t n = std::min(var.text.size(), kMaxTextLength);
      value.assign(var.text, 0, n);
      value.push_back('\0');
      *b16 = static_cast<uint8_t>((n + 1) & 0xFF);
      *b17 = static_cast<uint8_t>((n + 1) >> 8);
      return value;
    }
    case MemVar::Type::kNumeric:
      value.resize(8);
      PutDouble(var.number, value.data());
      *b16 = var.width;
      *b17 = var.decimals;
      return value;
    case MemVar::Type::kDate:
      value.resize(8);
      PutDouble(static_cast<double>(var.date.jd), value.data());
      break;
    case MemVar::Type::kLogical:
      value.assign(1, var.logical ? '\1' : '\0');
      break;
  }
  *b16 = 1;
  *b17 = 0;
  return value;
}

// The size of the value of a record of `type` whose header has length bytes b16, b17.
size_t ValueSize(MemVar::Type type, uint8_t b16, uint8_t b17) {
  switch (type) {
    case MemVar::Type::kChar:
      return b16 | (size_t{b17} << 8);
    case MemVar::Type::kNumeric:
    case MemVar::Type::kDate:
      return 8;
    case MemVar::Type::kLogical:
      return 1;
  }
  return 0;
}

// The type of a type byte: the letter plus 128 (the letter alone is read too).
bool DecodeType(uint8_t byte, MemVar::Type* type) {
  switch (byte & 0x7F) {
    case 'C':
      *type = MemVar::Type::kChar;
      return true;
    case 'N':
      *type = MemVar::Type::kNumeric;
      return true;
    case 'D':
      *type = MemVar::Type::kDate;
      return true;
    case 'L':
      *type = MemVar::Type::kLogical;
      return true;
    default:
      return false;
  }
}

// A Julian day number stored as a double; anything that is not one reads as blank.
Date DecodeDate(double jd) {
  constexpr double kLastDay = 5373484;  // 31-12-9999
  if (!(jd >= 1 && jd <= kLastDay)) return Date{};
  return Date{static_cast<int32_t>(std::lround(jd))};
}

void DecodeValue(const char* header, const char* value, MemVar* var) {
  const uint8_t b16 = static_cast<uint8_t>(header[kLengthOffset]);
  const uint8_t b17 = static_cast<uint8_t>(header[kLengthOffset + 1]);
  switch (var->type) {
    case MemVar::Type::kChar: {
      const std::string_view raw(value, ValueSize(var->type, b16, b17));
      var->text = std::string(raw.substr(0, raw.find('\0')));
      break;
    }
    case MemVar::Type::kNumeric:
      var->number = GetDouble(value);
      var->width = b16;
      var->decimals = b17;
      break;
    case MemVar::Type::kDate:
      var->date = DecodeDate(GetDouble(value));
      break;
    case MemVar::Type::kLogical:
      var->logical = value[0] != 0;
      break;
  }
}

Status Damage(std::string_view file_name, std::string_view what, size_t offset) {
  return Status::Corruption(file_name, std::string(what) + " at byte " + std::to_string(offset));
}

// Reads the record at `pos`; on success stores it and its end offset.
Status DecodeRecord(std::string_view bytes, size_t pos, std::string_view file_name, MemVar* var,
                    size_t* end) {
  if (bytes.size() - pos < kMemHeaderSize) return Damage(file_name, "truncated record", pos);
  const char* header = bytes.data() + pos;
  const std::string_view name_field(header, kNameBytes);
  const size_t name_end = name_field.find('\0');
  const std::string_view name = name_field.substr(0, name_end);
  if (name_end == std::string_view::npos || !IsValidName(name)) {
    return Damage(file_name, "bad variable name", pos);
  }
  if (!DecodeType(static_cast<uint8_t>(header[kTypeOffset]), &var->type)) {
    return Damage(file_name, "bad type byte", pos + kTypeOffset);
  }
  const size_t size = ValueSize(var->type, static_cast<uint8_t>(header[kLengthOffset]),
                                static_cast<uint8_t>(header[kLengthOffset + 1]));
  if (bytes.size() - pos - kMemHeaderSize < size) {
    return Damage(file_name, "value runs past the end of the file", pos);
  }
  var->name = AsciiUpper(name);
  DecodeValue(header, header + kMemHeaderSize, var);
  *end = pos + kMemHeaderSize + size;
  return Status::Ok();
}

// The number a text holds ("  3", "66.5"), when it holds nothing else.
bool ParseNumber(std::string_view text, double* out) {
  text = Trim(text);
  if (text.empty()) return false;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), *out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(*out);
}

}  // namespace

std::span<const SettingField> SettingFields() { return kFields; }

const SettingField* FindSettingField(std::string_view name) {
  for (const auto& field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

Status EncodeMemFile(const std::vector<MemVar>& vars, std::string* bytes) {
  std::string out;
  for (const MemVar& var : vars) {
    if (!IsValidName(var.name)) return Status::InvalidArgument(var.name, "bad variable name");
    std::string header(kMemHeaderSize, '\0');
    const std::string name = AsciiUpper(var.name);
    std::copy(name.begin(), name.end(), header.begin());
    header[kTypeOffset] = static_cast<char>(static_cast<uint8_t>(var.type) + 128);
    uint8_t b16 = 0, b17 = 0;
    const std::string value = EncodeValue(var, &b16, &b17);
    header[kLengthOffset] = static_cast<char>(b16);
    header[kLengthOffset + 1] = static_cast<char>(b17);
    out += header;
    out += value;
  }
  out.push_back(static_cast<char>(kMemEndByte));
  *bytes = std::move(out);
  return Status::Ok();
}

Status DecodeMemFile(std::string_view bytes, std::string_view file_name,
                     std::vector<MemVar>* vars) {
  vars->clear();
  size_t pos = 0;
  while (pos < bytes.size() && static_cast<uint8_t>(bytes[pos]) != kMemEndByte) {
    MemVar var;
    size_t end = 0;
    Status s = DecodeRecord(bytes, pos, file_name, &var, &end);
    if (!s.ok()) return s;
    vars->push_back(std::move(var));
    pos = end;
  }
  if (pos == bytes.size()) return Damage(file_name, "missing end byte", pos);
  return Status::Ok();  // anything after the end byte is not part of the file
}

std::vector<MemVar> SettingsToMemVars(const Settings& settings) {
  std::vector<MemVar> vars;
  for (const SettingField& field : kFields) {
    MemVar var;
    var.name = field.name;
    var.type = field.type;
    if (field.type == MemVar::Type::kChar) {
      var.text = settings.*field.text;
    } else {
      var.number = settings.*field.number;
      const auto format = settings.numeric_format.find(field.name);
      var.width = format != settings.numeric_format.end() ? format->second.first : field.width;
      var.decimals =
          format != settings.numeric_format.end() ? format->second.second : field.decimals;
    }
    vars.push_back(std::move(var));
  }
  for (const MemVar& extra : settings.extra) {
    if (extra.name.starts_with("MMEM") && FindSettingField(extra.name) == nullptr) {
      vars.push_back(extra);
    }
  }
  return vars;
}

void ApplyMemVar(const MemVar& var, Settings* settings) {
  const SettingField* field = FindSettingField(var.name);
  if (field == nullptr) {
    auto same = std::find_if(settings->extra.begin(), settings->extra.end(),
                             [&var](const MemVar& e) { return e.name == var.name; });
    if (same != settings->extra.end())
      *same = var;
    else
      settings->extra.push_back(var);
    return;
  }
  if (field->type == MemVar::Type::kChar) {
    if (var.type == MemVar::Type::kChar) settings->*field->text = var.text;
    return;
  }
  double number = 0;
  if (var.type == MemVar::Type::kNumeric && std::isfinite(var.number)) {
    settings->*field->number = var.number;
    settings->numeric_format[field->name] = {var.width, var.decimals};
  } else if (var.type == MemVar::Type::kChar && ParseNumber(var.text, &number)) {
    settings->*field->number = number;
  }
}

Status LoadSettings(const std::string& path, Settings* settings) {
  std::string bytes;
  Status s = ReadFileToString(path, &bytes, kMaxFileSize);
  if (!s.ok()) return s;
  std::vector<MemVar> vars;
  s = DecodeMemFile(bytes, path, &vars);
  for (const MemVar& var : vars) ApplyMemVar(var, settings);
  return s;
}

Status SaveSettings(const std::string& path, const Settings& settings) {
  std::string bytes;
  Status s = EncodeMemFile(SettingsToMemVars(settings), &bytes);
  if (!s.ok()) return Status::InvalidArgument(path, s.ToString());
  return WriteFileAtomically(path, bytes);
}

}  // namespace talvera
