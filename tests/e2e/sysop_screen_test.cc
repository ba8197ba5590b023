// The sysop's screen of a local visit on real terminal emulators (tmux panes of several
// terminal types and sizes): the caller's rows, the status lines below them, and repaints.
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace lintel::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Rows = TmuxPane::Rows;

// Art as much of it is drawn: it clears the whole screen first and draws down to the last row.
const std::string kArt =
    "\x1b[2J\x1b[1;1H\x1b[1;33mTop of the art\x1b[24;1H\x1b[44mArt on row 24\r\nArt on row 25"
    "\x1b[0m\x1b[12;30H";

std::string LocalVisitCommand(const DoorDir& dir, const std::string& term) {
  return "cd " + dir.path() + " && exec env TERM=" + term +
         " LANG=C.UTF-8 " BRAMQUIZ_PATH " bramwell.cfg LOCAL";
}

std::string Dump(const Rows& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) out += std::to_string(i + 1) + "|" + rows[i] + "\n";
  return out;
}

// The row (1-based) on which the pause prompt stands, or 0.
int PromptRow(const Rows& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find("Press <ENTER> to Continue") != std::string::npos) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

// True when the two status lines of a local visit stand on rows `top` and `top` + 1.
bool StatusLinesAt(const Rows& rows, int top) {
  if (rows.size() < static_cast<size_t>(top + 1)) return false;
  const std::string& first = rows[top - 1];
  const std::string& second = rows[top];
  return Columns(first, 1, 14) == "1 (LOCAL) SysO" && Columns(first, 33, 13) == "BRAMQUIZ v2.5" &&
         Columns(second, 1, 1) == "G" && Columns(second, 60, 9) == "HOME=Help";
}

class SysopScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts a local visit on a pane of `term` and `cols` by `rows` that shows kArt as its
  // opening screen, and captures until the pause prompt stands.
  Rows StartToPause(const std::string& term, int cols, int rows) {
    dir_.WriteFile("open.ans", kArt, 0644);
    pane_ = TmuxPane::Start(LocalVisitCommand(dir_, term), cols, rows);
    if (pane_ == nullptr) return {};
    return pane_->CaptureUntil([](const Rows& r) { return PromptRow(r) != 0; }, seconds(10));
  }

  // The sysop has played today, so Enter at the pause turns the visit away: Enter at its
  // pause and "n" to the top-ten question end it. No screen file is shown on that way, so the
  // keys may be typed ahead.
  void EndVisit() {
    std::time_t now = std::time(nullptr);
    char today[16];
    std::strftime(today, sizeof today, "%m-%d-%Y", std::localtime(&now));
    dir_.WriteFile("player.dat", "SYSOP" + std::string(25, ' ') + today + std::string(52, '\0'),
                   0644);
    pane_->SendKeys("Enter");
    pane_->SendKeys("Enter");
    pane_->SendKeys("n");
    auto deadline = std::chrono::steady_clock::now() + seconds(5);
    while (pane_->Running() && std::chrono::steady_clock::now() < deadline) {
      pane_->CaptureUntil([](const Rows&) { return false; }, milliseconds(50));
    }
    EXPECT_FALSE(pane_->Running()) << "the door did not end";
  }

  DoorDir dir_;
  std::unique_ptr<TmuxPane> pane_;
};

// Art that clears the screen and draws on rows 24 and 25 leaves the status lines standing as
// soon as the pause does, on every terminal type, whatever second the door started in.
TEST_F(SysopScreenTest, StatusLinesStandAfterArtThatClearsTheScreen) {
  for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    Rows rows = StartToPause(term, 80, 25);
    ASSERT_NE(pane_, nullptr);
    ASSERT_EQ(PromptRow(rows), 23) << Dump(rows);
    // The terminal may still be drawing the rows below the prompt: a moment's grace, far less
    // than the half minute until the next refresh.
    rows =
        pane_->CaptureUntil([](const Rows& r) { return StatusLinesAt(r, 24); }, milliseconds(1000));
    EXPECT_TRUE(StatusLinesAt(rows, 24)) << Dump(rows);
    EXPECT_EQ(Columns(rows[0], 1, 14), "Top of the art") << Dump(rows);
    EndVisit();
  }
}

// Terminals of other sizes: a larger one shows the screen at its top left; one of 80 by 24 keeps
// both status lines on its last two rows and the caller's rows 2 to 23 above them while the
// pause prompt (and the cursor) stands on row 23; a smaller one shows a notice.
TEST_F(SysopScreenTest, TerminalSizes) {
  struct Case {
    const char* name;
    int cols, rows;
    int prompt_row;  // terminal row of the pause prompt; 0: the notice stands instead
    int status_row;
  } cases[] = {
      {"132 x 40", 132, 40, 23, 24},
      {"80 x 24", 80, 24, 22, 23},
      {"60 x 20", 60, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.WriteFile("open.ans", kArt, 0644);
    pane_ = TmuxPane::Start(LocalVisitCommand(dir_, "xterm-256color"), c.cols, c.rows);
    ASSERT_NE(pane_, nullptr);
    if (c.prompt_row == 0) {
      Rows rows = pane_->CaptureUntil(
          [](const Rows& r) { return Dump(r).find("80 x 24") != std::string::npos; }, seconds(10));
      EXPECT_NE(Dump(rows).find("needs a terminal of at least 80 x 24"), std::string::npos)
          << Dump(rows);
      EXPECT_EQ(PromptRow(rows), 0);
    } else {
      Rows rows = pane_->CaptureUntil(
          [&](const Rows& r) { return PromptRow(r) != 0 && StatusLinesAt(r, c.status_row); },
          seconds(10));
      EXPECT_EQ(PromptRow(rows), c.prompt_row) << Dump(rows);
      EXPECT_TRUE(StatusLinesAt(rows, c.status_row)) << Dump(rows);
    }
    EndVisit();  // the visit goes on behind the notice too
  }
}

// A resize during the visit repaints the whole screen at once, for the new size.
TEST_F(SysopScreenTest, ResizeRepaintsAtOnce) {
  Rows rows = StartToPause("xterm-256color", 80, 25);
  ASSERT_NE(pane_, nullptr);
  ASSERT_EQ(PromptRow(rows), 23) << Dump(rows);
  struct Step {
    int cols, rows;
    int prompt_row;  // 0: the notice
    int status_row;
  } steps[] = {{80, 24, 22, 23}, {70, 20, 0, 0}, {100, 30, 23, 24}, {80, 25, 23, 24}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows));
    ASSERT_TRUE(pane_->Resize(s.cols, s.rows));
    // Far less than the half minute until the door would next wake by itself.
    rows = pane_->CaptureUntil(
        [&](const Rows& r) {
          if (s.prompt_row == 0) return Dump(r).find("80 x 24") != std::string::npos;
          return PromptRow(r) == s.prompt_row && StatusLinesAt(r, s.status_row);
        },
        milliseconds(2000));
    if (s.prompt_row == 0) {
      EXPECT_NE(Dump(rows).find("80 x 24"), std::string::npos) << Dump(rows);
    } else {
      EXPECT_EQ(PromptRow(rows), s.prompt_row) << Dump(rows);
      EXPECT_TRUE(StatusLinesAt(rows, s.status_row)) << Dump(rows);
    }
  }
  EXPECT_EQ(Columns(rows[0], 1, 14), "Top of the art") << Dump(rows);
  EndVisit();
}

}  // namespace
}  // namespace lintel::e2e
