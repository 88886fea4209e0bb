#include "shell/field_ref.h"

#include <cmath>

namespace talvera {

std::string FieldRef::text() const {
  if (auto* s = std::get_if<std::string*>(&var_)) return **s;
  return {};
}

double FieldRef::number() const {
  if (auto* d = std::get_if<double*>(&var_)) return **d;
  if (auto* i = std::get_if<int*>(&var_)) return **i;
  return 0;
}

Date FieldRef::date() const {
  if (auto* d = std::get_if<Date*>(&var_)) return **d;
  return {};
}

void FieldRef::set_text(std::string value) {
  if (auto* s = std::get_if<std::string*>(&var_)) **s = std::move(value);
}

void FieldRef::set_number(double value) {
  if (auto* d = std::get_if<double*>(&var_)) **d = value;
  if (auto* i = std::get_if<int*>(&var_)) **i = static_cast<int>(std::lround(value));
}

void FieldRef::set_date(Date value) {
  if (auto* d = std::get_if<Date*>(&var_)) **d = value;
}

FieldValue Snapshot(const FieldRef& ref) { return {ref.text(), ref.number(), ref.date()}; }

}  // namespace talvera
