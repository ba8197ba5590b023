/*
 * Runs the line reader over an in-memory file that hands out its text in pieces of a chosen size,
 * and the two head readers over a sparse file on disk. ReadLines collects the text and end of each
 * line until Next returns false, and the tests compare that list with the expected one. The disk
 * fixture makes a directory of its own and removes it afterwards.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"

namespace lintel {
namespace {

// An InputFile over a text that hands it out in pieces of `piece` bytes, so that line ends
// fall across the reader's refills.
class PieceFile : public InputFile {
 public:
  PieceFile(std::string text, size_t piece) : text_(std::move(text)), piece_(piece) {}
  int64_t Size() override { return static_cast<int64_t>(text_.size()); }
  size_t Read(char* buf, size_t n) override {
    // Past the last byte this is 0, which ends the file for the reader; a 3-byte text in pieces of
    // 2 gives 2, 1, then 0.
    size_t take = std::min({n, piece_, text_.size() - at_});
    text_.copy(buf, take, at_);
    at_ += take;
    return take;
  }

 private:
  std::string text_;
  size_t piece_;
  size_t at_ = 0;
};

struct Line {
  std::string text;
  std::string end;
  bool operator==(const Line&) const = default;
};

std::vector<Line> ReadLines(const std::string& text, size_t piece) {
  LineReader reader(std::make_unique<PieceFile>(text, piece));
  std::vector<Line> lines;
  // One Line serves every call, so Next has to replace both strings: after "a\n" the unended "b"
  // must not keep the old "\n".
  Line line;
  while (reader.Next(line.text, &line.end)) lines.push_back(line);
  return lines;
}

TEST(LineReaderTest, SplitsAtEveryLineEndAndStopsAtTheEndMark) {
  // clang-format off
  struct {
    const char* name;
    std::string text;
    std::vector<Line> lines;
  } cases[] = {
      {"CR LF", "COM1:\r\n19200\r\n", {{"COM1:", "\r\n"}, {"19200", "\r\n"}}},
      {"LF and a last line without end", "a\nb", {{"a", "\n"}, {"b", ""}}},
      {"CR alone, then CR LF", "a\rb\r\n", {{"a", "\r"}, {"b", "\r\n"}}},
      {"empty lines", "\r\n\r\nx\r\n", {{"", "\r\n"}, {"", "\r\n"}, {"x", "\r\n"}}},
      {"LF CR is two ends", "a\n\rb", {{"a", "\n"}, {"", "\r"}, {"b", ""}}},
      {"end mark", "a\r\nb\x1a\r\nafter\r\n", {{"a", "\r\n"}, {"b", ""}}},
      {"end mark at a line start", "a\r\n\x1a" "b", {{"a", "\r\n"}}},
      {"empty file", "", {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Pieces of 1 put the CR and LF of a pair in separate reads; 4096 hands over each text whole.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{4096}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      EXPECT_EQ(ReadLines(c.text, piece), c.lines);
    }
  }
}

TEST(LineReaderTest, ALongLineIsCutAndTheNextOneStillFound) {
  // 14096 bytes overrun the reader's 8192-byte buffer, so the skip has to go on across a refill
  // even with the larger pieces.
  std::string text = std::string(kMaxTextLine + 10000, 'x') + "\r\nnext\r\n";
  for (size_t piece : {size_t{7}, size_t{8192}}) {
    SCOPED_TRACE(piece);
    std::vector<Line> lines = ReadLines(text, piece);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, std::string(kMaxTextLine, 'x'));
    EXPECT_EQ(lines[0].end, "\r\n");
    EXPECT_EQ(lines[1], (Line{"next", "\r\n"}));
  }
}

class TextFileOnDiskTest : public ::testing::Test {
 protected:
  ~TextFileOnDiskTest() override {
    // The file goes first, since rmdir takes only an empty directory.
    unlink((dir_ + "/DOOR.SYS").c_str());
    rmdir(dir_.c_str());
  }
  static std::string MakeTempDir() {
    // mkdtemp writes the name over the X's, so this must be a writable array.
    char templ[] = "/tmp/text_file_test.XXXXXX";
    return mkdtemp(templ);
  }
  // Declared before files_, whose initialiser reads it.
  std::string dir_ = MakeTempDir();
  PosixFiles files_{dir_};
};

TEST_F(TextFileOnDiskTest, AHugeFileCostsNoMoreThanItsFirstLines) {
  // 64 MiB without a line end (sparse: it costs the disk nothing), then more lines.
  const off_t huge = off_t{64} << 20;
  int fd = open((dir_ + "/DOOR.SYS").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "COM1:", 5, 0), 5);
  ASSERT_EQ(pwrite(fd, "\r\nline 2\r\nline 3\r\n", 18, huge), 18);
  close(fd);

  std::string head = ReadTextHead(files_, "door.sys", 2);
  // The hole reads as zero bytes, so of the 4096 kept 5 are "COM1:" and 4091 are zeros.
  std::string first = std::string("COM1:") + std::string(kMaxTextLine - 5, '\0');
  EXPECT_EQ(head, first + "\r\nline 2\r\n") << "two lines, the first cut, nothing after";
  EXPECT_EQ(ReadHead(files_, "door.sys", 5), "COM1:");
  EXPECT_EQ(ReadHead(files_, "door.sys", 7).size(), 7u);
  // Read whole, it is refused before it fills the memory.
  try {
    files_.ReadAll("DOOR.SYS");
    ADD_FAILURE() << "read whole";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number(), kFaultOutOfMemory);
  }
}

}  // namespace
}  // namespace lintel
