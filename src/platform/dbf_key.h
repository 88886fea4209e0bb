// Index keys: the expression an index is built on, and the bytes it gives
// for each record.
//
// An expression is a concatenation of parts, written as dBASE writes it:
//
//   FIELD               a character or date field: its bytes as stored
//   STR(FIELD,w[,d])    a numeric field as dBASE STR(): the number right-
//                       aligned in w characters with d decimals (w '*' when
//                       it does not fit), so STR(EMPRESA,3) of 7 is "  7"
//   FIELD               a numeric field alone: a numeric key, compared as a
//                       number (8 bytes: the IEEE double with its sign bit
//                       turned so that byte order is numeric order)
//
// Keys of one index have a fixed length and are compared as unsigned bytes;
// a seek with a shorter text matches every key that begins with it.
#ifndef TALVERA_PLATFORM_DBF_KEY_H_
#define TALVERA_PLATFORM_DBF_KEY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_format.h"
#include "platform/status.h"

namespace talvera {

// One part of a key expression.
struct KeyPart {
  std::string field;  // field name
  int width = 0;      // STR() width; 0 for the field as it is
  int decimals = 0;   // STR() decimals
};

// The description of an index key.
class KeyExpression {
 public:
  KeyExpression() = default;
  explicit KeyExpression(std::vector<KeyPart> parts) : parts_(std::move(parts)) {}

  // Parses "STR(EMPRESA,3)+APARTADO", "NUMERO", "APARTADO+str(EMPRESA,3)"
  // (any case, blanks ignored).  InvalidArgument for anything else.
  static Status Parse(std::string_view text, KeyExpression* out);

  // The canonical text: upper case, "STR(EMPRESA,3)+APARTADO".
  std::string Text() const;
  const std::vector<KeyPart>& parts() const { return parts_; }
  bool empty() const { return parts_.empty(); }

 private:
  std::vector<KeyPart> parts_;
};

// A key expression resolved against the fields of one table.
class BoundKey {
 public:
  // Resolves the fields of `expression` in `layout`.  InvalidArgument naming
  // `context` when a field is missing, STR() is applied to a non-numeric
  // field, or a numeric field stands without STR() beside other parts.
  static Status Bind(const KeyExpression& expression, const DbfLayout& layout,
                     std::string_view context, BoundKey* out);

  // Bytes in a key.
  size_t length() const { return length_; }
  // True for a numeric key (a numeric field alone).
  bool numeric() const { return numeric_; }
  const KeyExpression& expression() const { return expression_; }

  // Writes the key of a record (its bytes, deletion flag first) to
  // out[0..length()).
  void Extract(const char* record, char* out) const;

  // The 8 key bytes of a number in a numeric key.
  static void EncodeNumber(double value, char out[8]);

 private:
  enum class Kind { kRaw, kStr, kNumber };
  struct Part {
    Kind kind;
    int offset;  // in the record
    int length;  // in the record
    int width;   // in the key
    int decimals;
  };

  KeyExpression expression_;
  std::vector<Part> parts_;
  size_t length_ = 0;
  bool numeric_ = false;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DBF_KEY_H_
