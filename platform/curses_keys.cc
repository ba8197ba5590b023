/*
 * Translates ncurses input into the door's key strings, where an empty string means no key.
 * Function-key codes go through a table, typed characters through code page 437, and a letter
 * after ESC through its scan code. The sequence list works the other way round, giving ncurses the
 * codes that the first translation then understands.
 */
#include "platform/curses_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace lintel {

std::string PcKeyFromCurses(int code) {
  struct KeyScan {
    int key;
    unsigned char scan;
  };
  // Several codes may share a scan: the keypad corners and the Find and Select keys double as
  // Home, End, PgUp and PgDn.
  static constexpr KeyScan kExtended[] = {
      {KEY_UP, kScanUp},        {KEY_DOWN, kScanDown},      {KEY_LEFT, kScanLeft},
      {KEY_RIGHT, kScanRight},  {KEY_HOME, kScanHome},      {KEY_END, kScanEnd},
      {KEY_PPAGE, kScanPageUp}, {KEY_NPAGE, kScanPageDown}, {KEY_IC, kScanInsert},
      {KEY_DC, kScanDelete},    {KEY_A1, kScanHome},        {KEY_C1, kScanEnd},
      {KEY_A3, kScanPageUp},    {KEY_C3, kScanPageDown},    {KEY_FIND, kScanHome},
      {KEY_SELECT, kScanEnd},
  };
  for (const KeyScan& k : kExtended) {
    if (k.key == code) return ExtendedKey(k.scan);
  }
  // The ten scan codes are consecutive, so F3 gives kScanF1 + 2. F0 and F11 fall through to the
  // empty result.
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return ExtendedKey(static_cast<unsigned char>(kScanF1 + (code - KEY_F(1))));
  }
  if (code == KEY_ENTER) return "\r";
  if (code == KEY_BACKSPACE) return "\b";
  return {};
}

std::string PcKeyFromChar(char32_t ch) {
  // LF and DEL must be tested before the ASCII pass-through, which would hand LF on unchanged.
  if (ch == '\n') return "\r";
  if (ch == 0x7F) return "\b";
  // Built with a count, so NUL becomes a string of one zero byte, not the empty string that means
  // no key.
  if (ch < 0x7F) return std::string(1, static_cast<char>(ch));
  int code = UnicodeToCp437(ch);
  if (code < 0) return {};
  return std::string(1, static_cast<char>(code));
}

std::string PcAltKey(char32_t ch) {
  // Must come before the narrowing cast: U+0178 would be cut to 0x78 and pass for Alt-X.
  if (ch > 0x7F) return {};
  unsigned char scan = AltLetterScan(static_cast<char>(ch));
  if (scan == 0) return {};
  return ExtendedKey(scan);
}

std::span<const KeySequence> ExtraKeySequences() {
  // Static, since the returned span only points at the array and must outlive the call.
  static const KeySequence kSequences[] = {
      {"\x1b[A", KEY_UP},      {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},
      {"\x1b[D", KEY_LEFT},    {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},
      {"\x1bOC", KEY_RIGHT},   {"\x1bOD", KEY_LEFT},   {"\x1b[H", KEY_HOME},
      {"\x1bOH", KEY_HOME},    {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},
      {"\x1b[F", KEY_END},     {"\x1bOF", KEY_END},    {"\x1b[4~", KEY_END},
      {"\x1b[8~", KEY_END},    {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},
      {"\x1b[5~", KEY_PPAGE},  {"\x1b[6~", KEY_NPAGE}, {"\x1bOP", KEY_F(1)},
      {"\x1bOQ", KEY_F(2)},    {"\x1bOR", KEY_F(3)},   {"\x1bOS", KEY_F(4)},
      {"\x1b[11~", KEY_F(1)},  {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)},
      {"\x1b[14~", KEY_F(4)},  {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)},
      {"\x1b[18~", KEY_F(7)},  {"\x1b[19~", KEY_F(8)}, {"\x1b[20~", KEY_F(9)},
      {"\x1b[21~", KEY_F(10)},
  };
  return kSequences;
}

}  // namespace lintel
