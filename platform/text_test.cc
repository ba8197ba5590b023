/*
 * Pins the text helpers, the line splitter and the colour renumbering to fixed inputs and results.
 * The helpers are checked call by call, while the splitter and the colours run over tables, with a
 * trace that tells the failing row. The colour table is read in both directions.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"

namespace lintel {
namespace {

TEST(TextHelpersTest, TrimUpperCaseAndNumberTexts) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\tx "), "\tx");  // only blanks are removed
  EXPECT_EQ(TrimStart(" \t a\t ", " \t"), "a\t ");
  EXPECT_EQ(TrimEnd(" a \t\r", " \t\r"), " a");
  EXPECT_EQ(TrimEnd("\r\r", "\r"), "");
  // '{' comes right after 'z' and, in the next check, '@' right before 'A': the neighbours of the
  // letter ranges stay, as do the two high bytes.
  EXPECT_EQ(UpperCase("gr rip-z{\x82"), "GR RIP-Z{\x82");
  EXPECT_EQ(LowerCase("GR RIP-Z@\x90"), "gr rip-z@\x90");
  EXPECT_EQ(ControlsAsBlanks("a\x1b[2J\tb\x7f\x80"), "a [2J b \x80");
  EXPECT_EQ(NumberText(250), "250");
  EXPECT_EQ(NumberText(-3), "-3");
  // The blank stands where a minus would, for zero too.
  EXPECT_EQ(SignedText(250), " 250");
  EXPECT_EQ(SignedText(0), " 0");
  EXPECT_EQ(SignedText(-3), "-3");
}

TEST(SplitLinesTest, EveryKindOfLineEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string content;
    // 0 sets no limit; 2 cuts three lines to two.
    size_t max_lines;
    Lines lines;
    // The first end found, or CR LF when the content has none.
    std::string line_end;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", 0, {"a", "b"}, "\r\n"},
      {"lf only", "a\nb\n", 0, {"a", "b"}, "\n"},
      {"cr only", "a\rb\r", 0, {"a", "b"}, "\r"},
      {"mixed, first end wins", "a\nb\r\nc\rd", 0, {"a", "b", "c", "d"}, "\n"},
      {"text after the last end", "a\r\nb", 0, {"a", "b"}, "\r\n"},
      {"no line end at all", "abc", 0, {"abc"}, "\r\n"},
      {"empty", "", 0, {}, "\r\n"},
      {"empty lines", "\r\n\r\n", 0, {"", ""}, "\r\n"},
      {"cr before crlf", "a\r\r\nb", 0, {"a", "", "b"}, "\r"},
      {"lf before cr is two ends", "\n\r", 0, {"", ""}, "\n"},
      {"capped", "a\nb\nc\n", 2, {"a", "b"}, "\n"},
      {"cap above the count", "a\nb", 5, {"a", "b"}, "\n"},
      {"end-of-file mark ends the text", "a\r\nb\r\n\x1a\r\nc\r\n", 0, {"a", "b"}, "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no row expects, so a call that leaves line_end alone fails even for empty content.
    std::string line_end = "unset";
    EXPECT_EQ(SplitLines(c.content, c.max_lines, &line_end), c.lines);
    EXPECT_EQ(line_end, c.line_end);
  }
}

// What a PC colour is called in an ANSI sequence and back: blue and red, cyan and brown trade
// places, the others keep theirs.
TEST(ColourOrderTest, PcAndAnsiNumberTheColoursDifferently) {
  struct Case {
    int pc;
    int ansi;
  } cases[] = {
      {kBlack, 0}, {kBlue, 4},    {kGreen, 2}, {kCyan, 6},
      {kRed, 1},   {kMagenta, 5}, {kBrown, 3}, {kWhite, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pc);
    // Blue is bit 0 and red bit 2 in PC numbers, the reverse in ANSI: cyan, green with blue, is 3
    // on the PC and 6 in ANSI.
    EXPECT_EQ(AnsiColourOfPc(c.pc), c.ansi);
    EXPECT_EQ(PcColourOfAnsi(c.ansi), c.pc);
  }
}

}  // namespace
}  // namespace lintel
