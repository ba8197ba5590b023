#include "platform/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/curses_keys.h"
#include "platform/fault.h"
#include "platform/screen_layout.h"
#include "platform/signals.h"
#include "platform/terminal_crash.h"

// term.h names every terminfo capability as a macro; this one is also a Screen member.
#undef cursor_visible

namespace lintel {
namespace {

constexpr int kEscDelayMs = 25;

// ncurses colour of PC colour c (0-7): the PC orders blue, green, cyan, red; curses red first.
constexpr short kCursesColorOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A terminfo string capability without its padding marks ("$<5>"), or empty.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// Closes a duplicated descriptor, through its stream when it got one.
void CloseCopy(FILE* stream, int fd) {
  if (stream != nullptr) {
    fclose(stream);
  } else if (fd >= 0) {
    close(fd);
  }
}

// Whether terminfo knows the terminal type in TERM. Asked before newterm, which would keep
// memory of its own when the type is unknown.
bool TerminalTypeKnown(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

CursesTerminal::CursesTerminal(int in_fd, int out_fd) : in_fd_(in_fd) {
  // Only the character type is taken from the environment: it decides whether the terminal
  // speaks UTF-8. Numbers, times and messages keep the door's own forms.
  std::setlocale(LC_CTYPE, "");
  bool utf8 = LocaleIsUtf8();

  struct termios original {};
  bool is_tty = tcgetattr(out_fd, &original) == 0;

  int in_copy = fcntl(in_fd, F_DUPFD_CLOEXEC, 0);
  int out_copy = fcntl(out_fd, F_DUPFD_CLOEXEC, 0);
  if (in_copy >= 0) in_ = fdopen(in_copy, "r");
  if (out_copy >= 0) out_ = fdopen(out_copy, "w");
  // ncurses catches SIGINT and SIGTERM when nobody else does, to end its screen and exit; how
  // a visit ends on a signal is the door's own business (platform/signals.h), so the
  // dispositions are put back as they were. Its SIGWINCH and SIGTSTP handling stays.
  struct sigaction old_int = {};
  struct sigaction old_term = {};
  sigaction(SIGINT, nullptr, &old_int);
  sigaction(SIGTERM, nullptr, &old_term);
  if (in_ != nullptr && out_ != nullptr && TerminalTypeKnown(out_copy)) {
    term_ = newterm(nullptr, out_, in_);
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  if (term_ == nullptr) {
    CloseCopy(in_, in_copy);
    CloseCopy(out_, out_copy);
    const char* type = std::getenv("TERM");
    throw Fault(kFaultDeviceUnavailable, 0,
                std::string("cannot take over the local terminal (TERM=") + (type ? type : "") +
                    ")");
  }
  set_term(term_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  for (const KeySequence& k : ExtraKeySequences()) define_key(k.bytes, k.code);
  SetUpColors();

  for (int ch = 0; ch < 256; ++ch) {
    auto pc = static_cast<uint8_t>(ch);
    auto glyph = static_cast<wchar_t>(Cp437ToUnicode(pc));
    if (!utf8 || wcwidth(glyph) != 1) glyph = static_cast<wchar_t>(Cp437ToAscii(pc));
    glyphs_[ch] = glyph;
  }

  if (is_tty) {
    std::string reset = Capability("rmcup") + Capability("cnorm") + Capability("sgr0");
    crash_slot_ = RegisterCrashTerminal(fileno(out_), original, reset);
  }
}

CursesTerminal::~CursesTerminal() {
  ForgetCrashTerminal(crash_slot_);
  set_term(term_);
  endwin();
  delscreen(term_);
  fclose(in_);
  fclose(out_);
}

void CursesTerminal::Suspend() {
  set_term(term_);
  def_prog_mode();
  endwin();
  // The other program starts on a clear screen: neither under what the normal screen held
  // before the door (a terminal with an alternate screen) nor over the door's screen and its
  // status lines (a terminal with one screen).
  fputs(Capability("clear").c_str(), out_);
  fflush(out_);
}

void CursesTerminal::Resume() {
  set_term(term_);
  reset_prog_mode();
  // The other program drew over the terminal and may have left it another size.
  FollowTerminalSize();
  cursor_shown_ = -1;
}

void CursesTerminal::RestoreTerminalsOnCrash() { RestoreCrashTerminals(); }

void CursesTerminal::SetUpColors() {
  if (!has_colors() || start_color() == ERR) return;
  // Pair 0 is light grey on black, the PC's normal attribute; the rest follow PairOf.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  if (COLORS >= 16 && COLOR_PAIRS >= 128) {
    color_mode_ = ColorMode::kSixteen;
  } else if (COLOR_PAIRS >= 64) {
    color_mode_ = ColorMode::kEight;
  } else {
    return;
  }
  int fgs = color_mode_ == ColorMode::kSixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgs; ++fg) {
      int pair = PairOf(Attr(fg, bg));
      if (pair == 0) continue;
      auto fg_color = static_cast<short>(kCursesColorOfPc[fg & 7] + (fg & 8));
      init_pair(static_cast<short>(pair), fg_color, kCursesColorOfPc[bg]);
    }
  }
}

// Colour pair of an attribute: background-major, with the foreground's low bits flipped so that
// light grey on black lands on pair 0.
int CursesTerminal::PairOf(uint8_t attr) const {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  switch (color_mode_) {
    case ColorMode::kSixteen:
      return bg * 16 + (fg ^ 7);
    case ColorMode::kEight:
      return bg * 8 + ((fg & 7) ^ 7);
    case ColorMode::kNone:
      break;
  }
  return 0;
}

unsigned CursesTerminal::AttrsOf(uint8_t attr) const {
  unsigned attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
  if (color_mode_ != ColorMode::kSixteen && (attr & 0x08)) attrs |= A_BOLD;
  if (color_mode_ == ColorMode::kNone && (attr & 0x70)) attrs |= A_REVERSE;
  return attrs;
}

void CursesTerminal::FollowTerminalSize() {
  struct winsize size {};
  if (ioctl(fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  redraw_all_ = true;
  terminal_unknown_ = true;
}

void CursesTerminal::PresentNotice() {
  // The notice in words over as many centred lines as the width needs.
  std::vector<std::string> notice_rows;
  std::string word, line;
  const std::string notice = TooSmallNotice(LINES, COLS) + " ";
  const size_t width = static_cast<size_t>(std::max(COLS, 1));
  for (char c : notice) {
    if (c != ' ') {
      word.push_back(c);
      continue;
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      notice_rows.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word.substr(0, width);
    word.clear();
  }
  if (!line.empty()) notice_rows.push_back(line);
  erase();
  int top = std::max((LINES - static_cast<int>(notice_rows.size())) / 2, 0);
  for (size_t i = 0; i < notice_rows.size() && top + static_cast<int>(i) < LINES; ++i) {
    int col = std::max((COLS - static_cast<int>(notice_rows[i].size())) / 2, 0);
    mvaddnstr(top + static_cast<int>(i), col, notice_rows[i].c_str(), COLS - col);
  }
}

void CursesTerminal::Present(const Screen& screen) {
  set_term(term_);
  if (TakeResizeSignal()) FollowTerminalSize();
  const ScreenLayout layout = LayoutFor(LINES, COLS, screen.cursor_row());
  if (!(layout == layout_)) {
    layout_ = layout;
    redraw_all_ = true;
  }
  if (redraw_all_) {
    // The terminal's contents are unknown after a resize: it is cleared and drawn anew. When
    // only the rows in view change, curses sends what differs from what the terminal shows.
    if (terminal_unknown_) clearok(stdscr, TRUE);
    terminal_unknown_ = false;
    erase();
  }

  if (!layout.fits) {
    if (redraw_all_) PresentNotice();
    shown_ = screen.cells();
    redraw_all_ = false;
    if (cursor_shown_ != 0) curs_set(0);
    cursor_shown_ = 0;
    leaveok(stdscr, TRUE);
    wrefresh(stdscr);
    return;
  }

  const auto& cells = screen.cells();
  const int term_rows = std::min(LINES, Screen::kRows);
  const int cols = std::min(COLS, Screen::kCols);
  cchar_t run[Screen::kCols];
  for (int t = 0; t < term_rows; ++t) {
    const int row = layout.screen_row_on[t] - 1;  // 0-based screen row shown on terminal row t
    if (row < 0) continue;
    int col = 0;
    while (col < cols) {
      int start = col;
      int n = 0;
      for (; col < cols; ++col) {
        size_t i = static_cast<size_t>(row * Screen::kCols + col);
        if (!redraw_all_ && cells[i] == shown_[i]) break;
        const wchar_t text[2] = {glyphs_[cells[i].ch], L'\0'};
        setcchar(&run[n++], text, static_cast<attr_t>(AttrsOf(cells[i].attr)),
                 static_cast<short>(PairOf(cells[i].attr)), nullptr);
      }
      // Written in place: no wrapping, no cursor move, so the bottom-right cell is safe too.
      if (n > 0) mvadd_wchnstr(t, start, run, n);
      if (col < cols && n == 0) ++col;
    }
  }
  shown_ = cells;
  redraw_all_ = false;

  if (screen.bells() != bells_rung_) {
    if (screen.bells() > bells_rung_) beep();
    bells_rung_ = screen.bells();
  }
  const int cursor_on = layout.TerminalRowOf(screen.cursor_row());
  int want_cursor = screen.cursor_visible() && cursor_on >= 0 ? 1 : 0;
  if (want_cursor != cursor_shown_) {
    curs_set(want_cursor);
    cursor_shown_ = want_cursor;
  }
  leaveok(stdscr, want_cursor ? FALSE : TRUE);
  if (want_cursor) wmove(stdscr, cursor_on, std::min(screen.cursor_col(), cols) - 1);
  wrefresh(stdscr);
}

std::string CursesTerminal::KeyOfCode(int code) {
  if (code == KEY_RESIZE) {  // ncurses has resized its screen; ours is drawn anew
    redraw_all_ = true;
    terminal_unknown_ = true;
    return {};
  }
  return PcKeyFromCurses(code);
}

std::string CursesTerminal::ReadKey() {
  if (!pending_key_.empty()) return std::exchange(pending_key_, {});
  set_term(term_);
  // Keys the door does not know are skipped, so that an empty answer means nothing waits.
  for (;;) {
    wint_t ch = 0;
    int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) return {};
    std::string key;
    if (kind == KEY_CODE_YES) {
      key = KeyOfCode(static_cast<int>(ch));
    } else if (ch == 0x1B) {
      // ncurses has waited its escape delay already: a byte that follows at once was typed
      // with the ESC, which is how terminals send Alt with a key.
      wint_t next = 0;
      int next_kind = wget_wch(stdscr, &next);
      if (next_kind == OK) {
        std::string alt = PcAltKey(static_cast<char32_t>(next));
        if (!alt.empty()) return alt;
        pending_key_ = PcKeyFromChar(static_cast<char32_t>(next));
      } else if (next_kind == KEY_CODE_YES) {
        pending_key_ = KeyOfCode(static_cast<int>(next));
      }
      return "\x1b";
    } else {
      key = PcKeyFromChar(static_cast<char32_t>(ch));
    }
    if (!key.empty()) return key;
  }
}

}  // namespace lintel
