// FieldRef: the program variable an entry field edits, bound by reference.
//
// Entry fields edit character, numeric (double or int) and date variables in
// place, the way a form edits named globals.  A FieldRef is a small tagged
// pointer plus an optional name (what the calculator reports as the field
// being edited).  The variable must outlive every form that uses the field.
#ifndef TALVERA_SHELL_FIELD_REF_H_
#define TALVERA_SHELL_FIELD_REF_H_

#include <string>
#include <variant>

#include "platform/date.h"

namespace talvera {

class FieldRef {
 public:
  enum class Kind { kText, kNumber, kInteger, kDate };

  // Implicit on purpose: F_GET(ctx, 23, 17, ctx.g.MNUMERO, "999").
  FieldRef(std::string& var, std::string name = {}) : var_(&var), name_(std::move(name)) {}
  FieldRef(double& var, std::string name = {}) : var_(&var), name_(std::move(name)) {}
  FieldRef(int& var, std::string name = {}) : var_(&var), name_(std::move(name)) {}
  FieldRef(Date& var, std::string name = {}) : var_(&var), name_(std::move(name)) {}

  Kind kind() const { return static_cast<Kind>(var_.index()); }
  bool numeric() const { return kind() == Kind::kNumber || kind() == Kind::kInteger; }
  const std::string& name() const { return name_; }

  // The value as text (text fields), number (numeric fields) or date.  The
  // getters of the other kinds give "", 0 and the blank date.
  std::string text() const;
  double number() const;
  Date date() const;

  // Sets the value; a setter of another kind than the variable's does
  // nothing.  Integer variables take the number rounded to the nearest.
  void set_text(std::string value);
  void set_number(double value);
  void set_date(Date value);

  // True when both refer to the same variable.
  bool SameVariable(const FieldRef& other) const { return var_ == other.var_; }

 private:
  std::variant<std::string*, double*, int*, Date*> var_;
  std::string name_;
};

// A copy of a variable's value, to tell whether something changed it.
struct FieldValue {
  std::string text;
  double number = 0;
  Date date;
  bool operator==(const FieldValue&) const = default;
};
FieldValue Snapshot(const FieldRef& ref);

}  // namespace talvera

#endif  // TALVERA_SHELL_FIELD_REF_H_
