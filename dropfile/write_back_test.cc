// The drop file on a real disk: read at start-up, written back on exit.
#include "dropfile/write_back.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dropfile/door_sys.h"
#include "platform/fault.h"

namespace lintel {
namespace {

// Checks the write-back against real files in a fresh temporary directory for each disk test. One
// test reads a DOOR.SYS into a record and writes that same record back, comparing bytes and
// permission bits; the others pin which kinds have a writer and that the rest leave the file
// alone.
const LocalTime kNow = {1995, 12, 23, 10, 4, 9};

// Lines 1 to 33 of a DOOR.SYS, so that the write-back gives back 33 lines.
std::string DoorSys33(const std::string& end) {
  const char* lines[] = {
      "COM1:", "2400", "8",  "1",  "2400", "Y",        "N",   "N",  "N",   "ANN SMITH", "TOWN",
      "1",     "2",    "PW", "10", "5",    "01/02/96", "600", "30", "GR",  "24",        "N",
      "1",     "1",    "",   "4",  "Z",    "0",        "0",   "0",  "100", "",          "C:\\BBS",
  };
  std::string text;
  // Every line, the last included, gets the end, so a byte-for-byte comparison also covers the
  // file's final line end.
  for (const char* line : lines) text += std::string(line) + end;
  return text;
}

class DropFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char tmpl[] = "/tmp/dropfile_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void WriteFile(const std::string& name, const std::string& content, mode_t mode) {
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the mode changes.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
    ASSERT_EQ(chmod((dir_ + "/" + name).c_str(), mode), 0);
  }
  std::string FileText(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  mode_t FileMode(const std::string& name) {
    struct stat st {};
    // EXPECT, because ASSERT's bare return does not compile in a function with a result; a failed
    // stat leaves the zeroed mode.
    EXPECT_EQ(stat((dir_ + "/" + name).c_str(), &st), 0);
    // Drops the file-type bits: a regular file's 0100640 becomes 0640.
    return st.st_mode & 07777;
  }

  std::string dir_;
};

TEST_F(DropFileOnDiskTest, DoorSysIsWrittenBackInPlaceKeepingItsMode) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    const std::string original = DoorSys33(end);
    WriteFile("DOOR.SYS", original, 0640);
    PosixFiles files(dir_);
    CallerRecord rec;
    rec.DropFilePath = "DOOR.SYS";
    ReadDoorSys(files, kNow, rec);
    EXPECT_EQ(rec.DropFileKind, kDropDoorSys);
    EXPECT_EQ(rec.UserName, "ANN SMITH");

    rec.TimeLeft = 30;  // line 19 already says 30: the file comes back as it was
    WriteDropFile(files, kNow, rec);
    EXPECT_EQ(FileText("DOOR.SYS"), original);
    EXPECT_EQ(FileMode("DOOR.SYS"), 0640u);
  }
}

TEST_F(DropFileOnDiskTest, KindsWithoutAWriterWriteNothing) {
  WriteFile("GTUSER.BBS", "as the BBS wrote it", 0644);
  PosixFiles files(dir_);
  for (int16_t kind : {kDropNone, kDropGtUser}) {
    SCOPED_TRACE(kind);
    CallerRecord rec;
    // Names the existing file, so an unwanted write would show in its text.
    rec.DropFilePath = "GTUSER.BBS";
    rec.DropFileKind = kind;
    EXPECT_FALSE(HasDropFileWriter(kind));
    WriteDropFile(files, kNow, rec);
    EXPECT_EQ(FileText("GTUSER.BBS"), "as the BBS wrote it");
  }
}

TEST(HasDropFileWriterTest, EveryKindThatIsWrittenBack) {
  // Runs past both ends of the written kinds; -1, 0, 5, 9 and 11 must give false.
  for (int16_t kind = -1; kind <= 11; ++kind) {
    SCOPED_TRACE(kind);
    bool written = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 7 ||
                   kind == 8 || kind == 10;
    EXPECT_EQ(HasDropFileWriter(kind), written);
  }
}

}  // namespace
}  // namespace lintel
