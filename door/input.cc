// GetInput: the door's one polling loop. Each pass takes up the carrier event, checks the
// limits, refreshes the status lines on the half minute, reads one byte from the caller's line
// and one key from the local keyboard, and edits the text: backspace (bringing a wrapped line
// back), Enter, typed characters with echo and word wrap, the sysop's keys and the time-out.
// A pass that read nothing blocks in the platform's waiter until the next second at which
// something is due (a refresh, a limit, the time-out), so an idle caller costs a few wake-ups
// a minute; keys, the caller's bytes, a hang-up and signals end the wait at once.
#include "door/input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "door/caller_keys.h"
#include "door/display.h"
#include "door/dosutil.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "platform/clock.h"

namespace lintel {

namespace {

constexpr char kBs = '\b';
constexpr char kCr = '\r';
constexpr char kEsc = '\x1b';
constexpr int32_t kSecondsPerDay = 86400;
constexpr int kWrapColumn = 80;
// The list of completed lines of one input holds at most this many; further text runs on
// without wrapping, as a text without a blank does.
constexpr size_t kMaxWrappedLines = 20;

// The lines that word wrap completed during one call, and their total length.
struct WrappedLines {
  std::vector<std::string> lines;
  size_t total = 0;
};

bool IsKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

// First character from the blank up to 127: a character that can enter the text.
bool IsTextChar(const std::string& key) {
  if (key.empty()) return false;
  auto c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c < 128;
}

bool IsHighChar(const std::string& key) {
  return !key.empty() && static_cast<unsigned char>(key[0]) >= 128;
}

// The status lines are redrawn once in each second that is a multiple of 30.
void RefreshStatus(Door& door, int32_t now) {
  if (now % 30 != 0) {
    door.st.LastStatusRefresh = -1;
  } else if (door.st.LastStatusRefresh != now) {
    door.st.LastStatusRefresh = now;
    StatusLine(door);
  }
}

// Backspace: the last character goes from the text and both screens; at the start of a line
// that word wrap began, the previous line comes back to be edited.
void Backspace(Door& door, WrappedLines& wrapped, int start_col) {
  FrameworkState& st = door.st;
  if (!st.LastInput.empty()) {
    if (door.caller.LocalDisplay != 0) {
      int row = st.CurRow;
      int col = st.CurCol;
      LocalBackspace(door, row, col);
      st.CurRow = static_cast<int16_t>(row);
      st.CurCol = static_cast<int16_t>(col);
    } else if (st.CurCol > 1) {
      // Without the local screen the tracked cursor makes the same move by itself, so that
      // the caller's later positioned output still lands where the caller's cursor is.
      --st.CurCol;
    } else if (st.CurRow > 1) {
      --st.CurRow;
      st.CurCol = kWrapColumn;
    }
    if (door.caller.LocalMode == 0) SerialSend(door, "\b \b");
    st.LastInput.pop_back();
  }
  if (st.LastInput.empty() && !wrapped.lines.empty()) {
    st.LastInput = wrapped.lines.back();
    size_t base = wrapped.lines.size() == 1 ? static_cast<size_t>(start_col) : 1;
    st.CurCol = static_cast<int16_t>(st.LastInput.size() + base);
    --st.CurRow;
    Display(door, "", {.fg = kBrightWhite, .row = st.CurRow, .col = st.CurCol});
    wrapped.lines.pop_back();
    wrapped.total -= st.LastInput.size();
  }
}

// Word wrap once the echo reached column 80: the partial word after the last blank moves to
// the start of the next line, and the text up to that blank joins the wrapped lines.
void WordWrap(Door& door, WrappedLines& wrapped, int echo_fg, int echo_bg) {
  FrameworkState& st = door.st;
  if (st.CurCol < kWrapColumn || wrapped.lines.size() >= kMaxWrappedLines) return;
  size_t blank = st.LastInput.rfind(' ');
  if (blank == std::string::npos) return;
  std::string partial = st.LastInput.substr(blank + 1);
  wrapped.lines.push_back(st.LastInput.substr(0, blank + 1));
  wrapped.total += blank + 1;
  int col = st.CurCol - static_cast<int>(partial.size());
  st.CurCol = static_cast<int16_t>(col < 1 ? 1 : col);
  Display(door, std::string(partial.size(), ' '),
          {.fg = echo_fg, .bg = echo_bg, .row = st.CurRow, .col = st.CurCol, .newline = 1});
  st.MarkupOff = 1;
  Display(door, partial, {.fg = echo_fg, .bg = echo_bg});
  st.LastInput = std::move(partial);
}

// The normal end of an input: the closing new line (none after a Pause prompt) and the
// wrapped lines joined in front of the last one.
void FinishInput(Door& door, WrappedLines& wrapped) {
  FrameworkState& st = door.st;
  if (st.PauseShown == 1) {
    st.PauseShown = 0;
  } else {
    NewLines(door, 1);
  }
  if (!wrapped.lines.empty()) {
    std::string joined;
    joined.reserve(wrapped.total + st.LastInput.size());
    for (const std::string& line : wrapped.lines) joined += line;
    joined += st.LastInput;
    st.LastInput = std::move(joined);
  }
}

// Milliseconds to just past the whole second of the time of day that is `seconds` ahead, so
// that a pass then sees that second.
int64_t MillisToSecondsAhead(Door& door, int32_t seconds) {
  constexpr int kPastTheSecond = 2;
  return int64_t{seconds - 1} * 1000 + (1000 - door.os.clock.MillisIntoSecond()) + kPastTheSecond;
}

// Seconds from now to the next pass that has something to do without a key: the half-minute
// status refresh (which also brings the minute change of the status clock), a limit of
// CheckLimits, or the call's time-out. A pass at any second in between would find nothing to
// do, so the loop sleeps through them; keys, the line and signals wake it anyway.
int32_t SecondsToNextPass(Door& door, int32_t start, int64_t timeout_limit, bool has_timeout) {
  const int32_t now = SecondsNow(door);
  int64_t next = 30 - now % 30;
  next = std::min<int64_t>(next, SecondsToNextLimit(door, door.st.LastKeyTime));
  if (has_timeout) next = std::min(next, timeout_limit + 1 - SecondsBetween(start, now));
  return static_cast<int32_t>(std::max<int64_t>(next, 1));
}

}  // namespace

int32_t SecondsNow(Door& door) { return SecondsOfDay(door.os.clock.Now()); }

int KeyCode(std::string_view key) {
  int low = key.size() > 0 ? static_cast<unsigned char>(key[0]) : 0;
  int high = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
  return low | (high << 8);
}

int32_t SecondsBetween(int32_t earlier, int32_t later) {
  int32_t span = later - earlier;
  if (span >= 0) return span;
  // Far behind: the day turned over midnight in between. A little behind: the clock was put
  // back (a change of summer time); that counts as no time, not as almost a day.
  return span <= -kSecondsPerDay / 2 ? span + kSecondsPerDay : 0;
}

const std::string& GetInput(Door& door, const InputArgs& args) {
  FrameworkState& st = door.st;
  Platform& os = door.os;
  st.LastInput.clear();
  st.LastKeyTime = SecondsNow(door);
  const int32_t start = st.LastKeyTime;
  const int start_col = st.CurCol;
  const int64_t timeout_limit = std::llabs(static_cast<long long>(args.timeout));
  WrappedLines wrapped;

  Display(door, args.prompt,
          {.fg = args.prompt_fg,
           .bg = args.prompt_bg,
           .row = args.prompt_row,
           .col = args.prompt_col,
           .markup = 1});

  for (;;) {
    TakeUpEvents(door);
    CheckLimits(door, st.LastKeyTime);
    RefreshStatus(door, SecondsNow(door));

    // R, the caller's byte, and K, the sysop's key.
    std::string r;
    if (door.caller.LocalMode == 0) {
      if (SerialCarrierLost(door)) LostCarrier(door);
      // The caller's key sequences and the terminal's late answers give no key (door/
      // caller_keys.h): they never enter the text and never restart the inactivity count.
      int byte = ReadCallerKey(door);
      if (byte != 0) r.assign(1, static_cast<char>(byte));
      if (st.FossilMode == 1 && r == "*") r.clear();
    }
    std::string k = os.keyboard.ReadKey();

    if (IsKey(r, kBs) || IsKey(k, kBs)) Backspace(door, wrapped, start_col);

    if (IsKey(r, kCr) || IsKey(k, kCr)) {
      FinishInput(door, wrapped);
      return st.LastInput;
    }

    if ((IsTextChar(r) || IsTextChar(k)) && !IsHighChar(r) && !IsHighChar(k)) {
      st.LastKeyTime = SecondsNow(door);
      size_t length = st.LastInput.size() + wrapped.total;
      if (args.max_length > 0 && length == static_cast<size_t>(args.max_length) &&
          args.auto_return == 0) {
        Display(door, "", {.fg = kBrightWhite, .beep = 1});
      } else {
        // The sysop's character wins over the caller's; a sysop key that is no character
        // (an extended key, a control key) leaves the caller's.
        const std::string& c = IsTextChar(k) ? k : r;
        if (args.echo == 1) {
          st.MarkupOff = 1;
          Display(door, c, {.fg = args.echo_fg, .bg = args.echo_bg});
        }
        st.LastInput += c;
        WordWrap(door, wrapped, args.echo_fg, args.echo_bg);
        length = st.LastInput.size() + wrapped.total;
        if (args.max_length > 0 && args.auto_return == 1 &&
            length >= static_cast<size_t>(args.max_length)) {
          FinishInput(door, wrapped);
          return st.LastInput;
        }
      }
    }

    if (!k.empty()) {
      st.LastKeyTime = SecondsNow(door);
      ApplySysopKey(door, KeyCode(k));
      if (IsKey(st.LastInput, kEsc)) return st.LastInput;  // the sysop ended the chat
    }

    if (args.timeout != 0 && SecondsBetween(start, SecondsNow(door)) > timeout_limit) {
      st.LastInput = "-1";
      return st.LastInput;
    }

    // A byte dropped above (a sequence, a star, a zero byte) may have more behind it in the
    // line's buffer, which no wait would notice: then the next pass reads on at once.
    const bool read_something =
        !r.empty() || !k.empty() || (door.caller.LocalMode == 0 && os.line.DataWaiting());
    if (!read_something) {
      int64_t wait_ms = MillisToSecondsAhead(door, SecondsToNextPass(door, start, timeout_limit,
                                                                     args.timeout != 0));
      // A partial sequence from the caller is given up once the line has stayed silent for a
      // moment: the pass then must come, so that the keys after a lone ESC count.
      const int64_t settle_ms = st.CallerKeys.MillisToSettle(os.clock.MonotonicMillis());
      if (settle_ms >= 0) wait_ms = std::min(wait_ms, settle_ms);
      WaitForEvents(door, wait_ms, WaitFor::kInput);
    }
  }
}

}  // namespace lintel
