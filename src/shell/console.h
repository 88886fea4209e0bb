// Console: one workstation's screen, keyboard and the state of its input.
//
// The console owns the 25 x 80 Screen every routine draws on and refers to
// the key source and display it was built with (the terminal, or the
// headless pair of the tests).  Beside drawing in the current colour scheme
// it keeps what the screens share while they run: the window stack, the key
// bindings (a handler per key, run by input forms instead of the key's own
// meaning), confirm mode, the fields added for the next form and the stack of
// forms being read (forms nest when a key handler reads one of its own).
//
// Nothing here is shared between consoles: two RunContexts in one process
// are two independent workstations.
#ifndef TALVERA_SHELL_CONSOLE_H_
#define TALVERA_SHELL_CONSOLE_H_

#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/console_io.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "shell/colours.h"
#include "shell/get_field.h"

namespace talvera {

struct RunContext;

// A routine bound to a key; it runs with the run context of the console.
using KeyHandler = std::function<void(RunContext&)>;

// The rectangle of an open window, inclusive: top, left, bottom, right.
struct WindowRect {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const WindowRect&) const = default;
};

// The state of one form while it is read (see get_engine.h).
struct FormState {
  std::vector<GetField> fields;
  int current = -1;            // index of the field the cursor is in
  bool end_requested = false;  // a key handler asked the form to end
  bool updated = false;        // some variable of the form changed
};

class Console {
 public:
  // REQUIRES: `keys` and `display` outlive the console.
  Console(KeySource& keys, Display& display);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  KeySource& keys() { return keys_; }
  Display& display() { return display_; }

  // --- Colours -------------------------------------------------------------
  // Selects the scheme later drawing uses.
  void SetColour(Scheme scheme) { scheme_ = scheme; }
  Scheme colour() const { return scheme_; }
  // With monochrome on every scheme is the monochrome one.
  void set_monochrome(bool monochrome) { monochrome_ = monochrome; }
  bool monochrome() const { return monochrome_; }
  // The attributes of the current scheme, or of another one.
  const ColourSpec& colours() const { return SchemeColours(scheme_, monochrome_); }
  const ColourSpec& colours(Scheme scheme) const { return SchemeColours(scheme, monochrome_); }

  // --- Drawing in the current colour -----------------------------------------
  // Writes code page 850 text at (row, col) in the normal colour of the
  // scheme; the cursor moves to just after it.
  void Say(int row, int col, std::string_view text) { SayAttr(row, col, text, colours().normal); }
  // The same with an explicit attribute.
  void SayAttr(int row, int col, std::string_view text, Attr attr);
  // Blanks the rectangle (inclusive) in the normal colour.
  void Clear(int top, int left, int bottom, int right);
  // Blanks the whole screen and puts the cursor at the top left corner.
  void ClearScreen();
  // Draws a box with a frame string: eight characters in the order top-left,
  // top, top-right, right, bottom-right, bottom, bottom-left, left, optionally
  // followed by a character that fills the inside ("╔═╗║╝═╚║░"; nine spaces
  // blank the rectangle, frame included).  Without the ninth character the
  // inside is left as it was.
  void Box(int top, int left, int bottom, int right, std::string_view frame);

  // --- Cursor ----------------------------------------------------------------
  void SetCursor(int row, int col) { screen_.SetCursor(row, col); }
  // Cursor shape by the setting's number: 1 underline, 2 lower half block,
  // 3 full block, 4 upper half block, 0 hidden; other numbers give 1.
  void SetCursorShape(int shape);

  // --- Keyboard --------------------------------------------------------------
  // Shows the screen and waits for a key (type-ahead first).  A change of
  // the terminal's size only shows the screen again.
  Key Inkey();
  // The last key Inkey returned.
  Key last_key() const { return last_key_; }
  // Puts a key in the type-ahead, read before the keyboard.
  void Keyboard(Key key) { typeahead_.push_back(key); }
  // Discards the type-ahead and the keys typed ahead on the keyboard.
  void ClearTypeahead();

  // Writes text the way a console write does: only the bell character (7)
  // has an effect, it sounds the bell; other characters are ignored, so a
  // stray setting cannot scribble over the screen.
  void Write(std::string_view text);

  // --- Window stack (saved contents and rectangles, always the same length) ---
  std::vector<ScreenRegion> A_VENTANA;
  std::vector<WindowRect> A_MARCO;

  // --- Key bindings ----------------------------------------------------------
  void Bind(Key key, KeyHandler handler);
  void Unbind(Key key) { bindings_.erase(key); }
  // The handler bound to the key, or null.
  const KeyHandler* Binding(Key key) const;

  // --- Input state -----------------------------------------------------------
  // Confirm mode: a field typed full is left only with Enter.
  bool confirm() const { return confirm_; }
  void set_confirm(bool confirm) { confirm_ = confirm; }
  // Insert mode of text fields, toggled by Ins.
  bool insert_mode() const { return insert_mode_; }
  void set_insert_mode(bool insert) { insert_mode_ = insert; }
  // Fields added since the last form ended (the next form).
  std::vector<GetField>& pending_fields() { return pending_; }
  // Forms being read, innermost last (used by the form engine).
  std::vector<FormState*>& forms() { return forms_; }
  // Whether the last form that ended changed any variable.
  bool last_form_updated() const { return last_form_updated_; }
  void set_last_form_updated(bool updated) { last_form_updated_ = updated; }

 private:
  KeySource& keys_;
  Display& display_;
  Screen screen_;
  Scheme scheme_ = Scheme::kNormal;
  bool monochrome_ = false;
  Key last_key_ = kNoKey;
  std::deque<Key> typeahead_;
  std::map<Key, KeyHandler> bindings_;
  bool confirm_ = false;
  bool insert_mode_ = false;
  std::vector<GetField> pending_;
  std::vector<FormState*> forms_;
  bool last_form_updated_ = false;
};

}  // namespace talvera

#endif  // TALVERA_SHELL_CONSOLE_H_
