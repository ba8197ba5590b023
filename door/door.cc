/*
 * Puts the sysop's messages on the local screen character by character, with LocalMessageAt
 * setting cursor and colour before it hands the text to LocalMessage.
 */
#include "door/door.h"

namespace lintel {

void LocalMessage(Door& door, const std::string& text, bool newline) {
  Screen& screen = door.os.screen;
  for (char c : text) screen.Teletype(static_cast<uint8_t>(c));
  if (newline) {
    screen.Teletype('\r');
    screen.Teletype('\n');
  }
  // An empty text, such as the blank line ExitDoor prints before "Returning you to DOS", makes no
  // log entry.
  if (door.Headless && !text.empty()) door.os.system.LogToSystem(text);
}

void LocalMessageAt(Door& door, int row, int col, const std::string& text, uint8_t attr,
                    bool newline) {
  Screen& screen = door.os.screen;
  screen.SetCursor(row, col);
  screen.SetTextAttr(attr);
  LocalMessage(door, text, newline);
  screen.SetTextAttr(Attr(kBrightWhite, kBlack));
}

void LocalWrite(Door& door, const std::string& text, uint8_t attr) {
  Screen& screen = door.os.screen;
  screen.SetTextAttr(attr);
  for (char c : text) screen.Teletype(static_cast<uint8_t>(c));
}

}  // namespace lintel
