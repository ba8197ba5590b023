// The screens the door ships: drawn from their sources, kept to their rows, and, for the game
// screen, free where the game writes its values.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "door/display.h"
#include "door/screen_ops.h"
#include "door/status_line.h"
#include "door/terminal.h"
#include "door/testing/door_fixture.h"
#include "game/screen_places.h"
#include "game/screens/screen_art.h"
#include "game/screens/testing/draw_check.h"

namespace bramwell {

using lintel::ClearScreen;
using lintel::ClrEol;
using lintel::ClrMol;
using lintel::Display;
using lintel::DoorTest;
using lintel::kBlack;
using lintel::kLightCyan;
using lintel::Screen;
using lintel::ShowFile;
using lintel::StatusLine;

namespace {

constexpr const char* kScreens[] = {"open", "regins", "main"};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Asset(const std::string& screen) {
  return ReadWhole(std::string(DOOR_ASSETS_DIR) + "/" + screen + ".ans");
}

bool Blank(const Screen::Cell& cell) { return cell.ch == ' ' && (cell.attr & 0x70) == 0; }

TEST(ShippedScreensTest, EachIsDrawnFromItsSource) {
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    const std::string name = std::string(screen) + ".screen";
    Picture picture;
    std::string error;
    ASSERT_TRUE(
        ReadPicture(ReadWhole(std::string(SCREENS_SOURCE_DIR) + "/" + name), name, picture, error))
        << error;
    EXPECT_TRUE(DrawAnsi(picture) == Asset(screen))
        << screen << ".ans is not what its source draws: run \"make screens\"";
  }
}

// A visit's screen, shown as the game shows it: a cleared screen, then the file.
class ShownScreenTest : public DoorTest {
 protected:
  void SetUp() override {
    RemoteAnsiCaller();
    StatusLine(door);
    status_rows_ = {screen.RowText(24), screen.RowText(25)};
  }

  void Show(const std::string& screen_name) {
    const std::string file = screen_name + ".ans";
    dir.Write(file, Asset(screen_name));
    ClearScreen(door, 0);
    TakeSent();
    std::string name = file;
    ShowFile(door, name, 0, 1);
  }

  std::array<std::string, 2> status_rows_;
};

// Each screen keeps to rows 1 to 22: row 23 is the framework's pause prompt (it blanks the row
// before and after), rows 24 and 25 are the sysop's status lines. No byte moves the cursor
// below row 23, so a caller's terminal never scrolls the picture.
TEST_F(ShownScreenTest, EachKeepsToItsRowsAndGoesOutWhole) {
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    const std::string ans = Asset(name);
    Screen stepwise;
    EXPECT_EQ(DrawKeepingToRows(stepwise, ans), "");

    Show(name);
    EXPECT_EQ(TakeSent(), ans.substr(0, ans.size() - 1));  // all but the end-of-file mark
    for (int col = 1; col <= Screen::kCols; ++col) {
      EXPECT_TRUE(Blank(screen.at(23, col))) << "row 23, column " << col;
    }
    EXPECT_EQ(screen.RowText(24), status_rows_[0]);
    EXPECT_EQ(screen.RowText(25), status_rows_[1]);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen.RowText(row), stepwise.RowText(row));
  }
}

// The game's places on main.ans: where it writes a value or a text, and what it blanks.
struct Place {
  int row;
  int col;
  int width;
  const char* what;
};
constexpr int kAnswersToRowEnd = Screen::kCols - kAnswerSpan.col + 1;
constexpr Place kGamePlaces[] = {
    {kQuestionNumber.row, kQuestionNumber.col, 5,
     "the question number (up to \" 339\") and the end of \"Bonus Question:\""},
    {kQuestionText.row, 1, 80, "the question (the row is blanked whole)"},
    {kQuestionText.row + 1, 1, 80, "blanked at the end"},
    {kFirstAnswerRow, kAnswerSpan.col, kAnswersToRowEnd, "answer A"},
    {kFirstAnswerRow + 1, kAnswerSpan.col, kAnswersToRowEnd, "answer B"},
    {kFirstAnswerRow + 2, kAnswerSpan.col, kAnswersToRowEnd, "answer C"},
    {kFirstAnswerRow + kAnswerCount, 1, 80, "blanked at the end"},
    {kChoicePrompt.row, 1, 80, "the prompt and a right bonus answer"},
    {kVerdict.row, 1, 80, "the verdict"},
    {kFinalStatsHeading.row, 1, 80, "\"Final Stats:\""},
    {kRightAnswers.row, kRightAnswers.col, kCounterWidth, "the right answers"},
    {kQuestionsLeft.row, kQuestionsLeft.col, kCounterWidth, "the questions left"},
    {kWrongAnswers.row, kWrongAnswers.col, kCounterWidth, "the wrong answers"},
    {kScore.row, kScore.col, kCounterWidth, "the score"},
};

TEST_F(ShownScreenTest, GameScreenLeavesTheGamesPlacesFree) {
  Show("main");
  for (const Place& place : kGamePlaces) {
    SCOPED_TRACE(place.what);
    for (int col = place.col; col < place.col + place.width; ++col) {
      EXPECT_TRUE(Blank(screen.at(place.row, col))) << "row " << place.row << ", column " << col;
    }
  }
}

// Each value the game writes stands one blank after the end of its label: the numbers bring
// their leading blank, the score (thousands separators, no blank) finds one in the picture.
TEST_F(ShownScreenTest, GameScreenLabelsEndOneBlankBeforeTheirValues) {
  Show("main");
  struct Value {
    ScreenPlace place;
    const char* text;
  } values[] = {
      {kQuestionNumber, " 12"}, {kRightAnswers, " 8"}, {kQuestionsLeft, " 12"},
      {kWrongAnswers, " 3"},    {kScore, "10,500"},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.text);
    const int row = v.place.row;
    Display(door, v.text, {.fg = kLightCyan, .row = row, .col = v.place.col, .newline = 1});
    const int first = v.place.col + (v.text[0] == ' ' ? 1 : 0);
    EXPECT_TRUE(Blank(screen.at(row, first - 1)));
    EXPECT_FALSE(Blank(screen.at(row, first - 2))) << "no label before column " << first - 1;
  }
}

// The answers' letters stand before the answers, in columns 21 and 22 of rows 9 to 11.
TEST_F(ShownScreenTest, GameScreenLettersTheAnswers) {
  Show("main");
  EXPECT_EQ(screen.RowText(kFirstAnswerRow).substr(20, 4), "A)  ");
  EXPECT_EQ(screen.RowText(kFirstAnswerRow + 1).substr(20, 4), "B)  ");
  EXPECT_EQ(screen.RowText(kFirstAnswerRow + 2).substr(20, 4), "C)  ");
}

// The blanking after every answer takes nothing of the picture, so the labels and the answers'
// letters stand through the whole game. The blanking at the end of the game takes only the
// question number's label, which lies wholly under the cells that "Bonus Question:" covers
// (columns 3 to 17, so no piece of it is left beside the heading), and the answers' letters.
TEST_F(ShownScreenTest, GameScreenBlankingTakesOnlyTheQuestionLabelAndTheLetters) {
  Show("main");
  const std::string before = screen.Dump();
  auto blank = [&](const ScreenSpan& span) {
    ClrMol(door, span.row, span.col, span.width, kBlack);
  };
  ClrEol(door, kQuestionText.row, 1, kBlack);
  for (int i = 0; i < kAnswerCount; ++i) {
    blank({kAnswerSpan.row + i, kAnswerSpan.col, kAnswerSpan.width});
  }
  blank(kVerdictSpan);
  blank(kQuestionNumberSpan);
  for (const ScreenPlace& counter : {kRightAnswers, kQuestionsLeft, kWrongAnswers, kScore}) {
    blank({counter.row, counter.col, kCounterWidth});
  }
  EXPECT_EQ(screen.Dump(), before);

  const ScreenSpan heading = kHeadingSpan;
  const int heading_end = heading.col + heading.width - 1;
  const int first_row = kQuestionText.row;
  blank(heading);
  for (int row = first_row; row <= kPlayAreaLastRow; ++row) ClrEol(door, row, 1, kBlack);
  ClrEol(door, kFinalStatsHeading.row, 1, kBlack);

  const std::string after = screen.Dump();
  const int letters_end = kFirstAnswerRow + kAnswerCount - 1;
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const size_t i = static_cast<size_t>((row - 1) * 81 + col - 1);
      if (row == heading.row && col >= heading.col && col <= heading_end) continue;
      if (row >= kFirstAnswerRow && row <= letters_end && (col == 21 || col == 22)) continue;
      EXPECT_EQ(after[i], before[i]) << "row " << row << ", column " << col;
    }
  }
  for (int col = 1; col <= heading_end; ++col) {
    EXPECT_FALSE(std::isalnum(screen.at(heading.row, col).ch))
        << "row " << heading.row << ", column " << col;
  }
  for (int row = first_row; row <= kPlayAreaLastRow; ++row) {
    EXPECT_EQ(screen.RowText(row), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace bramwell
