/*
 * Edits one field at a time directly on the screen and can undo every character. Each typed
 * character adds one to text_ and the cell it covers to under_, so the two always have the same
 * length and taking back restores the screen exactly. A notice keeps its own saved cells in
 * notice_ and lasts until the next key.
 */
#include "setup/entry_editor.h"

#include "setup/wait_key.h"

namespace bramcfg {

using lintel::Attr;
using lintel::kBlack;
using lintel::kBlue;
using lintel::Screen;

namespace {

constexpr char kEnter = '\r';
constexpr char kBackspace = '\b';
constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
// The blanks that mark a field: black on blue.
constexpr uint8_t kFieldAttr = Attr(kBlack, kBlue);

}  // namespace

void EntryEditor::BlankField() {
  screen_.PutText(field_.row, field_.col, std::string(static_cast<size_t>(field_.width), ' '),
                  kFieldAttr);
  shown_up_ = false;
}

void EntryEditor::DrawField() {
  BlankField();
  if (!field_.shown.empty()) {
    screen_.PutText(field_.row, field_.col, field_.shown, field_.shown_attr);
    shown_up_ = true;
  }
}

std::optional<std::string> EntryEditor::Read(const EntryField& field) {
  field_ = field;
  text_.clear();
  under_.clear();
  DrawField();
  screen_.SetCursor(field_.row, field_.col);
  screen_.SetTextAttr(field_.typing_attr);
  presenter_.Present(screen_);
  for (;;) {
    std::optional<std::string> waited = WaitKey(keyboard_, waiter_, system_);
    if (!waited) return std::nullopt;
    const std::string& key = *waited;
    if (key.empty()) {  // the terminal woke us without a key: it may have been resized
      presenter_.Present(screen_);
      continue;
    }
    // Must run before the key is handled: text typed into the notice's row would otherwise be
    // overwritten when the old cells are put back.
    ClearNotice();
    if (key.size() == 1) {
      char c = key[0];
      // Only typed characters are returned; a shown value left standing gives an empty string.
      if (c == kEnter) return text_;
      if (c == kCtrlC) return std::nullopt;
      if (c == kBackspace) {
        if (!text_.empty()) TakeBackOne();
      } else if (c == kEscape) {
        while (!text_.empty()) TakeBackOne();
        DrawField();  // the field as it was before typing, its shown value ("20") included
      } else if (static_cast<unsigned char>(c) >= 32) {
        TypeOne(c);
      }
    }
    // Extended keys (arrows, function keys) and other control keys do nothing here.
    presenter_.Present(screen_);
  }
}

void EntryEditor::TypeOne(char c) {
  if (text_.size() >= kMaxEntryLength) {
    screen_.Bell();
    return;
  }
  if (shown_up_) BlankField();
  // The cell is saved before Teletype, which overwrites it and moves the cursor on.
  int row = screen_.cursor_row(), col = screen_.cursor_col();
  under_.push_back({row, col, screen_.at(row, col)});
  screen_.Teletype(static_cast<uint8_t>(c));
  text_ += c;
}

// Needs a non-empty text_. The saved position also leads back across a row edge, for example from
// row 9, column 1 to row 8, column 80.
void EntryEditor::TakeBackOne() {
  Saved s = under_.back();
  under_.pop_back();
  text_.pop_back();
  screen_.PutCell(s.row, s.col, s.cell.ch, s.cell.attr);
  screen_.SetCursor(s.row, s.col);
}

void EntryEditor::Erase() {
  while (!text_.empty()) TakeBackOne();
  DrawField();
  presenter_.Present(screen_);
}

void EntryEditor::Notice(int row, int col, const std::string& text, uint8_t attr) {
  ClearNotice();
  // Saving stops at the last column, so no cell outside the row is read.
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= Screen::kCols; ++i) {
    int c = col + static_cast<int>(i);
    notice_.push_back({row, c, screen_.at(row, c)});
  }
  screen_.PutText(row, col, text, attr);
  presenter_.Present(screen_);
}

void EntryEditor::ClearNotice() {
  for (const Saved& s : notice_) screen_.PutCell(s.row, s.col, s.cell.ch, s.cell.attr);
  notice_.clear();
}

}  // namespace bramcfg
