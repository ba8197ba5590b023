// The console device: the DOS console driver's ANSI dialect, interpreted into the screen model.
//
// A small state machine over bytes:
//   ground  text goes out as teletype output; CR, LF, BS, BEL, TAB and FF act;
//   ESC     after ESC; "[" opens a control sequence, anything else drops the ESC;
//   CSI     parameters (decimal, ";"-separated) up to a final byte, which picks the handler.
// Handlers carry the ECMA-48 mnemonics of the sequences the console driver knows: CUP (H, f),
// CUU, CUD, CUF, CUB (A-D), ED (J), EL (K), SGR (m), SCP and RCP (s, u). Anything else, private
// sequences such as ESC[=7h or ESC[?7h included, is read to its end and ignored; the cursor
// report ESC[6n has nowhere to go on the local console and is ignored too.
// Everything stays inside the BIOS text window: a position names an absolute screen row but is
// clamped into the window, and clearing and scrolling touch only the window's rows.
// The state persists between calls, so a sequence split over two writes works; parameter
// count and values are capped, so no input can make the interpreter misbehave.
#include <algorithm>

#include "platform/screen.h"

namespace lintel {
namespace {

constexpr size_t kMaxParams = 16;
constexpr int kMaxParamValue = 9999;
constexpr int kNoParam = -1;  // a parameter left empty ("ESC[;5H")
constexpr int kTabWidth = 8;

// PC attribute colour of ANSI colour n (black, red, green, yellow, blue, magenta, cyan, white).
constexpr uint8_t kPcColorOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The console driver keeps the cursor inside the text window.
void ClampIntoWindow(Screen& s) {
  s.SetCursor(std::clamp(s.cursor_row(), s.window_top(), s.window_bottom()), s.cursor_col());
}

// Cursor position (ESC[r;cH, ESC[r;cf).
void CUP(Screen& s, int row, int col) {
  s.SetCursor(std::clamp(row, s.window_top(), s.window_bottom()),
              std::clamp(col, 1, Screen::kCols));
}
void CUU(Screen& s, int n) { CUP(s, s.cursor_row() - n, s.cursor_col()); }
void CUD(Screen& s, int n) { CUP(s, s.cursor_row() + n, s.cursor_col()); }
void CUF(Screen& s, int n) { CUP(s, s.cursor_row(), s.cursor_col() + n); }
void CUB(Screen& s, int n) { CUP(s, s.cursor_row(), s.cursor_col() - n); }

// Erase in display: as the console driver does, every form clears the whole window in the
// text attribute and homes the cursor to the window's top left.
void ED(Screen& s) {
  s.ClearRows(s.window_top(), s.window_bottom(), s.text_attr());
  s.SetCursor(s.window_top(), 1);
}

// Erase in line: 0 from the cursor to the end of the row, 1 from the row's start through the
// cursor, 2 the whole row; in the text attribute, the cursor stays.
void EL(Screen& s, int mode) {
  int from = mode == 0 ? s.cursor_col() : 1;
  int to = mode == 1 ? s.cursor_col() : Screen::kCols;
  for (int col = from; col <= to; ++col) s.PutCell(s.cursor_row(), col, ' ', s.text_attr());
}

// One attribute of select graphic rendition applied to the text attribute.
uint8_t SgrOne(uint8_t attr, int p) {
  if (p == 0) return kAttrNormal;
  if (p == 1) return static_cast<uint8_t>(attr | 0x08);
  if (p == 5) return static_cast<uint8_t>(attr | 0x80);
  if (p == 7) {  // reverse: foreground and background swap, bright and blink stay
    int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    return static_cast<uint8_t>((attr & 0x88) | (fg << 4) | bg);
  }
  if (p >= 30 && p <= 37) return static_cast<uint8_t>((attr & ~0x07) | kPcColorOfAnsi[p - 30]);
  if (p >= 40 && p <= 47) {
    return static_cast<uint8_t>((attr & ~0x70) | (kPcColorOfAnsi[p - 40] << 4));
  }
  return attr;  // 8 (concealed) and everything unknown leave the attribute alone
}

void SGR(Screen& s, const std::vector<int>& params) {
  uint8_t attr = s.text_attr();
  if (params.empty()) attr = kAttrNormal;
  for (int p : params) attr = SgrOne(attr, p == kNoParam ? 0 : p);
  s.SetTextAttr(attr);
}

// Form feed: a clear window, cursor home.
void FF(Screen& s) { ED(s); }

// Tab: blanks to the next tab stop, as the console driver expands it.
void HT(Screen& s) {
  do {
    s.Teletype(' ');
  } while ((s.cursor_col() - 1) % kTabWidth != 0);
}

}  // namespace

void Screen::WriteConsole(std::string_view bytes) {
  ClampIntoWindow(*this);
  for (char c : bytes) AnsiByte(static_cast<uint8_t>(c));
}

int Screen::Param(size_t i, int dflt) const {
  if (i >= params_.size() || params_[i] == kNoParam) return dflt;
  return params_[i];
}

void Screen::AnsiByte(uint8_t ch) {
  switch (ansi_state_) {
    case AnsiState::kGround:
      break;  // below
    case AnsiState::kEscape:
      if (ch == '[') {
        ansi_state_ = AnsiState::kCsi;
        params_.clear();
        param_started_ = false;
        csi_ignored_ = false;
        return;
      }
      ansi_state_ = AnsiState::kGround;
      if (ch == 0x1B) {
        ansi_state_ = AnsiState::kEscape;
        return;
      }
      break;  // the ESC is dropped; the byte is ordinary output
    case AnsiState::kCsi:
      if (ch >= '0' && ch <= '9') {
        if (!param_started_) StartParam(0);
        if (!csi_ignored_) {
          params_.back() = std::min(params_.back() * 10 + (ch - '0'), kMaxParamValue);
        }
        return;
      }
      if (ch == ';') {
        if (!param_started_) StartParam(kNoParam);
        param_started_ = false;
        return;
      }
      if (ch >= 0x3A && ch <= 0x3F) {  // private markers ("=", "?", ...): read on, then ignore
        csi_ignored_ = true;
        return;
      }
      if (ch >= 0x20 && ch <= 0x2F) {  // intermediate bytes: no sequence of ours has them
        csi_ignored_ = true;
        return;
      }
      if (ch >= 0x40 && ch <= 0x7E) {
        ansi_state_ = AnsiState::kGround;
        if (!param_started_ && !params_.empty()) StartParam(kNoParam);  // "ESC[1;m": empty last
        if (!csi_ignored_) AnsiFinal(ch);
        return;
      }
      if (ch == 0x1B) {  // a new sequence cuts this one short
        ansi_state_ = AnsiState::kEscape;
        return;
      }
      if (ch < 0x20) break;  // a control inside a sequence still acts
      ansi_state_ = AnsiState::kGround;  // any other byte breaks the sequence off
      return;
  }
  // Ground: text and the controls the console device knows.
  switch (ch) {
    case 0x1B:
      ansi_state_ = AnsiState::kEscape;
      return;
    case '\f':
      FF(*this);
      return;
    case '\t':
      HT(*this);
      return;
    default:
      Teletype(ch);  // CR, LF, BS and BEL act; everything else is a glyph
      return;
  }
}

// Opens the next parameter of a control sequence; one too many makes the sequence ignored.
void Screen::StartParam(int value) {
  param_started_ = true;
  if (csi_ignored_) return;
  if (params_.size() == kMaxParams) {
    csi_ignored_ = true;
    return;
  }
  params_.push_back(value);
}

void Screen::AnsiFinal(uint8_t final_byte) {
  // A parameter of 0 for a move or position means 1, as for an empty one.
  auto count = [this](size_t i) { return std::max(Param(i, 1), 1); };
  switch (final_byte) {
    case 'H':
    case 'f':
      CUP(*this, count(0), count(1));
      break;
    case 'A':
      CUU(*this, count(0));
      break;
    case 'B':
      CUD(*this, count(0));
      break;
    case 'C':
      CUF(*this, count(0));
      break;
    case 'D':
      CUB(*this, count(0));
      break;
    case 'J':
      ED(*this);
      break;
    case 'K':
      EL(*this, Param(0, 0));
      break;
    case 'm':
      SGR(*this, params_);
      break;
    case 's':  // SCP
      saved_row_ = cursor_row_;
      saved_col_ = cursor_col_;
      break;
    case 'u':  // RCP
      CUP(*this, saved_row_, saved_col_);
      break;
    default:  // the cursor report (n) and everything unknown
      break;
  }
}

}  // namespace lintel
