/*
 * Runs the output routine and its helpers against the door, line and screen of the shared fixture,
 * and compares results byte for byte. A call's text reaches the caller through the line and the
 * local console through the screen, while the tracked cursor in door.st advances by the length of
 * the plain copy; the tests look at these three results together or one at a time. The caller's
 * modes decide which copy is sent, so tests set them before calling Display. The colour and markup
 * helpers are also called directly, for input that is clearer without the positioning around it.
 */
#include "door/display.h"

#include <gtest/gtest.h>

#include <string>

#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

// A std::string, so that E + "..." joins text instead of moving a pointer. It must stay above
// kReset, which is built from it when the file's constants are initialised.
const std::string E = "\x1b";
const std::string kReset = E + "[0m";

class DisplayTest : public DoorTest {
 protected:
  DisplayTest() { RemoteAnsiCaller(); }
};

// The caller's kind of terminal.
enum class Term { kAnsiColour, kAnsiMono, kPlain };

// One call and its full result. Fields of args left unnamed are 0, so a case without row or col
// would continue at the tracked cursor.
struct DisplayCase {
  const char* name;
  Term term;
  std::string text;
  DisplayArgs args;
  std::string sent;
  // The tracked cursor once the call is done. A new line moves it to column 1 of the next row: the
  // same text at row 14, column 55 ends at 14, 68 without one and at 15, 1 with one.
  int row_after, col_after;
};

// Pairs are resolved from left to right, and the search resumes inside the span just coloured. In
// "}a{b{c}d" the outer pair colours "a{b{c" first; the inner pair then ends by restoring the
// call's green, so "c" is green and not white. Prefixes lower or blink the pair's own colour: "{"
// is 14, and "%*" before it gives 14 - 8 = 6 with attribute 5, hence "[5;33;40m". Two equal prefix
// characters are no combination, so in "**}x}" just the second star is taken and the first is
// shown.
TEST_F(DisplayTest, SendsExactBytesAndTracksTheCursor) {
  // The plain copy "That's Right!" has 13 characters, so from column 55 the cursor ends at 68.
  const std::string right = "}That's} Right!";
  // The last star of each group stands before a closing character. The rendered copy keeps it, as
  // prefixes are looked for only before an opening one, but StripCodes does not tell the two apart
  // and removes it from the plain copy. That leaves 47 characters: the gap is 33, the start column
  // 33 / 2 = 16, and the end 16 + 47 = 63.
  const std::string sorry = "}***} Sorry, you're out of questions for today! }***}";
  // The pair's colour is 15, above 7, so blinking sends the sequence twice: first with attribute 1
  // to keep the brightness, then with 5.
  const std::string press = " Press <%}ENTER}> to Continue ";
  // clang-format off
  const DisplayCase cases[] = {
      {"pair to an ANSI colour caller", Term::kAnsiColour, right,
       {.fg = kLightRed, .row = 14, .col = 55, .markup = 1, .newline = 1},
       E + "[14;55f" + E + "[1;31;40m" + kReset + E + "[1;37;40mThat's" + kReset + E +
           "[1;31;40m Right!" + kReset + "\r\n",
       15, 1},
      {"pair without the new line", Term::kAnsiColour, right,
       {.fg = kLightRed, .row = 14, .col = 55, .markup = 1},
       E + "[14;55f" + E + "[1;31;40m" + kReset + E + "[1;37;40mThat's" + kReset + E +
           "[1;31;40m Right!" + kReset,
       14, 68},
      {"pair to a caller without ANSI", Term::kPlain, right,
       {.fg = kLightRed, .row = 14, .col = 55, .markup = 1, .newline = 1},
       "That's Right!\r\n", 15, 1},
      {"pair to an ANSI caller without colour", Term::kAnsiMono, right,
       {.fg = kLightRed, .row = 14, .col = 55, .markup = 1, .newline = 1},
       E + "[14;55fThat's Right!" + kReset + "\r\n", 15, 1},
      {"blinking pair", Term::kAnsiColour, press,
       {.fg = kYellow, .row = 23, .col = 1, .markup = 1},
       E + "[23;1f" + E + "[1;33;40m Press <" + kReset + E + "[1;37;40m" + E + "[5;37;40mENTER" +
           kReset + E + "[1;33;40m> to Continue " + kReset,
       23, 28},
      {"plain copy of the blinking pair", Term::kAnsiMono, press,
       {.fg = kYellow, .row = 23, .col = 1, .markup = 1},
       E + "[23;1f Press <ENTER> to Continue " + kReset, 23, 28},
      {"bright text blinking", Term::kAnsiColour, "Hi",
       {.fg = kYellow, .bg = kBlue, .blink = 1, .row = 2, .col = 3, .markup = 1},
       E + "[2;3f" + E + "[1;33;44m" + E + "[5;33;44mHi" + kReset, 2, 5},
      {"dim text blinking", Term::kAnsiColour, "Hi",
       {.fg = kBrown, .blink = 1, .row = 2, .col = 3, .markup = 1},
       E + "[2;3f" + E + "[5;33;40mHi" + kReset, 2, 5},
      {"blinking call around a pair", Term::kAnsiColour, "a~b~c",
       {.fg = kBrown, .blink = 1, .row = 1, .col = 1, .markup = 1},
       E + "[1;1f" + E + "[5;33;40ma" + kReset + E + "[1;34;40mb" + kReset + E + "[5;33;40mc" +
           kReset,
       1, 4},
      {"dim prefix", Term::kAnsiColour, "x*}dim}y",
       {.fg = kGreen, .row = 1, .col = 1, .markup = 1},
       E + "[1;1f" + E + "[0;32;40mx" + kReset + E + "[0;37;40mdim" + kReset + E + "[0;32;40my" +
           kReset,
       1, 6},
      {"dim and blinking prefixes", Term::kAnsiColour, "%*{a{*%^b^",
       {.fg = kGreen, .row = 1, .col = 1, .markup = 1},
       E + "[1;1f" + E + "[0;32;40m" + kReset + E + "[5;33;40ma" + kReset + E + "[0;32;40m" +
           kReset + E + "[5;31;40mb" + kReset + E + "[0;32;40m" + kReset,
       1, 3},
      {"doubled prefix character dims only", Term::kAnsiColour, "**}x}",
       {.fg = kGreen, .row = 1, .col = 1, .markup = 1},
       E + "[1;1f" + E + "[0;32;40m*" + kReset + E + "[0;37;40mx" + kReset + E + "[0;32;40m" +
           kReset,
       1, 3},
      {"stars before a closing character", Term::kAnsiColour, sorry,
       {.fg = kLightGreen, .row = 5, .centre = 1, .markup = 1},
       E + "[5;16f" + E + "[1;32;40m" + kReset + E + "[1;37;40m***" + kReset + E +
           "[1;32;40m Sorry, you're out of questions for today! " + kReset + E + "[1;37;40m***" +
           kReset + E + "[1;32;40m" + kReset,
       5, 63},
      {"plain copy of the stars", Term::kAnsiMono, sorry,
       {.fg = kLightGreen, .row = 5, .centre = 1, .markup = 1},
       E + "[5;16f** Sorry, you're out of questions for today! **" + kReset, 5, 63},
      {"inner pair ends in the call's colour", Term::kAnsiColour, "}a{b{c}d",
       {.fg = kGreen, .bg = kBlue, .row = 1, .col = 1, .markup = 1},
       E + "[1;1f" + E + "[0;32;44m" + kReset + E + "[1;37;44ma" + kReset + E + "[1;33;44mb" +
           kReset + E + "[0;32;44mc" + kReset + E + "[0;32;44md" + kReset,
       1, 5},
      {"single markup character", Term::kAnsiColour, "a}b",
       {.fg = kWhite, .row = 1, .col = 1, .markup = 1},
       E + "[1;1f" + E + "[0;37;40ma}b" + kReset, 1, 4},
      {"single markup character, plain", Term::kPlain, "a}b",
       {.fg = kWhite, .row = 1, .col = 1, .markup = 1},
       "a}b", 1, 4},
      {"markup not interpreted", Term::kAnsiColour, "}x}",
       {.fg = kWhite, .row = 1, .col = 1},
       E + "[1;1f" + E + "[0;37;40m}x}" + kReset, 1, 4},
      {"upper case", Term::kPlain, "Abc~d~",
       {.fg = kWhite, .row = 1, .col = 1, .textcase = 1, .markup = 1},
       "ABCD", 1, 5},
      {"lower case", Term::kPlain, "AbC",
       {.fg = kWhite, .row = 1, .col = 1, .textcase = -1, .markup = 1},
       "abc", 1, 4},
      {"case leaves code page 437 alone", Term::kPlain, "\x82\xe1x",
       {.fg = kWhite, .row = 1, .col = 1, .textcase = 1, .markup = 1},
       "\x82\xe1X", 1, 4},
      {"row beyond the screen", Term::kAnsiMono, "x",
       {.fg = kWhite, .row = 30, .col = 90, .markup = 1},
       E + "[23;80fx" + kReset, 23, 80},
      {"negative row and column", Term::kAnsiMono, "x",
       {.fg = kWhite, .row = -4, .col = -9, .markup = 1},
       E + "[1;1fx" + kReset, 1, 2},
      {"column advance stops at 80", Term::kAnsiMono, "abcd",
       {.fg = kWhite, .row = 3, .col = 79, .markup = 1},
       E + "[3;79fabcd" + kReset, 3, 80},
      {"81 characters keep their column", Term::kAnsiMono, std::string(81, 'x'),
       {.fg = kWhite, .row = 3, .col = 5, .centre = 1, .markup = 1},
       E + "[3;5f" + std::string(81, 'x') + kReset, 3, 80},
      {"80 characters centre in column 1", Term::kAnsiMono, std::string(80, 'x'),
       {.fg = kWhite, .row = 3, .col = 5, .centre = 1, .markup = 1},
       E + "[3;1f" + std::string(80, 'x') + kReset, 3, 80},
      {"79 characters centre in column 1", Term::kAnsiMono, std::string(79, 'x'),
       {.fg = kWhite, .row = 3, .col = 5, .centre = 1, .markup = 1},
       E + "[3;1f" + std::string(79, 'x') + kReset, 3, 80},
      {"centre counts the plain copy", Term::kAnsiMono, "}ab}",
       {.fg = kWhite, .row = 3, .col = 5, .centre = 1, .markup = 1},
       E + "[3;39fab" + kReset, 3, 41},
      {"centre 2 is no centring", Term::kAnsiMono, "ab",
       {.fg = kWhite, .row = 3, .col = 5, .centre = 2, .markup = 1},
       E + "[3;5fab" + kReset, 3, 7},
  };
  // clang-format on
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case because all cases share one door. Display only compares these modes
    // with 0, so -1 stands for on.
    door.caller.AnsiMode = c.term == Term::kPlain ? 0 : -1;
    door.caller.ColorMode = c.term == Term::kAnsiColour ? -1 : 0;
    // Starts each case from a known place, so that no case depends on where the one before it
    // stopped.
    door.st.CurRow = 1;
    door.st.CurCol = 1;
    line.sent.clear();
    Display(door, c.text, c.args);
    EXPECT_EQ(Visible(TakeSent()), Visible(c.sent));
    EXPECT_EQ(door.st.CurRow, c.row_after);
    // The column is held at 80 even when the text runs past it: four characters from column 79
    // would give 83.
    EXPECT_EQ(door.st.CurCol, c.col_after);
  }
}

// Row and column fall back separately. "abc" from column 12 leaves 15, where "de" starts; "f"
// names a row but no column, so it goes to row 9 at column 17.
TEST_F(DisplayTest, RowAndColumnZeroContinueAtTheTrackedCursor) {
  door.caller.ColorMode = 0;
  Display(door, "abc", {.fg = 7, .row = 7, .col = 12, .markup = 1});
  Display(door, "de", {.fg = 7, .markup = 1});
  Display(door, "f", {.fg = 7, .row = 9, .markup = 1});
  EXPECT_EQ(Visible(TakeSent()),
            Visible(E + "[7;12fabc" + kReset + E + "[7;15fde" + kReset + E + "[9;17ff" + kReset));
  EXPECT_EQ(door.st.CurCol, 18);
}

// Each half of the pair has its own fallback: a foreground outside 0 to 15 becomes bright white, a
// background outside 0 to 7 becomes black.
TEST_F(DisplayTest, ColourFragmentsFallBackOutsideTheirRange) {
  EXPECT_EQ(AnsiColor(door, 0, 0), E + "[0;30;40m");
  EXPECT_EQ(AnsiColor(door, 8, 7), E + "[1;30;47m");
  EXPECT_EQ(AnsiColor(door, 16, 8), E + "[1;37;40m");
  EXPECT_EQ(AnsiColor(door, -1, -1), E + "[1;37;40m");
  // Without colour the arguments are ignored and every pair gives bright white on black.
  door.caller.ColorMode = 0;
  EXPECT_EQ(AnsiColor(door, 4, 2), E + "[1;37;40m");
  // The choice of treatment follows the fg argument, not the sequence. Colour 4 is not above 7, so
  // there is one copy, and its attribute at index 2 changes from 1 to 5.
  EXPECT_EQ(BlinkSequence(AnsiColor(door, 4, 2), 4), E + "[5;37;40m");
}

// Only a prefix together with the markup character after it is removed; a markup character without
// a prefix stays for RenderMarkup to take out. The walk does not go back after a removal: in
// "**}}" the second star and the first brace go, and the "*}" formed by what is left stays.
TEST_F(DisplayTest, StripCodesRemovesPrefixesWithTheirMarkupCharacter) {
  struct {
    std::string in, out;
  } cases[] = {
      {" Press <%}ENTER}> to Continue ", " Press <ENTER}> to Continue "},
      {"}***} x }***}", "}** x }**"},
      {"%*{a{ *%{b{", "a{ b{"},
      {"*%", "*%"},
      {"a*b%", "a*b%"},
      {"%%}x", "%x"},
      {"**}}", "*}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    StripCodes(text);
    EXPECT_EQ(text, c.out);
  }
}

// The switch skips the colouring but not StripCodes, so the caller sees all eight characters while
// the cursor counts the six of "ENTER}": 1 + 6 = 7.
TEST_F(DisplayTest, MarkupOffShowsThePairsOnceAndIsCleared) {
  door.st.MarkupOff = -1;
  Display(door, "%}ENTER}", {.fg = 7, .row = 1, .col = 1, .markup = 1});
  EXPECT_EQ(Visible(TakeSent()), Visible(E + "[1;1f" + E + "[0;37;40m%}ENTER}" + kReset));
  EXPECT_EQ(door.st.MarkupOff, 0);
  EXPECT_EQ(door.st.CurCol, 7);  // the plain copy "ENTER}" still lost its prefix
  // The same call again now blinks, which shows that the switch held for one call. The searched
  // bytes are the second, blinking copy of the bright sequence.
  Display(door, "%}ENTER}", {.fg = 7, .row = 1, .col = 1, .markup = 1});
  EXPECT_NE(TakeSent().find(E + "[5;37;40mENTER"), std::string::npos);
}

// The bell is appended after the local write and before the single send. It must therefore be the
// last byte to the caller and must not ring on the local screen.
TEST_F(DisplayTest, BeepGoesToTheCallerInTheSameSendOnly) {
  door.caller.ColorMode = 0;
  const std::string before = screen.Dump();
  Display(door, "Hey", {.fg = 7, .beep = -1, .row = 2, .col = 2, .markup = 1});
  EXPECT_EQ(Visible(TakeSent()), Visible(E + "[2;2fHey" + kReset + "\x07"));
  EXPECT_EQ(line.send_calls, 1);
  EXPECT_EQ(screen.bells(), 0);
  EXPECT_EQ(screen.RowText(2).substr(0, 5), " Hey ");
  EXPECT_NE(screen.Dump(), before);
}

// Local mode skips the send, and the bell with it, but the position is still tracked. The call
// count also catches a send of empty text, which the comparison of bytes would miss.
TEST_F(DisplayTest, LocalModeSendsNothingButShowsAndTracks) {
  door.caller.LocalMode = 1;
  Display(door, "local", {.fg = 7, .beep = -1, .row = 4, .col = 10, .markup = 1, .newline = 1});
  EXPECT_EQ(line.sent, "");
  EXPECT_EQ(line.send_calls, 0);
  // RowText is indexed from 0 and columns from 1, so column 10 is at offset 9.
  EXPECT_EQ(screen.RowText(4).substr(9, 5), "local");
  EXPECT_EQ(door.st.CurRow, 5);
  EXPECT_EQ(door.st.CurCol, 1);
}

TEST_F(DisplayTest, LocalDisplayOffLeavesTheLocalScreenAlone) {
  door.caller.LocalDisplay = 0;
  // Parked away from the text's place, so that a cursor move by Display would show.
  screen.SetCursor(3, 3);
  const std::string before = screen.Dump();
  Display(door, "}hidden} text", {.fg = 7, .row = 10, .col = 10, .markup = 1});
  EXPECT_EQ(screen.Dump(), before);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 3);
  EXPECT_FALSE(TakeSent().empty());
  // Tracking does not depend on the local screen: "hidden text" has 11 characters, and 10 + 11 =
  // 21.
  EXPECT_EQ(door.st.CurCol, 21);
}

// The local console receives the same sequences as the caller, so cell attributes show where each
// colour starts and ends. "That's" fills columns 55 to 60 and " Right!" 61 to 67.
TEST_F(DisplayTest, LocalScreenGetsTheColoursOfTheRenderedCopy) {
  Display(door, "}That's} Right!", {.fg = 12, .row = 14, .col = 55, .markup = 1});
  EXPECT_EQ(screen.RowText(14).substr(54, 13), "That's Right!");
  for (int col = 55; col <= 60; ++col) EXPECT_EQ(screen.at(14, col).attr, Attr(15, 0)) << col;
  for (int col = 61; col <= 67; ++col) EXPECT_EQ(screen.at(14, col).attr, Attr(12, 0)) << col;
  // The neighbours on both sides are still blank default cells, so nothing was written outside the
  // text.
  EXPECT_EQ(screen.at(14, 54), Screen::Cell{});
  EXPECT_EQ(screen.at(14, 68), Screen::Cell{});
  EXPECT_EQ(screen.cursor_row(), 14);
  EXPECT_EQ(screen.cursor_col(), 68);
  // Display puts the attribute back to bright white on black at its end, so the call's colour does
  // not leak into later local output.
  EXPECT_EQ(screen.text_attr(), Attr(15, 0));

  Display(door, " Press <%}ENTER}>",
          {.fg = 3, .bg = 1, .row = 15, .col = 1, .markup = 1, .newline = 1});
  EXPECT_EQ(screen.RowText(15).substr(0, 14), " Press <ENTER>");
  EXPECT_EQ(screen.at(15, 1).attr, Attr(3, 1));
  // A pair changes the foreground only: "ENTER" starts at column 9, blinking and bright white, on
  // the call's background 1.
  EXPECT_EQ(screen.at(15, 9).attr, Attr(15, 1, true));
  EXPECT_EQ(screen.at(15, 14).attr, Attr(3, 1));
  EXPECT_EQ(screen.cursor_row(), 16);
  EXPECT_EQ(screen.cursor_col(), 1);
}

}  // namespace
}  // namespace lintel
