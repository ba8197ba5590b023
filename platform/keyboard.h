// The sysop's local keyboard. Keys come as PC keys: an ordinary key as its character, an
// extended key (arrows, Home, F1-F10, Alt+letter) as a zero byte followed by its scan code.
#ifndef PLATFORM_KEYBOARD_H_
#define PLATFORM_KEYBOARD_H_

#include <string>

namespace lintel {

// Scan codes of the extended keys the door knows.
enum ScanCode : unsigned char {
  kScanF1 = 0x3B,
  kScanF2 = 0x3C,
  kScanF3 = 0x3D,
  kScanF4 = 0x3E,
  kScanF5 = 0x3F,
  kScanF6 = 0x40,
  kScanF7 = 0x41,
  kScanF8 = 0x42,
  kScanF9 = 0x43,
  kScanF10 = 0x44,
  kScanHome = 0x47,
  kScanUp = 0x48,
  kScanPageUp = 0x49,
  kScanLeft = 0x4B,
  kScanRight = 0x4D,
  kScanEnd = 0x4F,
  kScanDown = 0x50,
  kScanPageDown = 0x51,
  kScanInsert = 0x52,
  kScanDelete = 0x53,
};

// The extended-key text of a scan code: a zero byte and the code.
inline std::string ExtendedKey(unsigned char scan) { return std::string(1, '\0') + char(scan); }

// Scan code of Alt with a letter (either case), or 0 for another character.
unsigned char AltLetterScan(char letter);

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key, or an empty text when none waits. Never blocks.
  virtual std::string ReadKey() = 0;
  // The descriptor that becomes readable when a key arrives; -1 when there is no keyboard.
  virtual int PollFd() const = 0;
};

// No keyboard: a door running headless under a BBS.
class NoKeyboard : public Keyboard {
 public:
  std::string ReadKey() override { return {}; }
  int PollFd() const override { return -1; }
};

}  // namespace lintel

#endif  // PLATFORM_KEYBOARD_H_
