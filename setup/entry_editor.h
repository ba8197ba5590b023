// Reading one entry of the set-up form on the local screen: the field is drawn, the cursor
// stands where the typed text ends, printable keys are echoed there in the entry's typing
// colour (running on past the field and onto the next row when the text is longer), Backspace
// takes the last character back and Esc the whole text, showing the field's value ("20") again,
// and Enter ends the entry. What the text
// covered comes back when it is taken back. Ctrl-C, a closed terminal or a signal to end cancel
// the form.
#ifndef SETUP_ENTRY_EDITOR_H_
#define SETUP_ENTRY_EDITOR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace bramcfg {

// The longest entry the editor takes; a key beyond it sounds the bell.
inline constexpr size_t kMaxEntryLength = 255;

struct EntryField {
  int row = 1;
  int col = 1;
  int width = 1;            // blanks that mark the field
  uint8_t typing_attr = 0;  // attribute of the typed text
  std::string shown;        // a value shown in the field until the first key ("20")
  uint8_t shown_attr = 0;
};

class EntryEditor {
 public:
  // Draws on the platform's screen and waits for its keyboard.
  explicit EntryEditor(lintel::Platform& os)
      : screen_(os.screen),
        presenter_(os.presenter),
        keyboard_(os.keyboard),
        waiter_(os.waiter),
        system_(os.system) {}

  // Draws the field and reads one entry up to Enter; the text as typed, or nothing when the
  // form is cancelled.
  std::optional<std::string> Read(const EntryField& field);
  // Takes the text of the last Read off the screen and puts the field's shown value back.
  void Erase();
  // Shows a text in `attr` until the next key.
  void Notice(int row, int col, const std::string& text, uint8_t attr);

 private:
  struct Saved {
    int row, col;
    lintel::Screen::Cell cell;
  };
  void BlankField();
  void DrawField();
  void TypeOne(char c);
  void TakeBackOne();
  void ClearNotice();

  lintel::Screen& screen_;
  lintel::Presenter& presenter_;
  lintel::Keyboard& keyboard_;
  lintel::Waiter& waiter_;
  lintel::System& system_;
  EntryField field_;
  bool shown_up_ = false;  // the field's shown value is still on the screen
  std::string text_;
  std::vector<Saved> under_;  // the cell under each typed character, in order
  std::vector<Saved> notice_;
};

}  // namespace bramcfg

#endif  // SETUP_ENTRY_EDITOR_H_
