// Pause: the framework's " Press <ENTER> to Continue " prompt on the caller's last row (or on a
// new line for a caller without ANSI) and a wait for Enter in which typed keys are not shown.
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/screen_rows.h"

namespace lintel {

void Pause(Door& door) {
  FrameworkState& st = door.st;
  const bool ansi = door.caller.AnsiMode != 0;
  if (st.CurRow == kPauseRow) NewLines(door, 1);

  const int16_t saved_row = st.CurRow;
  const int16_t saved_col = st.CurCol;
  if (ansi) {
    ClrEol(door, kPauseRow, 1, kBlack);
    Display(door, " Press <%}ENTER}> to Continue ",
            {.fg = kLightRed, .row = kPauseRow, .col = 1, .centre = 1, .markup = 1});
  } else {
    if (st.CurRow < kPauseRow) NewLines(door, 1);
    Display(door, std::string(27, ' ') + " Press <ENTER> to Continue ",
            {.fg = kBrightWhite, .bg = kBlack});
  }

  st.PauseShown = 1;
  GetInput(door, {.max_length = 80, .prompt_fg = kLightCyan});

  if (ansi) {
    ClrEol(door, kPauseRow, 1, kBlack);
    st.CurRow = saved_row;
    st.CurCol = saved_col;
  }
}

}  // namespace lintel
