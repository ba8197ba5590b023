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
#include "game/screens/screen_art.h"
#include "game/screens/testing/draw_check.h"

namespace lintel {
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
    ASSERT_TRUE(ReadPicture(ReadWhole(std::string(SCREENS_SOURCE_DIR) + "/" + name), name,
                            picture, error))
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
constexpr Place kGamePlaces[] = {
    {5, 13, 5, "the question number (up to \" 339\") and the end of \"Bonus Question:\""},
    {7, 1, 80, "the question (the row is blanked whole)"},
    {8, 1, 80, "blanked at the end"},
    {9, 23, 58, "answer A"},
    {10, 23, 58, "answer B"},
    {11, 23, 58, "answer C"},
    {12, 1, 80, "blanked at the end"},
    {13, 1, 80, "the prompt and a right bonus answer"},
    {14, 1, 80, "the verdict"},
    {16, 1, 80, "\"Final Stats:\""},
    {17, 33, 8, "the right answers"},
    {17, 69, 8, "the questions left"},
    {19, 33, 8, "the wrong answers"},
    {19, 61, 8, "the score"},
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
    int row;
    int col;
    const char* text;
  } values[] = {
      {5, 13, " 12"}, {17, 33, " 8"}, {17, 69, " 12"}, {19, 33, " 3"}, {19, 61, "10,500"},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.text);
    Display(door, v.text, {.fg = kLightCyan, .row = v.row, .col = v.col, .newline = 1});
    const int first = v.col + (v.text[0] == ' ' ? 1 : 0);
    EXPECT_TRUE(Blank(screen.at(v.row, first - 1)));
    EXPECT_FALSE(Blank(screen.at(v.row, first - 2))) << "no label before column " << first - 1;
  }
}

// The answers' letters stand before the answers, in columns 21 and 22 of rows 9 to 11.
TEST_F(ShownScreenTest, GameScreenLettersTheAnswers) {
  Show("main");
  EXPECT_EQ(screen.RowText(9).substr(20, 4), "A)  ");
  EXPECT_EQ(screen.RowText(10).substr(20, 4), "B)  ");
  EXPECT_EQ(screen.RowText(11).substr(20, 4), "C)  ");
}

// The blanking after every answer takes nothing of the picture, so the labels and the answers'
// letters stand through the whole game. The blanking at the end of the game takes only the
// question number's label, which lies wholly under the cells that "Bonus Question:" covers
// (columns 3 to 17, so no piece of it is left beside the heading), and the answers' letters.
TEST_F(ShownScreenTest, GameScreenBlankingTakesOnlyTheQuestionLabelAndTheLetters) {
  Show("main");
  const std::string before = screen.Dump();
  ClrEol(door, 7, 1, 0);
  for (int row : {9, 10, 11}) ClrMol(door, row, 23, 30, 0);
  ClrMol(door, 14, 50, 28, 0);
  ClrMol(door, 5, 13, 3, 0);
  for (auto [row, col] : {std::pair{17, 33}, {17, 69}, {19, 33}, {19, 61}}) {
    ClrMol(door, row, col, 8, 0);
  }
  EXPECT_EQ(screen.Dump(), before);

  ClrMol(door, 5, 3, 15, 0);
  for (int row = 7; row <= 14; ++row) ClrEol(door, row, 1, 0);
  ClrEol(door, 16, 1, 0);

  const std::string after = screen.Dump();
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const size_t i = static_cast<size_t>((row - 1) * 81 + col - 1);
      if (row == 5 && col >= 3 && col <= 17) continue;
      if (row >= 9 && row <= 11 && (col == 21 || col == 22)) continue;
      EXPECT_EQ(after[i], before[i]) << "row " << row << ", column " << col;
    }
  }
  for (int col = 1; col <= 17; ++col) {
    EXPECT_FALSE(std::isalnum(screen.at(5, col).ch)) << "row 5, column " << col;
  }
  for (int row = 7; row <= 14; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, ' '));
}

}  // namespace
}  // namespace lintel
