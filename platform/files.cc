// The real disk. Every operation first locates its path (platform/file_locate.cc); reads open
// only regular files and writes follow links only between files of one owner
// (platform/posix_file.h); failures become the door's faults through ThrowFileError.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/descriptor.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/posix_file.h"

namespace lintel {

namespace {

// Mode of a file that is created: read-write for the owner, readable by the other nodes'
// users, less what the umask takes away.
constexpr mode_t kNewFileMode = 0644;
// A temporary file of a Replace is named "." + the file's name + "." + this many letters or
// digits, beside the file.
constexpr size_t kTemporarySuffix = 6;

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

using Forgetting = DirMatchCache::Forgetting;

int OpenForWritingOrThrow(const std::string& located, int flags, const char* op) {
  std::string target;
  int err = 0;
  int fd = OpenForWriting(located, flags, target, err);
  if (fd < 0) ThrowFileError(err, op, target.empty() ? located : target);
  return fd;
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (entry.size() != prefix.size() + kTemporarySuffix || entry.compare(0, prefix.size(), prefix))
    return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// A temporary name beside `target`, of the pattern IsTemporaryOf knows.
std::string TemporaryName(const std::string& target) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTemporarySuffix];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // No entropy yet (early at boot): the time and the process make the name; a clash with an
    // existing name is tried again by the caller.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mix = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 30);
    for (unsigned char& r : random) {
      r = static_cast<unsigned char>(mix);
      mix = mix >> 8 | mix << 56;
      mix *= 0x9E3779B97F4A7C15u;
    }
  }
  std::string name = DirectoryOf(target) + "/." + NameOf(target) + ".";
  for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
  return name;
}

// Marks a temporary file as held by a running Replace: RemoveStaleTemporaries of another node
// leaves a locked one alone, and the lock goes with the process that holds it.
void Hold(int fd) {
  struct flock fl = ByteRange(F_WRLCK);
  fcntl(fd, F_SETLK, &fl);
}

// Gives the unnamed file `fd` the name `name`. Returns 0 or the errno.
int LinkUnnamed(int fd, const std::string& name) {
  if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  // Without the privilege that AT_EMPTY_PATH asks for, through the descriptor's /proc entry.
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// The new content in a file beside the target, complete (and on the disk when `flush`), under a
// temporary name (`temp`). Returns 0 or the errno of the failure, with nothing left behind.
int WriteTemporary(const std::string& target, const std::string& content, mode_t mode,
                   const struct stat* old, bool flush, std::string& temp) {
  const std::string dir = DirectoryOf(target);
  auto fill = [&](int fd) {
    Hold(fd);
    int err = WriteFully(fd, content.data(), content.size());
    if (err == 0 && flush && fsync(fd) != 0) err = errno;
    if (err == 0 && fchmod(fd, mode) != 0) err = errno;
    if (err == 0 && old != nullptr) {
      // Keep the owner too where we may (the BBS and the door may run as different users).
      // A door that is not root may still give the file its group, which the BBS may need.
      if (fchown(fd, old->st_uid, old->st_gid) != 0) {
        [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), old->st_gid);
      }
    }
    return err;
  };

  // Unnamed first: a kill while it is written leaves nothing; it gets its name just before the
  // rename.
  Descriptor unnamed(open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
  if (unnamed.get() < 0 && (errno == EACCES || errno == EPERM || errno == EROFS ||
                            errno == ENOENT || errno == ENOTDIR)) {
    return errno;  // the directory will not take a file of any kind
  }
  if (unnamed.get() >= 0) {
    if (int err = fill(unnamed.get())) return err;
    for (int tries = 0; tries < 100; ++tries) {
      temp = TemporaryName(target);
      int err = LinkUnnamed(unnamed.get(), temp);
      if (err == 0) return 0;
      if (err != EEXIST) break;  // no way to name it here: a named file instead
    }
  }

  // A file system without unnamed files.
  temp = DirectoryOf(target) + "/." + NameOf(target) + "." + std::string(kTemporarySuffix, 'X');
  Descriptor named(mkostemp(temp.data(), O_CLOEXEC));
  if (named.get() < 0) return errno;
  int err = fill(named.get());
  int close_err = named.Close();
  if (err == 0) err = close_err;
  if (err != 0) unlink(temp.c_str());
  return err;
}

// Makes a rename in the directory of `target` lasting; a failure leaves a complete file either
// way, the old one or the new.
void FlushDirectoryOf(const std::string& target) {
  Descriptor dir(open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) fsync(dir.get());
}

// Writes `content` over the file `fd` from its start and cuts it there: for a file the door
// may write in a directory where it may not create one.
void WriteInPlace(int fd, const std::string& content, const std::string& target, bool flush) {
  int err = lseek(fd, 0, SEEK_SET) != 0 ? errno : WriteFully(fd, content.data(), content.size());
  if (err == 0 && ftruncate(fd, static_cast<off_t>(content.size())) != 0) err = errno;
  if (err == 0 && flush && fsync(fd) != 0) err = errno;
  if (err != 0) ThrowFileError(err, "write", target);
}

}  // namespace

bool PosixFiles::HasAttributes(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(Locate(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

NameKind PosixFiles::KindOf(const std::string& path) {
  if (path.empty()) return NameKind::kMissing;
  struct stat st;
  if (lstat(Locate(path).c_str(), &st) != 0) return NameKind::kMissing;
  return KindOfMode(st.st_mode);
}

bool PosixFiles::CanOpenForReading(const std::string& path) {
  if (path.empty()) return false;
  try {
    close(OpenRegularForReading(Locate(path)));
    return true;
  } catch (const Fault&) {
    return false;
  }
}

std::string PosixFiles::ReadAll(const std::string& path) {
  std::string located = Locate(path);
  Descriptor fd(OpenRegularForReading(located));
  std::string content;
  char buf[8192];
  for (;;) {
    int64_t got = ReadFully(fd.get(), buf, sizeof buf);
    if (got < 0) ThrowFileError(errno, "read", located);
    // Counted as it comes: the file may grow while it is read.
    if (static_cast<int64_t>(content.size()) + got > kMaxWholeFile) {
      throw Fault(kFaultOutOfMemory, 0, "read " + located + ": larger than the door reads whole");
    }
    content.append(buf, static_cast<size_t>(got));
    if (got < static_cast<int64_t>(sizeof buf)) break;
  }
  return content;
}

std::unique_ptr<InputFile> PosixFiles::OpenInput(const std::string& path) {
  std::string located = Locate(path);
  Descriptor fd(OpenRegularForReading(located));
  struct stat st;
  if (fstat(fd.get(), &st) != 0) ThrowFileError(errno, "stat", located);
  return std::make_unique<PosixInputFile>(fd.release(), located, static_cast<int64_t>(st.st_size));
}

std::unique_ptr<RecordFile> PosixFiles::OpenRecords(const std::string& path, bool create) {
  std::string located = Locate(path);
  Forgetting forget(matches_, located);
  int fd = OpenForWritingOrThrow(located, O_RDWR | (create ? O_CREAT : 0), "open");
  return std::make_unique<PosixRecordFile>(fd, located);
}

void PosixFiles::Replace(const std::string& path, const std::string& content, Flush flush) {
  const bool to_disk = flush != Flush::kNone;
  std::string located = Locate(path);
  // The file as it is must be one the door may write: a read-only file is never replaced, even
  // where its directory would let the door put another in its place. A link is resolved here,
  // so that the BBS's link stays and its target gets the new content.
  std::string target;
  int err = 0;
  Descriptor old_fd(OpenForWriting(located, O_WRONLY, target, err));
  if (old_fd.get() < 0 && err != ENOENT) ThrowFileError(err, "replace", target);
  Forgetting forget(matches_, target);
  struct stat old;
  const bool had_old = old_fd.get() >= 0 && fstat(old_fd.get(), &old) == 0;
  const mode_t mode = had_old ? old.st_mode & 07777 : kNewFileMode & ~CurrentUmask();

  SweepTemporaries(target, true);
  std::string temp;
  err = WriteTemporary(target, content, mode, had_old ? &old : nullptr, to_disk, temp);
  if (err != 0) {
    if (had_old && (err == EACCES || err == EPERM)) {
      WriteInPlace(old_fd.get(), content, target, to_disk);
      return;
    }
    ThrowFileError(err, "replace", target);
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    unlink(temp.c_str());
    ThrowFileError(err, "replace", target);
  }
  if (flush == Flush::kToDisk) FlushDirectoryOf(target);
}

void PosixFiles::FlushReplace(const std::string& path) {
  const std::string target = WriteTarget(Locate(path));
  if (!target.empty()) FlushDirectoryOf(target);
}

std::string PosixFiles::Stamp(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(Locate(path).c_str(), &st) != 0) return {};
  // A replacement is a new file, though it may get the number of the one it replaced: the
  // times of change tell them apart.
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
}

void PosixFiles::Append(const std::string& path, const std::string& content) {
  std::string located = Locate(path);
  Forgetting forget(matches_, located);
  Descriptor fd(OpenForWritingOrThrow(located, O_WRONLY | O_APPEND | O_CREAT, "open"));
  int err = WriteFully(fd.get(), content.data(), content.size());
  int close_err = fd.Close();
  if (err == 0) err = close_err;
  if (err != 0) ThrowFileError(err, "append", located);
}

void PosixFiles::CheckReplace(const std::string& path) {
  const std::string located = Locate(path);
  std::string target;
  int err = 0;
  Descriptor fd(OpenForWriting(located, O_WRONLY, target, err));
  if (fd.get() < 0 && err != ENOENT) {
    ThrowFileError(err, "replace", target.empty() ? located : target);
  }
}

void PosixFiles::Remove(const std::string& path) {
  std::string located = Locate(path);
  Forgetting forget(matches_, located);
  if (unlink(located.c_str()) != 0) ThrowFileError(errno, "remove", located);
}

void PosixFiles::RemoveStaleTemporaries(const std::string& path) {
  if (path.empty()) return;
  const std::string target = WriteTarget(Locate(path));
  if (target.empty()) return;  // a link the door would not follow: it writes nothing there
  SweepTemporaries(target, false);
}

void PosixFiles::SweepTemporaries(const std::string& target, bool any_size) {
  struct stat file;
  const bool has_file = stat(target.c_str(), &file) == 0;
  const std::string dir = DirectoryOf(target);
  const std::string name = NameOf(target);
  struct stat dir_st;
  if (!any_size && (stat(dir.c_str(), &dir_st) != 0 || dir_st.st_size > kQuickSweepBytes)) return;
  Forgetting forget(matches_, target);

  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (struct dirent* e = readdir(d)) {
    if (!IsTemporaryOf(e->d_name, name)) continue;
    const std::string temp = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Only the door's own: made by this user, or given the file's owner by a door run as root.
    if (st.st_uid != geteuid() && !(has_file && st.st_uid == file.st_uid)) continue;
    Descriptor held(open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (held.get() < 0) continue;
    struct flock fl = ByteRange(F_WRLCK);
    // A Replace still running holds its temporary; one that was killed holds nothing.
    if (fcntl(held.get(), F_SETLK, &fl) == 0) unlink(temp.c_str());
  }
  closedir(d);
}

}  // namespace lintel
