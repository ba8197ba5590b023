#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/testing/faulty_files.h"

namespace lintel {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  static std::string MakeTempDir() {
    char templ[] = "/tmp/files_test.XXXXXX";
    return mkdtemp(templ);
  }
  ~FilesTest() override {
    nftw(
        dir_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
        16, FTW_DEPTH | FTW_PHYS);
  }

  std::string Abs(const std::string& rel) const { return dir_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& content) const {
    std::ofstream(Abs(rel), std::ios::binary) << content;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Abs(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Mkdir(const std::string& rel) const { ASSERT_EQ(mkdir(Abs(rel).c_str(), 0755), 0) << rel; }
  std::set<std::string> Entries(const std::string& rel) const {
    std::set<std::string> names;
    DIR* d = opendir(Abs(rel).c_str());
    while (struct dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.insert(n);
    }
    closedir(d);
    return names;
  }
  mode_t Mode(const std::string& rel) const {
    struct stat st;
    stat(Abs(rel).c_str(), &st);
    return st.st_mode & 07777;
  }

  std::string dir_ = MakeTempDir();
  PosixFiles files_{dir_};
};

// The fault number `op` throws, or 0 when it does not throw.
int FaultOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const Fault& f) {
    return f.number();
  }
  return 0;
}

TEST_F(FilesTest, LocateFindsNamesWithoutRegardToCase) {
  Write("Door.Sys", "x");
  Mkdir("BBS");
  Mkdir("BBS/Node1");
  Write("BBS/Node1/USERINFO.DAT", "x");
  Mkdir("dup");
  Write("dup/abc", "x");
  Write("dup/Abc", "x");
  Write("dup/ABC", "x");
  struct {
    std::string path;
    std::string want;  // relative to the base directory unless empty
  } cases[] = {
      {"DOOR.SYS", "Door.Sys"},
      {"door.sys", "Door.Sys"},
      {"Door.Sys", "Door.Sys"},
      {"bbs\\node1\\userinfo.dat", "BBS/Node1/USERINFO.DAT"},
      {"bbs/NODE1/UserInfo.Dat", "BBS/Node1/USERINFO.DAT"},
      // A new file beside the drop file: the directories are found, the name kept.
      {"bbs\\node1\\DOOR.SYS", "BBS/Node1/DOOR.SYS"},
      {"dup/abc", "dup/abc"},  // the exact name wins
      {"dup/Abc", "dup/Abc"},
      {"dup/aBC", "dup/ABC"},  // else the first in byte order
      {"nowhere\\x\\y.dat", "nowhere/x/y.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files_.Locate(c.path), Abs(c.want));
  }
  EXPECT_EQ(files_.Locate(dir_ + "/DOOR.SYS"), Abs("Door.Sys")) << "absolute path";
  EXPECT_EQ(files_.Locate(""), "");
}

TEST_F(FilesTest, PresenceTestsTellFilesFromDirectories) {
  Write("Door.Sys", "x");
  Mkdir("BBS");
  struct {
    std::string path;
    bool has_attributes;
    bool can_open;
  } cases[] = {
      {"Door.Sys", true, true},  {"DOOR.SYS", true, true}, {"BBS", true, false},
      {"bbs", true, false},      {"", false, false},       {"missing.dat", false, false},
      {"BBS/missing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files_.HasAttributes(c.path), c.has_attributes);
    EXPECT_EQ(files_.CanOpenForReading(c.path), c.can_open);
  }
}

TEST_F(FilesTest, DeepPathIsTestedWhole) {
  std::string path;
  for (int i = 0; i < 6; ++i) {
    path += (i ? "/" : "") + std::string("node_directory_") + std::to_string(i);
    Mkdir(path);
  }
  path += "/DOOR.SYS";
  Write(path, "deep");
  ASSERT_GT(Abs(path).size(), 79u);
  EXPECT_TRUE(files_.CanOpenForReading(Abs(path)));
  EXPECT_TRUE(files_.HasAttributes(path));
  EXPECT_EQ(files_.ReadAll(path), "deep");
}

TEST_F(FilesTest, ReadsWholeFilesAndInChunks) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += static_cast<char>(i * 7);
  Write("quesnu1", big);
  EXPECT_EQ(files_.ReadAll("QUESNU1"), big);

  auto in = files_.OpenInput("Quesnu1");
  EXPECT_EQ(in->Size(), 20000);
  std::string got;
  char buf[3000];
  while (size_t n = in->Read(buf, sizeof buf)) got.append(buf, n);
  EXPECT_EQ(got, big);
}

TEST_F(FilesTest, FailuresCarryTheDosFaultNumber) {
  Mkdir("dir");
  struct {
    const char* name;
    std::function<void(Files&)> op;
    int fault;
  } cases[] = {
      {"read missing file", [](Files& f) { f.ReadAll("missing.dat"); }, kFaultFileNotFound},
      {"read in missing dir", [](Files& f) { f.ReadAll("nodir/x.dat"); }, kFaultPathNotFound},
      {"open missing input", [](Files& f) { f.OpenInput("missing.dat"); }, kFaultFileNotFound},
      {"open records no create", [](Files& f) { f.OpenRecords("player.dat", false); },
       kFaultFileNotFound},
      {"create records in missing dir", [](Files& f) { f.OpenRecords("nodir/p.dat", true); },
       kFaultPathNotFound},
      {"append in missing dir", [](Files& f) { f.Append("nodir/LINTEL.ERR", "x"); },
       kFaultPathNotFound},
      {"replace in missing dir", [](Files& f) { f.Replace("nodir/DOOR.SYS", "x"); },
       kFaultPathNotFound},
      {"remove missing file", [](Files& f) { f.Remove("qask1.dat"); }, kFaultFileNotFound},
      {"path through a file", [](Files& f) { f.ReadAll("quesnu1/x"); }, kFaultPathNotFound},
      {"read a directory", [](Files& f) { f.ReadAll("dir"); }, kFaultPathFileAccessError},
  };
  Write("quesnu1", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf([&] { c.op(files_); }), c.fault);
  }
  EXPECT_EQ(Entries(""), (std::set<std::string>{"dir", "quesnu1"})) << "nothing was created";
}

TEST_F(FilesTest, ReplaceKeepsModeAndLeavesNoTemporaryFile) {
  Write("Door.Sys", "old");
  ASSERT_EQ(chmod(Abs("Door.Sys").c_str(), 0600), 0);
  files_.Replace("DOOR.SYS", "new content\r\n");
  EXPECT_EQ(Read("Door.Sys"), "new content\r\n");
  EXPECT_EQ(Mode("Door.Sys"), 0600u);
  EXPECT_EQ(Entries(""), std::set<std::string>{"Door.Sys"});

  mode_t mask = umask(022);
  files_.Replace("new.bul", "");
  umask(mask);
  EXPECT_EQ(Mode("new.bul"), 0644u);
  EXPECT_EQ(Read("new.bul"), "");
}

TEST_F(FilesTest, ReplaceThroughASymbolicLinkWritesItsTarget) {
  Mkdir("node1");
  Write("node1/door.sys", "old");
  ASSERT_EQ(symlink("node1/door.sys", Abs("DOOR.SYS").c_str()), 0);
  files_.Replace("DOOR.SYS", "new");
  EXPECT_EQ(Read("node1/door.sys"), "new");
  struct stat st;
  ASSERT_EQ(lstat(Abs("DOOR.SYS").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
  EXPECT_EQ(Entries("node1"), std::set<std::string>{"door.sys"});
}

TEST_F(FilesTest, FailedReplaceLeavesTheOldFile) {
  Write("DOOR.SYS", "old");
  // A write that the file-size limit cuts short fails like a full disk.
  struct sigaction ignore = {}, saved;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  struct rlimit small = limit;
  small.rlim_cur = 10;
  setrlimit(RLIMIT_FSIZE, &small);
  int fault = FaultOf([&] { files_.Replace("door.sys", std::string(100, 'n')); });
  setrlimit(RLIMIT_FSIZE, &limit);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(fault, kFaultDiskFull);
  EXPECT_EQ(Read("DOOR.SYS"), "old");
  EXPECT_EQ(Entries(""), std::set<std::string>{"DOOR.SYS"});

  // A rename that cannot go over its target.
  Mkdir("BBS");
  Write("BBS/keep", "k");
  EXPECT_EQ(FaultOf([&] { files_.Replace("bbs", "x"); }), kFaultPathFileAccessError);
  EXPECT_EQ(Entries(""), (std::set<std::string>{"BBS", "DOOR.SYS"}));
}

TEST_F(FilesTest, AppendCreatesThenAddsAndRemoveDeletes) {
  files_.Append("LINTEL.ERR", "one\r\n");
  files_.Append("lintel.err", "two\r\n");
  EXPECT_EQ(Read("LINTEL.ERR"), "one\r\ntwo\r\n");
  EXPECT_EQ(Entries(""), std::set<std::string>{"LINTEL.ERR"});
  files_.Remove("Lintel.Err");
  EXPECT_TRUE(Entries("").empty());
}

TEST_F(FilesTest, RecordFileReadsAndWritesAtOffsets) {
  auto f = files_.OpenRecords("PLAYER.DAT", true);
  EXPECT_EQ(f->Size(), 0);
  f->WriteAt(92, "second", 6);
  f->WriteAt(0, "first", 5);
  EXPECT_EQ(f->Size(), 98);
  char buf[16] = {};
  EXPECT_EQ(f->ReadAt(0, buf, 5), 5u);
  EXPECT_EQ(std::string(buf, 5), "first");
  EXPECT_EQ(f->ReadAt(92, buf, sizeof buf), 6u) << "short at the end";
  EXPECT_EQ(std::string(buf, 6), "second");
  EXPECT_EQ(f->ReadAt(200, buf, sizeof buf), 0u);
  auto again = files_.OpenRecords("player.dat", false);
  EXPECT_EQ(again->Size(), 98);
}

// True when another process finds [offset, offset + len) of `path` locked.
bool LockedForOthers(const std::string& path, off_t offset, off_t len) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(path.c_str(), O_RDWR);
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = len;
    _exit(fd >= 0 && fcntl(fd, F_SETLK, &fl) != 0 ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(FilesTest, RecordLocksExcludeOtherProcesses) {
  auto f = files_.OpenRecords("player.dat", true);
  f->WriteAt(0, std::string(276, ' ').data(), 276);
  f->Lock(92, 92);
  EXPECT_TRUE(LockedForOthers(Abs("player.dat"), 92, 92));
  EXPECT_TRUE(LockedForOthers(Abs("player.dat"), 150, 1));
  EXPECT_FALSE(LockedForOthers(Abs("player.dat"), 0, 92));
  EXPECT_FALSE(LockedForOthers(Abs("player.dat"), 184, 92));
  f->Unlock(92, 92);
  EXPECT_FALSE(LockedForOthers(Abs("player.dat"), 92, 92));
}

TEST_F(FilesTest, FaultyFilesFailsTheChosenCall) {
  FaultyFiles faulty(files_);
  faulty.FailNth(FaultyFiles::Op::kReplace, 2, ENOSPC);
  faulty.Replace("DOOR.SYS", "first");
  EXPECT_EQ(FaultOf([&] { faulty.Replace("DOOR.SYS", "second"); }), kFaultDiskFull);
  EXPECT_EQ(Read("DOOR.SYS"), "first");
  faulty.Replace("DOOR.SYS", "third");
  EXPECT_EQ(Read("DOOR.SYS"), "third");
  EXPECT_EQ(faulty.Calls(FaultyFiles::Op::kReplace), 3);

  faulty.FailEvery(FaultyFiles::Op::kRecordWrite, EIO);
  faulty.FailEvery(FaultyFiles::Op::kCanOpenForReading, EACCES);
  auto records = faulty.OpenRecords("player.dat", true);
  EXPECT_EQ(FaultOf([&] { records->WriteAt(0, "x", 1); }), kFaultDeviceIoError);
  EXPECT_EQ(FaultOf([&] { records->WriteAt(0, "x", 1); }), kFaultDeviceIoError);
  EXPECT_EQ(records->Size(), 0);
  EXPECT_FALSE(faulty.CanOpenForReading("DOOR.SYS")) << "presence tests answer, never throw";
  EXPECT_TRUE(faulty.HasAttributes("DOOR.SYS"));

  faulty.Heal();
  records->WriteAt(0, "x", 1);
  EXPECT_EQ(records->Size(), 1);
  EXPECT_EQ(faulty.Calls(FaultyFiles::Op::kAny), 9);
}

TEST_F(FilesTest, FaultyFilesCountsEveryOperationForNthFailure) {
  FaultyFiles faulty(files_);
  faulty.FailNth(FaultyFiles::Op::kAny, 3, EACCES);
  faulty.Append("a", "1");
  faulty.Append("a", "2");
  EXPECT_EQ(FaultOf([&] { faulty.ReadAll("a"); }), kFaultPermissionDenied);
  EXPECT_EQ(faulty.ReadAll("a"), "12");
}

}  // namespace
}  // namespace lintel
