// The daily reset program as the sysop's daily event runs it in the door directory: silent,
// status 0, and no player file afterwards; a reset it cannot do is told on standard error.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

using std::chrono::seconds;

class BramkeepTest : public ::testing::Test {
 protected:
  void SetUp() override { stderr_path_ = dir_.path() + ".stderr"; }
  void TearDown() override { unlink(stderr_path_.c_str()); }

  // Runs the reset in the door directory; its exit, with what it wrote to either output.
  DoorExit Run() {
    DoorProcess keep =
        DoorProcess::StartProgram(BRAMKEEP_PATH, dir_.path(), {}, stderr_path_, seconds(10));
    std::optional<DoorExit> end = keep.WaitExit();
    EXPECT_TRUE(end.has_value()) << "bramkeep did not end";
    stdout_ = keep.received();
    stderr_ = ReadWholeFile(stderr_path_).value_or("");
    return end.value_or(DoorExit{});
  }

  DoorDir dir_;
  std::string stderr_path_;
  std::string stdout_;
  std::string stderr_;
};

TEST_F(BramkeepTest, WithOrWithoutAPlayerFileEndsSilentlyWithNone) {
  for (bool had_file : {false, true}) {
    SCOPED_TRACE(had_file ? "with a player file" : "without one");
    if (had_file) dir_.WriteFile("player.dat", std::string(2 * 92, 'x'), 0644);
    DoorExit end = Run();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(Printable(stdout_), "");
    EXPECT_EQ(Printable(stderr_), "");
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"open.ans"}));
  }
}

TEST_F(BramkeepTest, APlayerFileThatCannotBeDeletedIsToldWithAFailureStatus) {
  ASSERT_EQ(mkdir(dir_.PathOf("player.dat").c_str(), 0755), 0);
  DoorExit end = Run();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(Printable(stdout_), "");
  EXPECT_EQ(stderr_, "bramkeep: cannot open player.dat: Is a directory\n");
  EXPECT_TRUE(dir_.ModeOf("player.dat").has_value());
}

}  // namespace
}  // namespace lintel::e2e
