// Screen primitives beside Display: clearing, new lines, name capitals, and operations on the
// sysop's local text screen (saving it, block letters, a local backspace, attribute bytes).
#ifndef DOOR_SCREEN_OPS_H_
#define DOOR_SCREEN_OPS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/door.h"

namespace lintel {

// A saved local screen: 2000 cells, character in the low byte, attribute in the high byte.
using SavedScreen = std::array<uint16_t, 2000>;

void ClearScreen(Door& door, int bg);
void ClrEol(Door& door, int row, int col, int bg);
void ClrMol(Door& door, int row, int col, int count, int bg);
void NewLines(Door& door, int count);

void ProperCase(std::string& text);
void NameCase(std::string& name);

void ScrSave(const Door& door, SavedScreen& buffer, int page, int fast);
// Draws `text` in 8 by 8 block letters of `fill` (219 when empty) on the local screen.
void BigText(Door& door, std::string_view text, std::string_view fill, int row, int col,
             uint8_t attribute);
// The 8 rows of the 8 by 8 glyph of a character 0-127 (most significant bit leftmost); the
// characters 128-255 have a blank glyph.
const std::array<uint8_t, 8>& FontGlyph(unsigned char ch);
void LocalBackspace(Door& door, int& row, int& col);
void MakeAttr(int fg, int bg, uint8_t& attribute);
void SplitAttr(int& fg, int& bg, uint8_t attribute);

}  // namespace lintel

#endif  // DOOR_SCREEN_OPS_H_
