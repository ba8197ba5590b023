/*
 * Checks how DropLines divides a text between format and surplus, which line end it remembers, and
 * that NUL bytes and very long lines come through whole.
 */
#include "dropfile/drop_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace lintel {
namespace {

using Blanks = DropLines::Blanks;

TEST(DropLinesTest, LinesByNumberAndTheLinesAfterTheFormat) {
  DropLines lines(" one \r\ntwo\r\n\r\n four \r\n five ", 3, Blanks::kTrim);
  EXPECT_EQ(lines[1], "one");
  EXPECT_EQ(lines[2], "two");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");  // beyond the format: not a line of it
  EXPECT_EQ(lines[0], "");
  CallerRecord rec;
  lines.KeepLayout(rec);
  EXPECT_EQ(rec.DropLineEnd, "\r\n");
  EXPECT_EQ(rec.ExtraLines, (std::vector<std::string>{" four ", " five "}));
}

TEST(DropLinesTest, LineEndOfTheFirstLineIsKept) {
  struct Case {
    const char* content;
    // Mixed ends follow the first line; a text with no line end gives CR LF.
    const char* end;
  } cases[] = {{"a\nb\r\nc", "\n"}, {"a\r\nb\nc", "\r\n"}, {"a\rb", "\r"}, {"abc", "\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    DropLines lines(c.content, 10, Blanks::kKeep);
    CallerRecord rec;
    lines.KeepLayout(rec);
    EXPECT_EQ(rec.DropLineEnd, c.end);
  }
}

TEST(DropLinesTest, HostileContentStaysInsideTheText) {
  // NUL bytes, a line of 100,000 characters and no line end at all.
  std::string content("\0\0name\0", 7);
  content += "\n" + std::string(100000, 'x');
  DropLines lines(content, 2, Blanks::kKeep);
  // The length of 7 is needed because a plain literal would stop at the first NUL.
  EXPECT_EQ(lines[1], std::string("\0\0name\0", 7));
  EXPECT_EQ(lines[2].size(), 100000u);
  EXPECT_EQ(lines.Num16(1), 0);
}

}  // namespace
}  // namespace lintel
