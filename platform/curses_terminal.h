// The sysop's real terminal, through ncurses: it shows the local screen model and reads the
// local keyboard as PC keys.
//
// One object owns one terminal from construction to destruction: the constructor puts the
// terminal into raw, non-echoing, non-blocking mode (ncurses' own screen, in the terminal's
// alternate screen where it has one); the destructor gives it back as it was. If the door dies
// of a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE) the terminal's mode is restored too,
// before the signal takes its default course. No other signal is handled here.
//
// Glyphs: with a UTF-8 locale each cell shows its code page 437 glyph; otherwise an ASCII
// stand-in. Colours: the 16 PC colours where the terminal has 16, else 8 colours with bold
// for the bright ones, else bold and reverse video; blink where the terminal blinks.
#ifndef PLATFORM_CURSES_TERMINAL_H_
#define PLATFORM_CURSES_TERMINAL_H_

#include <array>
#include <cstdio>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_layout.h"

struct screen;  // ncurses' SCREEN

namespace lintel {

class CursesTerminal : public Presenter, public Keyboard {
 public:
  // Takes over the terminal on these descriptors (a local visit: 0 and 1; a remote visit: a
  // descriptor of the controlling terminal for both). The descriptors stay the caller's: they
  // are duplicated, not closed. The terminal type comes from TERM. Throws Fault
  // kFaultDeviceUnavailable when the terminal cannot be set up (no TERM, unknown type).
  CursesTerminal(int in_fd, int out_fd);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Redraws the cells that changed since the last Present (all of them the first time, after
  // the terminal was resized and when the rows in view change), rings the bell once for each
  // new BEL batch, places or hides the cursor. Where the screen stands on the terminal follows
  // its size (platform/screen_layout.h): a terminal too small shows a notice of the size the
  // door needs until it is resized. A resize (SIGWINCH, platform/signals.h) is followed at the
  // next Present, which the signal's wake-up of the waiting loop brings at once.
  void Present(const Screen& screen) override;

  // The next key as a PC key; empty when none waits. Never blocks longer than the short wait
  // (25 ms) that tells a lone ESC from the start of a key's escape sequence. ESC with a letter
  // typed at once is Alt with that letter.
  // Keys that ncurses has already taken from the descriptor are returned before the descriptor
  // shows anything again: read until ReadKey returns empty before waiting on PollFd.
  std::string ReadKey() override;
  int PollFd() const override { return in_fd_; }

  // Gives the terminal back in its normal mode, its screen cleared, for another program (the
  // sysop's shell), and takes it over again afterwards; the next Present redraws everything.
  void Suspend();
  void Resume();

  // Puts every terminal that a CursesTerminal holds back into the mode it had before.
  // Async-signal-safe: for the fatal-signal path.
  static void RestoreTerminalsOnCrash();

 private:
  void SetUpColors();
  int PairOf(uint8_t attr) const;
  unsigned AttrsOf(uint8_t attr) const;
  std::string KeyOfCode(int code);
  // Takes the terminal's new size from the device.
  void FollowTerminalSize();
  // The too-small notice, centred.
  void PresentNotice();

  int in_fd_;
  int crash_slot_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  struct screen* term_ = nullptr;

  enum class ColorMode { kNone, kEight, kSixteen };
  ColorMode color_mode_ = ColorMode::kNone;
  std::array<wchar_t, 256> glyphs_{};  // what each PC character shows as on this terminal

  std::array<Screen::Cell, Screen::kRows * Screen::kCols> shown_{};
  bool redraw_all_ = true;
  bool terminal_unknown_ = true;  // what the terminal shows is not known (start, resize)
  ScreenLayout layout_;           // the rows in view at the last Present
  int bells_rung_ = 0;
  int cursor_shown_ = -1;    // curs_set state; -1 before the first Present
  std::string pending_key_;  // the key read after a lone ESC
};

}  // namespace lintel

#endif  // PLATFORM_CURSES_TERMINAL_H_
