// Scopes that make rows marked deleted visible or hidden in the four tables
// of a workstation (the run's switch Store::dbf.deleted_visible).
#ifndef TALVERA_STORE_DELETED_ROWS_H_
#define TALVERA_STORE_DELETED_ROWS_H_

#include "store/store.h"

namespace talvera {

// Deleted rows are visible while it lives and hidden when it ends, on every
// path out of the scope (the identification screens and the list options of
// the other-data menu run inside one).
class DeletedRowsVisible {
 public:
  explicit DeletedRowsVisible(Store& tables) : context_(tables.dbf) {
    context_.deleted_visible = true;
  }
  ~DeletedRowsVisible() { context_.deleted_visible = false; }
  DeletedRowsVisible(const DeletedRowsVisible&) = delete;
  DeletedRowsVisible& operator=(const DeletedRowsVisible&) = delete;

 private:
  DbfContext& context_;
};

// Sets the switch for its lifetime and puts the previous value back when it
// ends: for a look-up that must not see deleted rows inside a screen that
// shows them, or the other way round (the numeric sections and company rows
// of store/sections.h never see them).
class DeletedRowsScope {
 public:
  DeletedRowsScope(Store& tables, bool visible)
      : context_(tables.dbf), was_visible_(context_.deleted_visible) {
    context_.deleted_visible = visible;
  }
  ~DeletedRowsScope() { context_.deleted_visible = was_visible_; }
  DeletedRowsScope(const DeletedRowsScope&) = delete;
  DeletedRowsScope& operator=(const DeletedRowsScope&) = delete;

 private:
  DbfContext& context_;
  bool was_visible_;
};

}  // namespace talvera

#endif  // TALVERA_STORE_DELETED_ROWS_H_
