// The top ten on the caller's screen: an offer, then the first 14 lines of the plain bulletin
// in the colours of its parts (title, date, separator, entry 1, entries 2 to 10, separator).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "game/top_ten.h"
#include "platform/fault.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace bramwell {

using lintel::Door;

namespace {

constexpr size_t kShownLines = 14;

// Title, date, separator, entry 1, entries 2 to 10 and the closing separator.
constexpr int kLineColours[kShownLines] = {
    lintel::kBrightWhite, lintel::kLightGreen, lintel::kYellow,    lintel::kLightRed,
    lintel::kLightCyan,   lintel::kLightCyan,  lintel::kLightCyan, lintel::kLightCyan,
    lintel::kLightCyan,   lintel::kLightCyan,  lintel::kLightCyan, lintel::kLightCyan,
    lintel::kLightCyan,   lintel::kYellow,
};

}  // namespace

void ShowTopTen(Door& door, std::string_view ask) {
  lintel::ClearScreen(door, lintel::kBlack);
  if (lintel::UpperCase(ask) == "Y") {
    // One key, echoed in light green; Enter alone also takes the offer.
    const std::string& answer = lintel::GetInput(
        door, {.max_length = 1,
               .echo_fg = lintel::kLightGreen,
               .auto_return = 1,
               .prompt = "                Would you like to see the Top Ten List? [Y/n] > ",
               .prompt_fg = lintel::kYellow,
               .prompt_row = 11,
               .prompt_col = 1,
               .echo = 1});
    if (answer == "N" || answer == "n") return;
  }

  const std::string data = TopTenDataFile(door);
  std::string bulletin = door.st.BulletinPath;
  if (lintel::FileExists(door, data)) {
    // Under the lock: a short file is deleted, and that must never delete the file another
    // node has just written in its place.
    std::optional<std::string> first;
    {
      TopTenLock lock(door);
      first = ReadDataHead(door, 1);
    }
    if (!first) {
      lintel::NewLines(door, 2);
      lintel::Display(door, "Sorry, couldn't find the Top Ten List!",
                      {.fg = lintel::kLightRed, .beep = 1, .centre = 1, .newline = 1});
      lintel::Pause(door);
      return;
    }
    std::vector<std::string> lines = lintel::SplitLines(*first, 1);
    bulletin = lines.empty() ? std::string() : lines[0];
  }

  lintel::ClearScreen(door, lintel::kBlack);
  if (bulletin.empty()) {
    throw lintel::Fault(lintel::kFaultBadFileName, 0, "top-ten bulletin path is empty");
  }
  std::vector<std::string> lines =
      lintel::SplitLines(lintel::ReadTextHead(door.os.files, bulletin, kShownLines), kShownLines);
  if (lines.size() < kShownLines) {
    throw lintel::Fault(lintel::kFaultInputPastEnd, 0, "top-ten bulletin has too few lines");
  }
  for (size_t i = 0; i < kShownLines; ++i) {
    // Names stored before they were cleaned of control bytes are shown without them.
    lintel::Display(door, lintel::ControlsAsBlanks(lines[i]),
                    {.fg = kLineColours[i], .newline = 1});
  }
  lintel::Pause(door);
}

}  // namespace bramwell
