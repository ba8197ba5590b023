// SCRSAVE and the small operations on the sysop's local text screen: copying it, a local
// backspace, and attribute bytes.
#include "door/screen_ops.h"

namespace lintel {

void ScrSave(const Door& door, SavedScreen& buffer, int /*page*/, int /*fast*/) {
  // The model has one page and no retrace to wait for: every copy is the straight one.
  const auto& cells = door.os.screen.cells();
  for (size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = static_cast<uint16_t>(cells[i].ch | (cells[i].attr << 8));
  }
}

void LocalBackspace(Door& door, int& row, int& col) {
  Screen& screen = door.os.screen;
  int r = screen.cursor_row();
  int c = screen.cursor_col();
  if (c > 1) {
    --c;
  } else if (r > 1) {
    --r;
    c = Screen::kCols;
  }
  // BIOS teletype output writes the character only: the blank keeps the cell's attribute.
  // (Teletype output would also advance the cursor; it stays on the erased cell.)
  screen.PutCell(r, c, ' ', screen.at(r, c).attr);
  screen.SetCursor(r, c);
  row = r;
  col = c;
}

void MakeAttr(int fg, int bg, uint8_t& attribute) {
  int attr = (fg & 15) | ((bg & 15) << 4);
  if (fg & 16) attr |= 0x80;  // foregrounds 16-31 blink
  attribute = static_cast<uint8_t>(attr);
}

void SplitAttr(int& fg, int& bg, uint8_t attribute) {
  fg = (attribute & 15) + ((attribute & 0x80) ? 16 : 0);
  bg = (attribute >> 4) & 7;
}

}  // namespace lintel
