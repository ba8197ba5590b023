// DISPLAY: the door's one output routine.
//
// Model: a call renders its text twice. The rendered copy R carries ANSI colour sequences for
// the call's own colour and for each markup pair; the plain copy P is the text with the markup
// removed, sent to a caller without ANSI (or without colour) and used to measure the text. The
// output is positioned with a cursor-position sequence for an ANSI caller, mirrored unchanged
// on the local console device and sent to the caller in one piece.
#include "door/display.h"

#include <algorithm>

#include "door/screen_ops.h"
#include "door/screen_rows.h"
#include "door/serial.h"
#include "platform/text.h"

namespace lintel {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
constexpr std::string_view kMarkupChars = "~`@^|{}";
constexpr int kLastCol = 80;

const std::string& ResetSequence() {
  static const std::string reset = std::string(1, kEsc) + "[0m";
  return reset;
}

bool IsMarkupChar(char c) { return kMarkupChars.find(c) != std::string_view::npos; }

bool IsPrefixChar(char c) { return c == '*' || c == '%'; }

// The bright colour a markup character selects: "~" 9 up to "}" 15.
int MarkupColour(char c) { return kLightBlue + static_cast<int>(kMarkupChars.find(c)); }

// The colour sequence of (fg, bg), blink-treated when asked.
std::string Sequence(const Door& door, int fg, int bg, bool blink) {
  std::string seq = AnsiColor(door, fg, bg);
  return blink ? BlinkSequence(seq, fg) : seq;
}

// Removes the first occurrence of `c` from `text`, if there is one.
void EraseFirst(std::string& text, char c) {
  size_t at = text.find(c);
  if (at != std::string::npos) text.erase(at, 1);
}

// Colours every markup pair of the rendered copy and takes the pair characters out of the
// plain one.
void RenderMarkup(const Door& door, std::string& rendered, std::string& plain, int fg, int bg,
                  bool blink) {
  size_t pos = 0;
  while (pos < rendered.size()) {
    char mark = rendered[pos];
    size_t close = IsMarkupChar(mark) ? rendered.find(mark, pos + 1) : std::string::npos;
    if (close == std::string::npos) {
      ++pos;  // not markup, or a markup character without a partner: literal text
      continue;
    }
    const size_t open = pos;
    // The prefix stands directly before the opening character; R always starts with a colour
    // sequence, so these look-backs stay inside the text.
    bool dim = false;
    bool blinking = false;
    size_t prefix = 0;
    if (open >= 2 && IsPrefixChar(rendered[open - 2]) && IsPrefixChar(rendered[open - 1]) &&
        rendered[open - 2] != rendered[open - 1]) {
      dim = blinking = true;
      prefix = 2;
    } else if (open >= 1 && rendered[open - 1] == '*') {
      dim = true;
      prefix = 1;
    } else if (open >= 1 && rendered[open - 1] == '%') {
      blinking = true;
      prefix = 1;
    }
    int colour = MarkupColour(mark) - (dim ? 8 : 0);

    EraseFirst(plain, mark);
    EraseFirst(plain, mark);

    std::string next = rendered.substr(0, open - prefix);
    next += ResetSequence();
    next += Sequence(door, colour, bg, blinking);
    next.append(rendered, open + 1, close - open - 1);
    next += ResetSequence();
    next += Sequence(door, fg, bg, blink);
    next.append(rendered, close + 1, std::string::npos);
    rendered = std::move(next);
    // Resume one after the opening position: a pair inside the span just coloured, or a later
    // one, is found next.
    pos = open + 1;
  }
}

// Only the letters a-z and A-Z change: the texts are code page 437, whatever the locale says.
std::string CaseConverted(std::string_view text, int textcase) {
  if (textcase == 1) return UpperCase(text);
  if (textcase == -1) return LowerCase(text);
  return std::string(text);
}

}  // namespace

std::string AnsiColor(const Door& door, int fg, int bg) {
  static constexpr const char* kForeground[16] = {
      "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
      "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;",
  };
  static constexpr const char* kBackground[8] = {"40m", "44m", "42m", "46m",
                                                 "41m", "45m", "43m", "47m"};
  std::string out(1, kEsc);
  if (door.caller.ColorMode == 0) return out + "[1;37;40m";
  out += (fg >= 0 && fg <= 15) ? kForeground[fg] : kForeground[kBrightWhite];
  out += (bg >= 0 && bg <= 7) ? kBackground[bg] : kBackground[kBlack];
  return out;
}

std::string BlinkSequence(const std::string& seq, int fg) {
  // A bright colour keeps its intensity in a first copy and blinks in a second; a dim one
  // trades its "0" attribute for "5".
  std::string out;
  if (fg > 7) {
    out = seq + seq;
    if (out.size() > 12) out[12] = '5';
  } else {
    out = seq;
    if (out.size() > 2) out[2] = '5';
  }
  return out;
}

void StripCodes(std::string& text) {
  // Removals only shorten the text, so walking to its current end visits no position beyond
  // its length on entry.
  for (size_t pos = 0; pos < text.size(); ++pos) {
    if (pos + 2 < text.size() && IsPrefixChar(text[pos]) && IsPrefixChar(text[pos + 1]) &&
        text[pos] != text[pos + 1] && IsMarkupChar(text[pos + 2])) {
      text.erase(pos, 3);
    }
    if (pos + 1 < text.size() && IsPrefixChar(text[pos]) && IsMarkupChar(text[pos + 1])) {
      text.erase(pos, 2);
    }
  }
}

void Display(Door& door, std::string_view text, const DisplayArgs& args) {
  const auto [fg, bg, blink, beep, row, col, centre, textcase, markup, newline] = args;
  FrameworkState& st = door.st;
  const CallerRecord& caller = door.caller;

  // Position and case.
  int cur_row = row != 0 ? row : st.CurRow;
  int cur_col = col != 0 ? col : st.CurCol;
  const std::string body = CaseConverted(text, textcase);

  // The rendered and the plain copy.
  std::string rendered = Sequence(door, fg, bg, blink != 0) + body;
  std::string plain = body;

  // Markup.
  if (markup != 0) {
    if (plain.find_first_of("*%") != std::string::npos) StripCodes(plain);
    if (st.MarkupOff == 0) RenderMarkup(door, rendered, plain, fg, bg, blink != 0);
  }

  // Nothing is placed outside the caller's 80 by 23 screen.
  cur_row = std::clamp(cur_row, 1, kCallerRows);
  cur_col = std::clamp(cur_col, 1, kLastCol);

  // Centring on the 80-column line; a longer text keeps its column.
  if (centre == 1 && plain.size() <= static_cast<size_t>(kLastCol)) {
    int gap = kLastCol - static_cast<int>(plain.size());
    cur_col = gap <= 1 ? 1 : gap / 2;
  }
  st.CurRow = static_cast<int16_t>(cur_row);
  st.CurCol = static_cast<int16_t>(cur_col);

  // The output.
  std::string out;
  if (caller.AnsiMode != 0) {
    out =
        std::string(1, kEsc) + "[" + std::to_string(cur_row) + ";" + std::to_string(cur_col) + "f";
    out += caller.ColorMode != 0 ? rendered : plain;
    out += ResetSequence();
  } else {
    out = plain;
  }

  // The local mirror gets the output as it is, never the bell.
  if (caller.LocalDisplay != 0) {
    Screen& screen = door.os.screen;
    screen.SetCursor(cur_row, cur_col);
    // A text that fills its row to column 80 on the window's last row: the local console wraps
    // the cursor there and would scroll the caller's rows up by itself, which the caller's
    // terminal does not do, so a new line after it would scroll twice. With row 24 taken in for
    // the write, the cursor steps off the row without writing anything there, and comes back
    // to the row's start when the window closes again.
    // (Only a text of cells: none of the bytes that the console acts on instead of showing.)
    const bool fills_last_row = cur_row == screen.window_bottom() &&
                                cur_col + plain.size() == kLastCol + 1 &&
                                plain.find_first_of("\r\n\b\a\t\f\x1b") == std::string::npos;
    const int bottom = screen.window_bottom();
    if (fills_last_row) screen.SetWindow(screen.window_top(), bottom + 1);
    door.os.console.Write(out);
    if (fills_last_row) screen.SetWindow(screen.window_top(), bottom);
  }

  // The caller gets it in one piece.
  if (caller.LocalMode == 0) {
    if (beep != 0) out.push_back(kBel);
    SerialSend(door, out);
  }

  // The tracked cursor moves past the text (to column 80 at most), the line ends when asked,
  // and the colour and the markup switch go back to their defaults.
  size_t advanced = static_cast<size_t>(cur_col) + plain.size();
  st.CurCol = static_cast<int16_t>(std::min<size_t>(advanced, kLastCol));
  if (newline != 0) NewLines(door, 1);
  door.os.screen.SetTextAttr(Attr(kBrightWhite, kBlack));
  st.MarkupOff = 0;
}

}  // namespace lintel
