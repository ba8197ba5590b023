#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/signals.h"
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

// A record lock for writing on [offset, offset + len); len 0 reaches to the end of the file.
struct flock WriteLock(off_t offset, off_t len) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = len;
  return fl;
}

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

// Where the upper-case and the lower-case name both miss, the directory is read; the lower-case
// name, where it is there, is taken without reading it, whatever else the directory holds.
TEST_F(FilesTest, LocateTriesTheUpperAndLowerCaseNamesFirst) {
  Mkdir("two");
  Write("two/abc", "x");
  Write("two/Abc", "x");
  Mkdir("mixed");
  Write("mixed/Abc", "x");
  Write("mixed/aBc", "x");
  for (const auto& [path, want] : {std::pair{"two/ABC", "two/abc"},
                                   {"two/aBC", "two/abc"},
                                   {"mixed/ABC", "mixed/Abc"},
                                   {"mixed/abc", "mixed/Abc"}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(files_.Locate(path), Abs(want));
  }
}

// What a reading of a directory found is kept, and never trusted past a change of the
// directory: a file this object makes there (even within the clock tick of the reading, which
// the modification time cannot tell), one that another process makes, one that goes.
TEST_F(FilesTest, LocateFindsWhatChangedSinceItReadTheDirectory) {
  Mkdir("Sub");
  struct stat before;
  ASSERT_EQ(stat(Abs("Sub").c_str(), &before), 0);
  auto same_time_again = [&] {
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, Abs("Sub").c_str(), times, 0), 0);
  };
  EXPECT_EQ(files_.Locate("SUB/MIXED.TXT"), Abs("Sub/MIXED.TXT"));  // none yet

  // clang-format off
  struct {
    const char* what;
    std::function<void()> change;
    std::string want;
  } cases[] = {
      {"made by Replace", [&] { files_.Replace("sub/Mixed.Txt", "x"); same_time_again(); },
       "Sub/Mixed.Txt"},
      {"removed by Remove", [&] { files_.Remove("SUB/MIXED.TXT"); same_time_again(); },
       "Sub/MIXED.TXT"},
      {"made by Append", [&] { files_.Append("sub/Mixed.Txt", "x"); same_time_again(); },
       "Sub/Mixed.Txt"},
      {"made by another process in a lower byte order",
       [&] {
         Write("Sub/MIxed.Txt", "x");
         struct timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 5, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, Abs("Sub").c_str(), times, 0), 0);
       },
       "Sub/MIxed.Txt"},
      {"removed by another process", [&] { ASSERT_EQ(unlink(Abs("Sub/MIxed.Txt").c_str()), 0); },
       "Sub/Mixed.Txt"},
      {"a record file made", [&] {
         ASSERT_EQ(unlink(Abs("Sub/Mixed.Txt").c_str()), 0);
         same_time_again();
         EXPECT_EQ(files_.Locate("SUB/MIXED.TXT"), Abs("Sub/MIXED.TXT"));
         files_.OpenRecords("sub/Mixed.Txt", true);
         same_time_again();
       },
       "Sub/Mixed.Txt"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(files_.Locate("SUB/MIXED.TXT"), Abs(c.want));
  }
}

TEST_F(FilesTest, OnlyRegularFilesArePresentAndRead) {
  Write("Door.Sys", "x");
  Mkdir("BBS");
  ASSERT_EQ(mkfifo(Abs("fifo.sys").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", Abs("zero.sys").c_str()), 0);
  ASSERT_EQ(symlink("Door.Sys", Abs("link.sys").c_str()), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  std::string sock_path = Abs("sock.sys");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::copy(sock_path.begin(), sock_path.end(), addr.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<struct sockaddr*>(&addr), sizeof addr), 0);
  struct {
    std::string path;
    bool present;
    int read_fault;  // of ReadAll and OpenInput; 0: they read
    NameKind kind;   // the name itself, a link not followed
  } cases[] = {
      {"Door.Sys", true, 0, NameKind::kFile},
      {"DOOR.SYS", true, 0, NameKind::kFile},
      {"link.sys", true, 0, NameKind::kLink},  // a link to a regular file is that file
      {"BBS", false, kFaultPathFileAccessError, NameKind::kDirectory},
      {"bbs", false, kFaultPathFileAccessError, NameKind::kDirectory},
      // A pipe without a writer would block a reading open for good; a device would give
      // bytes without end.
      {"fifo.sys", false, kFaultFileNotFound, NameKind::kPipe},
      {"zero.sys", false, kFaultFileNotFound, NameKind::kLink},
      {"sock.sys", false, kFaultFileNotFound, NameKind::kSocket},
      {"missing.dat", false, kFaultFileNotFound, NameKind::kMissing},
      {"BBS/missing", false, kFaultFileNotFound, NameKind::kMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files_.KindOf(c.path), c.kind);
    EXPECT_EQ(files_.HasAttributes(c.path), c.present);
    EXPECT_EQ(files_.CanOpenForReading(c.path), c.present);
    EXPECT_EQ(FaultOf([&] { files_.ReadAll(c.path); }), c.read_fault);
    EXPECT_EQ(FaultOf([&] { files_.OpenInput(c.path); }), c.read_fault);
  }
  EXPECT_FALSE(files_.HasAttributes(""));
  EXPECT_FALSE(files_.CanOpenForReading(""));
  close(sock);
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
  ASSERT_EQ(symlink("gone/DOOR.SYS", Abs("DOOR.SYS").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", Abs("null.dat").c_str()), 0);
  ASSERT_EQ(mkfifo(Abs("LINTEL.ERR").c_str(), 0644), 0);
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
      // A link that leads nowhere is not followed to create what it names.
      {"replace through a dangling link", [](Files& f) { f.Replace("door.sys", "x"); },
       kFaultPermissionDenied},
      {"append through a dangling link", [](Files& f) { f.Append("DOOR.SYS", "x"); },
       kFaultPermissionDenied},
      {"records through a dangling link", [](Files& f) { f.OpenRecords("DOOR.SYS", true); },
       kFaultPermissionDenied},
      // Only regular files are written.
      {"append to a device", [](Files& f) { f.Append("null.dat", "x"); },
       kFaultPathFileAccessError},
      // Opened for writing, a pipe without a reader would hang the door for good.
      {"append to a named pipe", [](Files& f) { f.Append("lintel.err", "x"); },
       kFaultPathFileAccessError},
      {"records on a device", [](Files& f) { f.OpenRecords("null.dat", true); },
       kFaultPathFileAccessError},
      {"replace a device", [](Files& f) { f.Replace("null.dat", "x"); }, kFaultPathFileAccessError},
      {"records on a directory", [](Files& f) { f.OpenRecords("dir", false); },
       kFaultPathFileAccessError},
  };
  Write("quesnu1", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf([&] { c.op(files_); }), c.fault);
  }
  EXPECT_EQ(Entries(""),
            (std::set<std::string>{"DOOR.SYS", "LINTEL.ERR", "dir", "null.dat", "quesnu1"}))
      << "nothing was created";
  EXPECT_TRUE(Entries("dir").empty());
}

TEST_F(FilesTest, AFaultSaysWhatKindOfFileItMet) {
  Mkdir("dir");
  ASSERT_EQ(mkfifo(Abs("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", Abs("null").c_str()), 0);
  struct {
    const char* name;
    std::function<void(Files&)> op;
    int fault;
    std::string text;
  } cases[] = {
      {"read a directory", [](Files& f) { f.ReadAll("dir"); }, kFaultPathFileAccessError,
       "open " + Abs("dir") + ": a directory"},
      {"write a directory", [](Files& f) { f.Append("dir", "x"); }, kFaultPathFileAccessError,
       "open " + Abs("dir") + ": a directory"},
      {"read a pipe", [](Files& f) { f.ReadAll("fifo"); }, kFaultFileNotFound,
       "open " + Abs("fifo") + ": not a regular file"},
      {"write a pipe", [](Files& f) { f.Append("fifo", "x"); }, kFaultPathFileAccessError,
       "open " + Abs("fifo") + ": not a regular file"},
      {"replace a device", [](Files& f) { f.Replace("null", "x"); }, kFaultPathFileAccessError,
       "replace /dev/null: not a regular file"},
      {"records on a device", [](Files& f) { f.OpenRecords("null", false); },
       kFaultPathFileAccessError, "open /dev/null: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op(files_);
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(f.number(), c.fault);
      EXPECT_EQ(std::string(f.what()), c.text);
    }
  }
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

// The uid and gid of a user that is not root, for tests of permissions run as root.
constexpr uid_t kNobody = 65534;

// Runs `op` in a child process as a user that is not root when the test runs as root (root may
// write every file, so a refusal could not show), else in this process. Returns the fault
// number it threw, 0 when none, -1 when the child could not run.
int FaultAsUnprivileged(const std::function<void()>& op) {
  if (geteuid() != 0) return FaultOf(op);
  pid_t pid = fork();
  if (pid == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
    _exit(FaultOf(op));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(FilesTest, ReplaceRespectsTheFileAndItsDirectory) {
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);  // a user other than root may look inside
  Mkdir("shared");
  Mkdir("bbs");

  // A read-only file in a directory that lets anyone create files: never replaced.
  ASSERT_EQ(chmod(Abs("shared").c_str(), 0777), 0);
  Write("shared/DOOR.SYS", "read only");
  ASSERT_EQ(chmod(Abs("shared/DOOR.SYS").c_str(), 0444), 0);
  EXPECT_EQ(FaultAsUnprivileged([&] { files_.Replace("shared/DOOR.SYS", "new"); }),
            kFaultPermissionDenied);
  EXPECT_EQ(Read("shared/DOOR.SYS"), "read only");
  EXPECT_EQ(Entries("shared"), std::set<std::string>{"DOOR.SYS"});

  // A file anyone may write in a directory of the BBS's user: written in place.
  Write("bbs/DOOR.SYS", "the old content, longer than the new");
  ASSERT_EQ(chmod(Abs("bbs/DOOR.SYS").c_str(), 0666), 0);
  ASSERT_EQ(chmod(Abs("bbs").c_str(), 0555), 0);
  ino_t before = InodeOf(Abs("bbs/DOOR.SYS"));
  EXPECT_EQ(FaultAsUnprivileged([&] { files_.Replace("bbs/door.sys", "new\r\n"); }), 0);
  EXPECT_EQ(Read("bbs/DOOR.SYS"), "new\r\n");
  EXPECT_EQ(InodeOf(Abs("bbs/DOOR.SYS")), before);
  EXPECT_EQ(Mode("bbs/DOOR.SYS"), 0666u);
  EXPECT_EQ(Entries("bbs"), std::set<std::string>{"DOOR.SYS"});
  ASSERT_EQ(chmod(Abs("bbs").c_str(), 0755), 0);
}

TEST_F(FilesTest, WritesFollowALinkOnlyToAFileOfItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another owner can only be made as root";
  Mkdir("etc");
  Write("etc/passwd", "root:x:0:0\n");
  Mkdir("node1");
  // A user who may create files in the node directory links the drop file to a file of root.
  ASSERT_EQ(symlink(Abs("etc/passwd").c_str(), Abs("node1/DOOR.SYS").c_str()), 0);
  ASSERT_EQ(lchown(Abs("node1/DOOR.SYS").c_str(), kNobody, kNobody), 0);
  // And a chain whose first link is root's but whose second is not.
  ASSERT_EQ(symlink("DOOR.SYS", Abs("node1/PLAYER.DAT").c_str()), 0);
  struct {
    const char* name;
    std::function<void(Files&)> op;
  } cases[] = {
      {"replace", [](Files& f) { f.Replace("node1/DOOR.SYS", "pwned\r\n"); }},
      {"append", [](Files& f) { f.Append("node1/DOOR.SYS", "pwned\r\n"); }},
      {"records", [](Files& f) { f.OpenRecords("node1/DOOR.SYS", false); }},
      {"chain", [](Files& f) { f.Replace("node1/PLAYER.DAT", "pwned\r\n"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf([&] { c.op(files_); }), kFaultPermissionDenied);
  }
  EXPECT_EQ(Read("etc/passwd"), "root:x:0:0\n");
  EXPECT_EQ(Entries("etc"), std::set<std::string>{"passwd"});

  // The link of the file's own owner is followed.
  ASSERT_EQ(lchown(Abs("node1/DOOR.SYS").c_str(), 0, 0), 0);
  files_.Replace("node1/DOOR.SYS", "linked\r\n");
  EXPECT_EQ(Read("etc/passwd"), "linked\r\n");
}

// A child process that holds a write lock on `path` until it is killed.
pid_t HoldLock(const std::string& path) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(path.c_str(), O_RDWR);
    struct flock fl = WriteLock(0, 0);
    if (fd < 0 || fcntl(fd, F_SETLKW, &fl) != 0) _exit(1);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  if (read(ready[0], &byte, 1) != 1) pid = -1;
  close(ready[0]);
  return pid;
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST_F(FilesTest, AKilledReplaceLeavesNoTemporaryBehind) {
  Write("DOOR.SYS", std::string(50000, '0'));
  pid_t writer = fork();
  if (writer == 0) {
    PosixFiles files(dir_);
    for (char version = 'a';; version = version == 'z' ? 'a' : static_cast<char>(version + 1)) {
      files.Replace("door.sys", std::string(50000, version));
    }
  }
  // Killed once it has replaced the file a few times, in the middle of some write-back.
  ino_t first = InodeOf(Abs("DOOR.SYS"));
  int changes = 0;
  for (ino_t last = first; changes < 5;) {
    ASSERT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the writer ended by itself";
    ino_t now = InodeOf(Abs("DOOR.SYS"));
    if (now != last && now != 0) ++changes;
    last = now;
  }
  KillAndReap(writer);

  std::string content = Read("DOOR.SYS");
  ASSERT_EQ(content.size(), 50000u) << "a reader sees a whole file";
  EXPECT_EQ(content.find_first_not_of(content[0]), std::string::npos);
  // What a file system without unnamed files leaves when the kill comes in the middle of a
  // write: a named temporary, which the next start removes.
  Write(".DOOR.SYS.Ab3dE9", "half");
  // One that a Replace of another node is still writing stays.
  Write(".DOOR.SYS.Zz9yX8", "busy");
  pid_t other_node = HoldLock(Abs(".DOOR.SYS.Zz9yX8"));
  ASSERT_GT(other_node, 0);
  // Names of another pattern are not the door's.
  Write("DOOR.SYS.bak", "kept");
  Write(".DOOR.SYS.abc", "kept");

  files_.RemoveStaleTemporaries("door.sys");
  EXPECT_EQ(Entries(""), (std::set<std::string>{".DOOR.SYS.Zz9yX8", ".DOOR.SYS.abc", "DOOR.SYS",
                                                "DOOR.SYS.bak"}));
  KillAndReap(other_node);
  files_.Replace("DOOR.SYS", "next visit");
  EXPECT_EQ(Entries(""), (std::set<std::string>{".DOOR.SYS.abc", "DOOR.SYS", "DOOR.SYS.bak"}));
}

// Beside many files (a BBS's work directory) the start-up's sweep reads nothing, since reading
// the directory would cost more than the start-up itself; the next Replace sweeps it.
TEST_F(FilesTest, AStaleTemporaryBesideManyFilesGoesWithTheNextReplace) {
  Mkdir("work");
  Write("work/DOOR.SYS", "old");
  Write("work/.DOOR.SYS.Ab3dE9", "half");
  struct stat st;
  for (int i = 0; stat(Abs("work").c_str(), &st) == 0 && st.st_size <= Files::kQuickSweepBytes;
       ++i) {
    ASSERT_LT(i, 100000) << "the directory's size does not grow with its entries";
    Write("work/" + std::string(200, 'f') + std::to_string(i), "");
  }
  files_.RemoveStaleTemporaries("work/door.sys");
  EXPECT_TRUE(Entries("work").contains(".DOOR.SYS.Ab3dE9"));
  files_.Replace("work/door.sys", "new");
  EXPECT_FALSE(Entries("work").contains(".DOOR.SYS.Ab3dE9"));
  EXPECT_EQ(Read("work/DOOR.SYS"), "new");
}

TEST_F(FilesTest, AnEndSignalEndsARecordLockWait) {
  InstallSignalHandlers();
  ResetSignals();
  auto f = files_.OpenRecords("player.dat", true);
  f->WriteAt(0, std::string(92, ' ').data(), 92);
  pid_t other_node = HoldLock(Abs("player.dat"));  // and never lets go
  ASSERT_GT(other_node, 0);
  pthread_t waiting = pthread_self();
  std::atomic<bool> done{false};
  std::thread bbs([&] {
    // SIGTERM to the waiting thread until its wait has ended.
    while (!done) {
      pthread_kill(waiting, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  bool ended = false;
  try {
    f->Lock(0, 92);
  } catch (const EndSignalled&) {
    ended = true;
  }
  done = true;
  bbs.join();
  KillAndReap(other_node);
  ResetSignals();
  EXPECT_TRUE(ended);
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
    struct flock fl = WriteLock(offset, len);
    _exit(fd >= 0 && fcntl(fd, F_SETLK, &fl) != 0 ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// A name taken up for removal goes only while it is what was taken up: a link itself, never
// its target; a regular file, locked whole against the nodes, only while no other file has
// taken its name.
TEST_F(FilesTest, ANameTakenUpForRemovalGoesOnlyWhileItIsTheSame) {
  Write("player.dat", "old");
  Write("other.dat", "kept");
  ASSERT_EQ(symlink("other.dat", Abs("link.dat").c_str()), 0);
  EXPECT_EQ(files_.OpenToRemove("missing.dat"), nullptr);

  std::unique_ptr<RemovableFile> link = files_.OpenToRemove("LINK.DAT");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Kind(), NameKind::kLink);
  EXPECT_TRUE(link->TryLock());
  EXPECT_TRUE(link->Remove());
  EXPECT_EQ(files_.KindOf("link.dat"), NameKind::kMissing);
  EXPECT_EQ(Read("other.dat"), "kept");

  std::unique_ptr<RemovableFile> file = files_.OpenToRemove("PLAYER.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Path(), Abs("player.dat"));
  EXPECT_EQ(file->Kind(), NameKind::kFile);
  EXPECT_TRUE(file->TryLock());
  EXPECT_TRUE(LockedForOthers(Abs("player.dat"), 1000, 1)) << "the whole file, however long";
  ASSERT_EQ(rename(Abs("other.dat").c_str(), Abs("player.dat").c_str()), 0);
  EXPECT_FALSE(file->Remove());
  EXPECT_EQ(Read("player.dat"), "kept");
  std::unique_ptr<RemovableFile> again = files_.OpenToRemove("player.dat");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Remove());
  EXPECT_TRUE(Entries("").empty());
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

// TryLock answers at once: false while another process holds a conflicting lock, true (and
// the lock taken) once it is gone.
TEST_F(FilesTest, TryLockGivesWayToAnotherProcessWithoutWaiting) {
  auto f = files_.OpenRecords("player.dat", true);
  f->WriteAt(0, std::string(184, ' ').data(), 184);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(release[1]);
    int fd = open(Abs("player.dat").c_str(), O_RDWR);
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 92;
    fl.l_len = 92;
    char c = fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    if (read(release[0], &c, 1) < 0) _exit(2);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(f->TryLock(92, 92));
  EXPECT_FALSE(f->TryLock(150, 100)) << "an overlapping range";
  EXPECT_TRUE(f->TryLock(0, 92));
  f->Unlock(0, 92);
  close(release[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(f->TryLock(92, 92));
  EXPECT_TRUE(LockedForOthers(Abs("player.dat"), 92, 92));
  f->Unlock(92, 92);
  close(ready[0]);
  close(ready[1]);
  close(release[0]);
}

TEST_F(FilesTest, AStampChangesWithEveryReplaceOrWriteOfTheFile) {
  EXPECT_EQ(files_.Stamp("TOP.BUL"), "") << "no file";
  struct Case {
    const char* name;
    std::function<void()> act;
    bool changes;
  } cases[] = {
      {"created", [&] { files_.Replace("TOP.BUL", "list", Files::Flush::kContent); }, true},
      {"looked at", [&] { files_.ReadAll("TOP.BUL"); }, false},
      {"replaced by the same", [&] { files_.Replace("top.bul", "list", Files::Flush::kContent); },
       true},
      {"again, not flushed", [&] { files_.Replace("TOP.BUL", "list", Files::Flush::kNone); }, true},
      {"again, flushed", [&] { files_.Replace("TOP.BUL", "list"); }, true},
      {"written in place", [&] { files_.Append("TOP.BUL", "!"); }, true},
      {"its name flushed", [&] { files_.FlushReplace("TOP.BUL"); }, false},
  };
  std::string before = files_.Stamp("TOP.BUL");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    std::string after = files_.Stamp("TOP.BUL");
    EXPECT_NE(after, "");
    EXPECT_EQ(after != before, c.changes);
    before = after;
  }
  EXPECT_EQ(Read("TOP.BUL"), "list!");
  files_.FlushReplace("MISSING.BUL");  // never fails
}

TEST_F(FilesTest, SlowedFilesPauseOnceForEachFlush) {
  struct Case {
    const char* name;
    std::function<void(Files&)> op;
    int flushes;
  } cases[] = {
      {"replace, flushed", [](Files& f) { f.Replace("A", "1"); }, 2},
      {"replace, content flushed", [](Files& f) { f.Replace("A", "2", Files::Flush::kContent); },
       1},
      {"replace, not flushed", [](Files& f) { f.Replace("A", "3", Files::Flush::kNone); }, 0},
      {"name flushed", [](Files& f) { f.FlushReplace("A"); }, 1},
      {"append", [](Files& f) { f.Append("A", "4"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyFiles slowed(files_);
    int pauses = 0;
    slowed.SlowFlushes([&] { ++pauses; });
    c.op(slowed);
    EXPECT_EQ(pauses, c.flushes);
  }
  EXPECT_EQ(Read("A"), "34");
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
