#include "store/texts_source.h"

#include <map>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"

namespace talvera {
namespace {

constexpr std::string_view kBlockMark = "=== ";
constexpr std::string_view kRunMark = "@@@ ";
constexpr std::string_view kTitleSeparator = " |";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// Number of code points in a UTF-8 text.
int CodePointCount(std::string_view utf8) {
  int count = 0;
  for (char c : utf8) count += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

// Byte offset of code point `index` (0-based) of a UTF-8 text.
size_t CodePointOffset(std::string_view utf8, size_t index) {
  size_t pos = 0;
  for (size_t seen = 0; pos < utf8.size(); ++pos) {
    if ((static_cast<uint8_t>(utf8[pos]) & 0xC0) == 0x80) continue;
    if (seen++ == index) return pos;
  }
  return pos;
}

// The UTF-8 bytes of code point `index` of a text (for messages).
std::string CodePointAt(std::string_view utf8, size_t index) {
  const size_t begin = CodePointOffset(utf8, index);
  size_t end = begin + 1;
  while (end < utf8.size() && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) ++end;
  return std::string(utf8.substr(begin, end - begin));
}

// Walks the source line by line and collects the records.
class TextsParser {
 public:
  TextsParser(std::string_view name, std::vector<TextRecord>* records)
      : name_(name), records_(records) {}

  Status Parse(std::string_view source);

 private:
  enum class Entry { kNone, kBlock, kRun };

  Status ParseLine(std::string_view line);
  Status StartBlock(std::string_view line);
  Status StartRun(std::string_view line);
  Status AddBodyLine(std::string_view line);
  Status FinishEntry();
  Status CheckNewKey(std::string_view key);
  // Converts `utf8` (which starts at code point `column` of the line, 1-based)
  // to code page 850 without trailing blanks, checking every character.
  Status ConvertText(std::string_view utf8, int column, std::string* cp850);
  Status Error(std::string_view detail) const { return ErrorAt(line_number_, detail); }
  Status ErrorAt(int line, std::string_view detail) const {
    return Status::InvalidArgument(name_ + ":" + std::to_string(line), detail);
  }

  std::string name_;
  std::vector<TextRecord>* records_;
  int line_number_ = 0;
  Entry entry_ = Entry::kNone;
  int entry_line_ = 0;               // line of the current entry's "===" or "@@@"
  int entry_lines_ = 0;              // body lines (or run lines) read so far
  std::string clave_;                // CLAVE of the current entry's records
  bool in_sequence_ = false;         // a "NO" block may follow
  std::map<std::string, int> keys_;  // every key used, with its line
};

Status TextsParser::Parse(std::string_view source) {
  if (source.substr(0, kUtf8Bom.size()) == kUtf8Bom) source.remove_prefix(kUtf8Bom.size());
  while (!source.empty()) {
    ++line_number_;
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Status s = ParseLine(line);
    if (!s.ok()) return s;
  }
  return FinishEntry();
}

Status TextsParser::ParseLine(std::string_view line) {
  if (line.empty() || line[0] == '#' || IsBlank(line)) return Status::Ok();
  if (line[0] == '|') return AddBodyLine(line);
  if (line.substr(0, kBlockMark.size()) == kBlockMark) return StartBlock(line);
  if (line.substr(0, kRunMark.size()) == kRunMark) return StartRun(line);
  if (line.starts_with("===") || line.starts_with("@@@")) {
    return Error("a key of two characters must follow \"=== \" or \"@@@ \"");
  }
  return Error("line must start with \"===\", \"@@@\", \"|\" or \"#\"");
}

Status TextsParser::StartBlock(std::string_view line) {
  Status s = FinishEntry();
  if (!s.ok()) return s;
  const std::string_view rest = line.substr(kBlockMark.size());
  if (rest.size() < kTextKeyWidth + kTitleSeparator.size() ||
      rest.substr(kTextKeyWidth, kTitleSeparator.size()) != kTitleSeparator) {
    return Error("block line must read \"=== KK | title\" with a key of two characters");
  }
  const std::string key(rest.substr(0, kTextKeyWidth));
  if (key == kTextNextBlockKey) {
    if (!in_sequence_) return Error("\"NO\" block without a block before it");
  } else {
    if (s = CheckNewKey(key); !s.ok()) return s;
    clave_ = key;
  }
  std::string_view title = rest.substr(kTextKeyWidth + kTitleSeparator.size());
  if (!title.empty() && title[0] == ' ') title.remove_prefix(1);
  std::string text;
  const int column = static_cast<int>(line.size() - title.size()) + 1;
  if (s = ConvertText(title, column, &text); !s.ok()) return s;
  records_->push_back({clave_, text});
  records_->push_back({clave_, ""});
  entry_ = Entry::kBlock;
  entry_line_ = line_number_;
  entry_lines_ = 0;
  in_sequence_ = true;
  return Status::Ok();
}

Status TextsParser::StartRun(std::string_view line) {
  Status s = FinishEntry();
  if (!s.ok()) return s;
  const std::string_view rest = line.substr(kRunMark.size());
  if (rest.size() < kTextKeyWidth || !IsBlank(rest.substr(kTextKeyWidth))) {
    return Error("run line must read \"@@@ KK\" with a key of two characters");
  }
  const std::string key(rest.substr(0, kTextKeyWidth));
  if (key == kTextNextBlockKey) return Error("\"NO\" only continues a block sequence");
  if (s = CheckNewKey(key); !s.ok()) return s;
  clave_ = key;
  entry_ = Entry::kRun;
  entry_line_ = line_number_;
  entry_lines_ = 0;
  in_sequence_ = false;
  return Status::Ok();
}

Status TextsParser::CheckNewKey(std::string_view key) {
  for (char c : key) {
    if (!IsKeyChar(c)) return Error("key characters must be letters, digits or spaces");
  }
  if (IsBlank(key)) return Error("key must not be blank");
  const auto [it, inserted] = keys_.emplace(std::string(key), line_number_);
  if (!inserted) {
    return Error("key \"" + std::string(key) + "\" already used at line " +
                 std::to_string(it->second));
  }
  return Status::Ok();
}

Status TextsParser::AddBodyLine(std::string_view line) {
  if (entry_ == Entry::kNone) return Error("text line outside a block or run");
  if (entry_ == Entry::kBlock && entry_lines_ == kTextBodyLines) {
    return Error("block has more than " + std::to_string(kTextBodyLines) + " body lines");
  }
  std::string text;
  Status s = ConvertText(line.substr(1), 2, &text);
  if (!s.ok()) return s;
  records_->push_back({clave_, text});
  ++entry_lines_;
  return Status::Ok();
}

Status TextsParser::FinishEntry() {
  if (entry_ == Entry::kBlock && entry_lines_ != kTextBodyLines) {
    return ErrorAt(entry_line_, "block has " + std::to_string(entry_lines_) + " body lines; " +
                                    std::to_string(kTextBodyLines) + " expected");
  }
  if (entry_ == Entry::kRun && entry_lines_ == 0) return ErrorAt(entry_line_, "run has no lines");
  entry_ = Entry::kNone;
  return Status::Ok();
}

Status TextsParser::ConvertText(std::string_view utf8, int column, std::string* cp850) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    if (byte < 0x20 || byte == 0x7F) {
      const int at = column + CodePointCount(utf8.substr(0, i));
      return Error(std::string(byte == '\t' ? "tab" : "control character") + " at column " +
                   std::to_string(at) + "; use spaces");
    }
  }
  // The NUL replacement cannot clash with the text: control bytes were refused above.
  const std::string converted = Utf8ToCp850(utf8, '\0');
  for (size_t i = 0; i < converted.size(); ++i) {
    const auto byte = static_cast<uint8_t>(converted[i]);
    if (byte == 0) {
      return Error("character \"" + CodePointAt(utf8, i) + "\" at column " +
                   std::to_string(column + static_cast<int>(i)) + " has no code page 850 form");
    }
    if (byte < 0x20) {
      return Error("character at column " + std::to_string(column + static_cast<int>(i)) +
                   " stands for a control code in code page 850");
    }
  }
  const std::string_view trimmed = TrimRight(converted);
  if (trimmed.size() > static_cast<size_t>(kTextWidth)) {
    return Error("text of " + std::to_string(trimmed.size()) + " characters; at most " +
                 std::to_string(kTextWidth));
  }
  *cp850 = std::string(trimmed);
  return Status::Ok();
}

}  // namespace

Status ParseTextsSource(std::string_view source, std::string_view name,
                        std::vector<TextRecord>* records) {
  std::vector<TextRecord> parsed;
  TextsParser parser(name, &parsed);
  Status s = parser.Parse(source);
  records->clear();
  if (s.ok()) *records = std::move(parsed);
  return s;
}

Status ReadTextsSource(const std::string& path, std::vector<TextRecord>* records) {
  records->clear();
  std::string content;
  Status s = ReadFileToString(path, &content);
  if (!s.ok()) return s;
  return ParseTextsSource(content, BaseName(path), records);
}

std::optional<size_t> FindTextBlock(const std::vector<TextRecord>& records, std::string_view key,
                                    int n) {
  if (n < 0) return std::nullopt;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].clave != key) continue;
    const size_t first = i + static_cast<size_t>(n) * kTextBlockRecords;
    if (first + kTextBlockRecords > records.size()) return std::nullopt;
    return first;
  }
  return std::nullopt;
}

}  // namespace talvera
