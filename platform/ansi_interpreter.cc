// The console device's parser: for each state a list of byte ranges, each with the action it
// takes and the state it leads to, searched in order and flattened into one row of 256 steps per
// state when the program is compiled. The actions then carry out the ECMA-48 handlers.
#include "platform/ansi_interpreter.h"

#include <algorithm>
#include <span>

#include "platform/text.h"

namespace lintel {
namespace {

using State = AnsiInterpreter::State;

constexpr int kNoParam = -1;  // a parameter left empty ("ESC[;5H")
constexpr int kTabWidth = 8;

enum class Action : uint8_t {
  kNone,       // the byte only changes the state
  kPrint,      // teletype output: CR, LF, BS and BEL act, every other byte is a glyph
  kTab,        // HT
  kFormFeed,   // FF
  kCsiEntry,   // a control sequence begins: no parameters yet
  kDigit,      // a digit of the current parameter
  kSeparator,  // ";" ends the current parameter
  kDispatch,   // the final byte: its handler runs
};

struct Transition {
  uint8_t first;
  uint8_t last;
  Action action;
  State next;
};

// First match wins. Controls act inside a sequence as outside it; ESC always starts afresh.
constexpr Transition kGround[] = {
    {0x1B, 0x1B, Action::kNone, State::kEscape},
    {'\t', '\t', Action::kTab, State::kGround},
    {'\f', '\f', Action::kFormFeed, State::kGround},
    {0x00, 0xFF, Action::kPrint, State::kGround},
};
constexpr Transition kEscape[] = {
    {'[', '[', Action::kCsiEntry, State::kCsiParam},
    {0x1B, 0x1B, Action::kNone, State::kEscape},
    // Anything else drops the ESC and is output as in the ground state.
    {'\t', '\t', Action::kTab, State::kGround},
    {'\f', '\f', Action::kFormFeed, State::kGround},
    {0x00, 0xFF, Action::kPrint, State::kGround},
};
constexpr Transition kCsiParam[] = {
    {'0', '9', Action::kDigit, State::kCsiParam},
    {';', ';', Action::kSeparator, State::kCsiParam},
    {0x3A, 0x3F, Action::kNone, State::kCsiIgnore},  // private markers ("=", "?", ...)
    {0x20, 0x2F, Action::kNone, State::kCsiIgnore},  // intermediates: no sequence of ours has them
    {0x40, 0x7E, Action::kDispatch, State::kGround},
    {0x1B, 0x1B, Action::kNone, State::kEscape},
    {'\t', '\t', Action::kTab, State::kCsiParam},
    {'\f', '\f', Action::kFormFeed, State::kCsiParam},
    {0x00, 0x1F, Action::kPrint, State::kCsiParam},
    {0x00, 0xFF, Action::kNone, State::kGround},  // DEL and above break the sequence off
};
constexpr Transition kCsiIgnore[] = {
    {0x20, 0x3F, Action::kNone, State::kCsiIgnore},
    {0x40, 0x7E, Action::kNone, State::kGround},
    {0x1B, 0x1B, Action::kNone, State::kEscape},
    {'\t', '\t', Action::kTab, State::kCsiIgnore},
    {'\f', '\f', Action::kFormFeed, State::kCsiIgnore},
    {0x00, 0x1F, Action::kPrint, State::kCsiIgnore},
    {0x00, 0xFF, Action::kNone, State::kGround},
};

struct Step {
  Action action = Action::kNone;
  State next = State::kGround;
};
using StateRow = std::array<Step, 256>;

constexpr StateRow Flatten(std::span<const Transition> ranges) {
  StateRow row{};
  std::array<bool, 256> taken{};
  for (const Transition& t : ranges) {
    for (int b = t.first; b <= t.last; ++b) {
      if (taken[static_cast<size_t>(b)]) continue;
      row[static_cast<size_t>(b)] = Step{t.action, t.next};
      taken[static_cast<size_t>(b)] = true;
    }
  }
  return row;
}

// Indexed by State.
constexpr std::array<StateRow, 4> kSteps = {Flatten(kGround), Flatten(kEscape), Flatten(kCsiParam),
                                            Flatten(kCsiIgnore)};

// One attribute of select graphic rendition applied to the text attribute.
uint8_t SgrOne(uint8_t attr, int p) {
  if (p == 0) return kAttrNormal;
  if (p == 1) return static_cast<uint8_t>(attr | 0x08);
  if (p == 5) return static_cast<uint8_t>(attr | 0x80);
  if (p == 7) {  // reverse: foreground and background swap, bright and blink stay
    int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    return static_cast<uint8_t>((attr & 0x88) | (fg << 4) | bg);
  }
  if (p >= 30 && p <= 37) return static_cast<uint8_t>((attr & ~0x07) | PcColourOfAnsi(p - 30));
  if (p >= 40 && p <= 47) {
    return static_cast<uint8_t>((attr & ~0x70) | (PcColourOfAnsi(p - 40) << 4));
  }
  return attr;  // 8 (concealed) and everything unknown leave the attribute alone
}

}  // namespace

const AnsiInterpreter::Handler AnsiInterpreter::kHandlers[] = {
    {'H', &AnsiInterpreter::CUP}, {'f', &AnsiInterpreter::CUP}, {'A', &AnsiInterpreter::CUU},
    {'B', &AnsiInterpreter::CUD}, {'C', &AnsiInterpreter::CUF}, {'D', &AnsiInterpreter::CUB},
    {'J', &AnsiInterpreter::ED},  {'K', &AnsiInterpreter::EL},  {'m', &AnsiInterpreter::SGR},
    {'s', &AnsiInterpreter::SCP}, {'u', &AnsiInterpreter::RCP},
};

void AnsiInterpreter::Write(std::string_view bytes) {
  const int row = std::clamp(screen_.cursor_row(), screen_.window_top(), screen_.window_bottom());
  screen_.SetCursor(row, screen_.cursor_col());
  for (char c : bytes) Byte(static_cast<uint8_t>(c));
}

void AnsiInterpreter::Byte(uint8_t ch) {
  const Step& step = kSteps[static_cast<size_t>(state_)][ch];
  state_ = step.next;
  switch (step.action) {
    case Action::kNone:
      return;
    case Action::kPrint:
      screen_.Teletype(ch);
      return;
    case Action::kTab:
      HT();
      return;
    case Action::kFormFeed:
      FF();
      return;
    case Action::kCsiEntry:
      param_count_ = 0;
      param_started_ = false;
      return;
    case Action::kDigit:
      Digit(ch);
      return;
    case Action::kSeparator:
      Separator();
      return;
    case Action::kDispatch:
      Dispatch(ch);
      return;
  }
}

int AnsiInterpreter::Param(size_t i, int dflt) const {
  if (i >= param_count_ || params_[i] == kNoParam) return dflt;
  return params_[i];
}

int AnsiInterpreter::Count(size_t i) const { return std::max(Param(i, 1), 1); }

bool AnsiInterpreter::StartParam(int value) {
  param_started_ = true;
  if (param_count_ == kMaxParams) return false;
  params_[param_count_++] = value;
  return true;
}

void AnsiInterpreter::Digit(uint8_t ch) {
  if (!param_started_ && !StartParam(0)) {
    state_ = State::kCsiIgnore;
    return;
  }
  int& value = params_[param_count_ - 1];
  value = std::min(value * 10 + (ch - '0'), kMaxParamValue);
}

void AnsiInterpreter::Separator() {
  if (!param_started_ && !StartParam(kNoParam)) {
    state_ = State::kCsiIgnore;
    return;
  }
  param_started_ = false;
}

void AnsiInterpreter::Dispatch(uint8_t final_byte) {
  // "ESC[1;m": the empty last parameter counts, and may be one too many.
  if (!param_started_ && param_count_ > 0 && !StartParam(kNoParam)) return;
  for (const Handler& handler : kHandlers) {
    if (handler.final_byte == final_byte) {
      (this->*handler.run)();
      return;
    }
  }
  // The cursor report (n) and everything unknown are dropped.
}

// A position clamped into the text window.
void AnsiInterpreter::MoveTo(int row, int col) {
  screen_.SetCursor(std::clamp(row, screen_.window_top(), screen_.window_bottom()),
                    std::clamp(col, 1, Screen::kCols));
}

// Form feed: a clear window, cursor home.
void AnsiInterpreter::FF() { ED(); }

// Tab: blanks to the next tab stop, as the console driver expands it.
void AnsiInterpreter::HT() {
  do {
    screen_.Teletype(' ');
  } while ((screen_.cursor_col() - 1) % kTabWidth != 0);
}

// Cursor position (ESC[r;cH, ESC[r;cf).
void AnsiInterpreter::CUP() { MoveTo(Count(0), Count(1)); }
void AnsiInterpreter::CUU() { MoveTo(screen_.cursor_row() - Count(0), screen_.cursor_col()); }
void AnsiInterpreter::CUD() { MoveTo(screen_.cursor_row() + Count(0), screen_.cursor_col()); }
void AnsiInterpreter::CUF() { MoveTo(screen_.cursor_row(), screen_.cursor_col() + Count(0)); }
void AnsiInterpreter::CUB() { MoveTo(screen_.cursor_row(), screen_.cursor_col() - Count(0)); }

// Erase in display: as the console driver does, every form clears the whole window in the
// text attribute and homes the cursor to the window's top left.
void AnsiInterpreter::ED() {
  screen_.ClearRows(screen_.window_top(), screen_.window_bottom(), screen_.text_attr());
  screen_.SetCursor(screen_.window_top(), 1);
}

// Erase in line: 0 from the cursor to the end of the row, 1 from the row's start through the
// cursor, 2 the whole row; in the text attribute, the cursor stays.
void AnsiInterpreter::EL() {
  const int mode = Param(0, 0);
  const int from = mode == 0 ? screen_.cursor_col() : 1;
  const int to = mode == 1 ? screen_.cursor_col() : Screen::kCols;
  for (int col = from; col <= to; ++col) {
    screen_.PutCell(screen_.cursor_row(), col, ' ', screen_.text_attr());
  }
}

void AnsiInterpreter::SGR() {
  uint8_t attr = screen_.text_attr();
  if (param_count_ == 0) attr = kAttrNormal;
  for (size_t i = 0; i < param_count_; ++i) attr = SgrOne(attr, Param(i, 0));
  screen_.SetTextAttr(attr);
}

void AnsiInterpreter::SCP() {
  saved_row_ = screen_.cursor_row();
  saved_col_ = screen_.cursor_col();
}

void AnsiInterpreter::RCP() { MoveTo(saved_row_, saved_col_); }

}  // namespace lintel
