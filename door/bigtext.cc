// Block letters on the local screen, drawn cell by cell from the 8 by 8 font.
#include "door/screen_ops.h"

namespace lintel {

namespace {

constexpr uint8_t kFullBlock = 219;

}  // namespace

void BigText(Door& door, std::string_view text, std::string_view fill, int row, int col,
             uint8_t attribute) {
  Screen& screen = door.os.screen;
  const uint8_t fill_char = fill.empty() ? kFullBlock : static_cast<uint8_t>(fill[0]);
  // Positions are computed wide so that a long text or a far-off start only clips.
  for (long r = 0; r < 8; ++r) {
    long y = row + r;
    if (y < 1 || y > Screen::kRows) continue;
    for (size_t i = 0; i < text.size(); ++i) {
      long x0 = col + 8 * static_cast<long>(i);
      if (x0 > Screen::kCols) break;
      // Characters 128-255 have no glyph in the 8 by 8 table and leave their cells as they are.
      const auto& glyph = FontGlyph(static_cast<unsigned char>(text[i]));
      for (int b = 0; b < 8; ++b) {
        long x = x0 + b;
        if (x < 1 || x > Screen::kCols) continue;
        if (glyph[static_cast<size_t>(r)] & (0x80 >> b)) {
          screen.PutCell(static_cast<int>(y), static_cast<int>(x), fill_char, attribute);
        }
      }
    }
  }
}

}  // namespace lintel
