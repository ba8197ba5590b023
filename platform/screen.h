// The sysop's local screen: the PC's 80 by 25 text screen as plain data. Each cell holds a
// character byte of code page 437 and an attribute byte (foreground in bits 0-3, background in
// bits 4-6, blink in bit 7), the cursor and the BIOS text window. It changes only through
// BIOS-like calls: cursor, text window, teletype output, direct character-and-attribute writes
// (status lines, block letters). The console device that reads ANSI sequences and draws with
// these calls is AnsiInterpreter (platform/ansi_interpreter.h).
// The BIOS text window (rows 1-23 while a visit runs, or all 25) bounds teletype output,
// scrolling and every console-device write, so rows 24 and 25 stay the sysop's.
// A Presenter shows the model on a real terminal; tests read the cells directly.
#ifndef PLATFORM_SCREEN_H_
#define PLATFORM_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

// PC text colours.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kWhite = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
};

// Attribute bytes.
inline constexpr uint8_t Attr(int fg, int bg, bool blink = false) {
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | (blink ? 0x80 : 0));
}
inline constexpr uint8_t kAttrNormal = Attr(7, 0);

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = kAttrNormal;
    bool operator==(const Cell&) const = default;
  };

  Screen();

  // --- BIOS-like services; rows and columns are 1-based screen positions. ---

  // The text window covers rows top..bottom (full width). The cursor is kept inside it.
  void SetWindow(int top, int bottom);
  int window_top() const { return window_top_; }
  int window_bottom() const { return window_bottom_; }

  // Cursor position, clamped to the screen.
  void SetCursor(int row, int col);
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool cursor_visible() const { return cursor_visible_; }

  // The text attribute used by teletype output and the console device.
  void SetTextAttr(uint8_t attr) { text_attr_ = attr; }
  uint8_t text_attr() const { return text_attr_; }

  // BIOS teletype output of one byte at the cursor in the text attribute: CR, LF, BS and BEL
  // act; other bytes are written and the cursor advances, wrapping and scrolling in the window.
  void Teletype(uint8_t ch);
  // Writes a character with an attribute at a place without moving the cursor.
  void PutCell(int row, int col, uint8_t ch, uint8_t attr);
  // Writes a text from a place with one attribute, cut at the end of the row.
  void PutText(int row, int col, std::string_view text, uint8_t attr);
  // Fills rows top..bottom with blanks in `attr`.
  void ClearRows(int top, int bottom, uint8_t attr);
  // Scrolls the text window up one row, blanking its last row in the text attribute.
  void ScrollWindowUp();

  // --- reading the model ---
  const Cell& at(int row, int col) const { return cells_[Index(row, col)]; }
  // The 2000 cells in reading order (ScrSave's copy).
  const std::array<Cell, kRows * kCols>& cells() const { return cells_; }
  // The text of a row (80 characters) and of the whole screen (25 lines joined by "\n").
  std::string RowText(int row) const;
  std::string Dump() const;
  // Number of BEL characters the screen has sounded; the presenter rings the real bell.
  int bells() const { return bells_; }
  void Bell() { ++bells_; }

 private:
  static int Index(int row, int col) { return (row - 1) * kCols + (col - 1); }

  std::array<Cell, kRows * kCols> cells_;
  int window_top_ = 1, window_bottom_ = kRows;
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_visible_ = true;
  uint8_t text_attr_ = kAttrNormal;
  int bells_ = 0;
};

// Shows a Screen on a real terminal.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Brings the terminal up to date with the screen: only changed cells are redrawn, the bell is
  // rung for new BELs, the cursor is placed.
  virtual void Present(const Screen& screen) = 0;
};

// No local terminal: the screen is kept in memory only.
class NullPresenter : public Presenter {
 public:
  void Present(const Screen&) override {}
};

}  // namespace lintel

#endif  // PLATFORM_SCREEN_H_
