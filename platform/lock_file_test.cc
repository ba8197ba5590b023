#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"

namespace lintel {
namespace {

class LockFileTest : public ::testing::Test {
 protected:
  static std::string MakeTempDir() {
    char templ[] = "/tmp/lock_file_test.XXXXXX";
    return mkdtemp(templ);
  }
  ~LockFileTest() override {
    nftw(
        dir_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
        16, FTW_DEPTH | FTW_PHYS);
  }
  std::string Abs(const std::string& rel) const { return dir_ + "/" + rel; }

  std::string dir_ = MakeTempDir();
  PosixFiles files_{dir_};
};

// Taken in a child process: true when the lock was free there.
bool FreeInAnotherProcess(Files& files, const std::string& name) {
  pid_t pid = fork();
  if (pid == 0) _exit(files.OpenLock(name)->TryLock() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(LockFileTest, OneOpeningHoldsItAgainstEveryOther) {
  auto first = files_.OpenLock("NODES.LCK");
  auto second = files_.OpenLock("nodes.lck");  // found without regard to case
  ASSERT_TRUE(first->TryLock());
  EXPECT_FALSE(second->TryLock());  // in the same process too
  EXPECT_FALSE(FreeInAnotherProcess(files_, "NODES.LCK"));

  // Another descriptor of the file opened and closed does not drop the lock.
  int fd = open(Abs("NODES.LCK").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(second->TryLock());

  first->Unlock();
  EXPECT_TRUE(second->TryLock());
  second.reset();  // closing the opening releases its lock
  EXPECT_TRUE(FreeInAnotherProcess(files_, "NODES.LCK"));
  EXPECT_TRUE(first->TryLock());
}

TEST_F(LockFileTest, ALinkOrADirectoryIsNotALockFile) {
  ASSERT_EQ(symlink("elsewhere", Abs("LINK.LCK").c_str()), 0);
  ASSERT_EQ(mkdir(Abs("DIR.LCK").c_str(), 0755), 0);
  for (const char* name : {"LINK.LCK", "DIR.LCK"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(files_.OpenLock(name), Fault);
  }
  EXPECT_EQ(access(Abs("elsewhere").c_str(), F_OK), -1);
}

}  // namespace
}  // namespace lintel
