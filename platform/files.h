// Files as a DOS program sees them, on a Linux disk. Paths are written as the sysop or the drop
// file gives them: "\" separates like "/", and a name that does not exist as written is looked
// up again component by component without regard to case, as on a DOS disk (BBSes on Linux write
// door.sys, DOOR.SYS or Door.Sys). Failures throw Fault with the matching fault number
// (platform/fault.h), except for the two presence tests, which only answer.
#ifndef PLATFORM_FILES_H_
#define PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/dir_match_cache.h"

namespace lintel {

// A file opened for sequential reading of raw bytes.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Length of the file in bytes when it was opened.
  virtual int64_t Size() = 0;
  // Reads up to `n` bytes; returns the count read, 0 at the end. Throws Fault on a read error.
  virtual size_t Read(char* buf, size_t n) = 0;
};

// A file of fixed-length records opened for shared reading and writing by several nodes.
// Byte-range locks are POSIX record locks: they exclude other processes only, and closing any
// descriptor of the file drops all of this process's locks on it, so one file is opened once.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual int64_t Size() = 0;
  // Reads up to `n` bytes at `offset`; returns the count read (short at the end of the file).
  virtual size_t ReadAt(int64_t offset, char* buf, size_t n) = 0;
  virtual void WriteAt(int64_t offset, const char* buf, size_t n) = 0;
  // Waits for and takes an exclusive lock on [offset, offset + len); Unlock releases it.
  virtual void Lock(int64_t offset, int64_t len) = 0;
  // Takes the lock when no other process holds a conflicting one, without waiting; false when
  // one does. A caller that must not wait for ever (a caller may hang up meanwhile) retries.
  virtual bool TryLock(int64_t offset, int64_t len) = 0;
  virtual void Unlock(int64_t offset, int64_t len) = 0;
};

// An exclusive lock on a lock file: a file that exists only to be locked and is never replaced,
// so every node that opens it locks the same file. The lock belongs to this opening of the file
// (an open-file-description lock): it excludes every other opening, in this process too, and
// closing some other descriptor of the file leaves it in place. Released when the object goes.
class LockFile {
 public:
  virtual ~LockFile() = default;
  // Takes the lock when no other opening holds it; false at once when one does.
  virtual bool TryLock() = 0;
  // Sleeps until the lock is this opening's, for at most `timeout_ms`: the system hands it
  // over the moment its holder lets go, without a look at the file in between. True once it
  // is held; false when the time ran out first or a signal arrived (an end signal, so that the
  // caller can take it up). Sleeping here watches nothing else: a caller that must see its line
  // waits in short turns (Waiter::WaitForLock).
  virtual bool LockWithin(int64_t timeout_ms) = 0;
  virtual void Unlock() = 0;
};

// What a name of a directory is: a symbolic link itself, not what it leads to.
enum class NameKind { kMissing, kFile, kLink, kDirectory, kPipe, kSocket, kDevice, kOther };

// A name of a directory taken up to be removed (Files::OpenToRemove), so that a program that
// clears a file which the nodes share (the daily reset of the player file) removes it under a
// lock of its whole length and never in the middle of a node's record transfer.
class RemovableFile {
 public:
  virtual ~RemovableFile() = default;
  // The name as it was found (Files::Locate).
  virtual const std::string& Path() const = 0;
  // What the name is: kFile for a regular file, which is open; kLink for a symbolic link, the
  // link itself (nothing is opened, whatever it leads to); any other kind is neither opened nor
  // to be removed.
  virtual NameKind Kind() const = 0;
  // A regular file: takes a write lock of the whole file, however long it grows, when no other
  // process holds a lock on any part of it; false at once when one does. The lock belongs to
  // this opening (an open-file-description lock) and goes with the object. A link has nothing
  // to lock: true.
  virtual bool TryLock() = 0;
  // Removes the name: a link as it is then, a regular file only while the name still names the
  // file opened. False when another file has taken the name meanwhile (it stays); a name
  // already gone counts as removed.
  virtual bool Remove() = 0;
};

// What every implementation guarantees, so that a hostile or careless setup of the door's
// directory cannot hang the door, exhaust its memory or make it write where it should not:
// - Reading: only regular files are read. A pipe, a device, a socket or a directory counts as
//   missing for the presence tests, and opening one for reading is a fault (53, a directory
//   75), without blocking. A signal that ends the visit (SIGHUP, SIGTERM) ends an open, a read
//   or a record-lock wait in progress with EndSignalled (platform/fault.h).
// - Bounded memory: ReadAll refuses a file larger than kMaxWholeFile; text files are read by
//   lines in bounded memory with LineReader or ReadTextHead (platform/text_file.h).
// - Writing (Replace, Append, OpenRecords): a symbolic link is followed only when the link and
//   the file it leads to have the same owner, else the call is a fault 70 and nothing is
//   written; only regular files are written (a directory or a device: fault 75).
class Files {
 public:
  virtual ~Files() = default;

  // The largest file ReadAll takes (16 MiB); a larger one is a fault 7 "Out of Memory".
  static constexpr int64_t kMaxWholeFile = int64_t{16} << 20;

  // The path of the file that `path` names on this disk: separators made "/", and, where the
  // name as written does not exist, every component found case-insensitively: as written, else
  // in upper case, else in lower case, else the entry of its directory that matches, the first
  // in byte order when several do. When no such file exists, the path as written (with "/"
  // separators) comes back, so that creating it works.
  virtual std::string Locate(const std::string& path) = 0;

  // True when `path` names a regular file (the DOS attribute query succeeds). Links are
  // followed; a directory, a pipe, a device or a socket counts as missing.
  virtual bool HasAttributes(const std::string& path) = 0;
  // What `path` names, a symbolic link not followed. A name that cannot be examined counts as
  // missing.
  virtual NameKind KindOf(const std::string& path) = 0;
  // True when `path` names a regular file that can be opened for reading. Never blocks.
  virtual bool CanOpenForReading(const std::string& path) = 0;

  // The whole content of a regular file of at most kMaxWholeFile bytes.
  virtual std::string ReadAll(const std::string& path) = 0;
  // Opens a regular file for reading.
  virtual std::unique_ptr<InputFile> OpenInput(const std::string& path) = 0;
  // Opens a regular file for shared reading and writing, creating it when `create` and it is
  // missing.
  virtual std::unique_ptr<RecordFile> OpenRecords(const std::string& path, bool create) = 0;
  // Opens the lock file `path`, creating it (empty) when missing.
  virtual std::unique_ptr<LockFile> OpenLock(const std::string& path) = 0;

  // Replaces the file's content at once, keeping the old file's permissions and owner: the new
  // content is written to an unnamed file beside it, given a temporary name and renamed over it,
  // so a reader never sees a half-written file and a kill leaves no hidden file behind but, at
  // worst, one that the next Replace or RemoveStaleTemporaries of the same file removes. A file
  // that the door may not write is never replaced (fault 70), even where its directory would
  // allow it; a file the door may write in a directory where it may not create one is written
  // in place.
  // The content and the rename are flushed to the disk before Replace returns (kToDisk: two
  // flushes); or only the content, before it takes the old file's place, so that a crash
  // leaves the old file or the whole new one, and the rename is made lasting by a later
  // FlushReplace or the system's own write-back (kContent: one flush, for an update that other
  // nodes wait for); or neither (kNone: for files the door makes again from its own data at
  // every change, such as the top-ten bulletins, whose loss in a power cut costs nothing). The
  // replace is as atomic for every reader either way.
  enum class Flush { kToDisk, kContent, kNone };
  void Replace(const std::string& path, const std::string& content) {
    Replace(path, content, Flush::kToDisk);
  }
  virtual void Replace(const std::string& path, const std::string& content, Flush flush) = 0;
  // Flushes the directory of `path` to the disk, so that the file's latest replacement lasts
  // through a power cut. Never fails: the file is whole on the disk either way.
  virtual void FlushReplace(const std::string& path) = 0;
  // A text that changes whenever the file `path` is replaced or written (its identity, length
  // and times of change); empty when there is none. Lets a node tell that another node holding
  // a lock gets on with its work. Never fails.
  virtual std::string Stamp(const std::string& path) = 0;
  // Throws the fault that Replace of `path` would throw before it writes anything (a directory
  // or a pipe in the file's place, a link it would not follow, a file the door may not write),
  // so that a program replacing several files can stop before it writes any; returns when
  // Replace may go ahead. Writes nothing.
  virtual void CheckReplace(const std::string& path) = 0;
  // Appends to the file, creating it when missing.
  virtual void Append(const std::string& path, const std::string& content) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Takes up the name `path` for removal, without following a symbolic link: a regular file is
  // opened for writing (never created, never through a link that took its place, never waiting
  // on a pipe that did); a link or any other kind is not opened. Null when the name is missing.
  // Throws Fault when the name cannot be examined or the file cannot be opened.
  virtual std::unique_ptr<RemovableFile> OpenToRemove(const std::string& path) = 0;
  // Removes temporary files that a Replace of `path` killed in the middle left beside it (of
  // the door's own naming pattern, regular, no longer held by a running Replace). Finding them
  // reads the whole directory, so a directory whose entries take more than kQuickSweepBytes (on
  // most file systems a thousand files or more: a BBS's work directory) is left to the next
  // Replace of the file, which sweeps it whatever its size. Never fails.
  virtual void RemoveStaleTemporaries(const std::string& /*path*/) {}

  // The largest directory (its size as the system gives it) that RemoveStaleTemporaries reads.
  static constexpr int64_t kQuickSweepBytes = 32 * 1024;
};

// The real disk. Relative paths are taken from `base_dir` when one is given (tests use a
// temporary directory), else from the current directory. What the readings of directories by
// Locate found is kept for as long as the object lives (platform/dir_match_cache.h), so one
// object serves one thread.
class PosixFiles : public Files {
 public:
  explicit PosixFiles(std::string base_dir = {}) : base_dir_(std::move(base_dir)) {}
  std::string Locate(const std::string& path) override;
  bool HasAttributes(const std::string& path) override;
  NameKind KindOf(const std::string& path) override;
  bool CanOpenForReading(const std::string& path) override;
  std::string ReadAll(const std::string& path) override;
  std::unique_ptr<InputFile> OpenInput(const std::string& path) override;
  std::unique_ptr<RecordFile> OpenRecords(const std::string& path, bool create) override;
  std::unique_ptr<LockFile> OpenLock(const std::string& path) override;
  using Files::Replace;
  void Replace(const std::string& path, const std::string& content, Flush flush) override;
  void FlushReplace(const std::string& path) override;
  std::string Stamp(const std::string& path) override;
  void CheckReplace(const std::string& path) override;
  void Append(const std::string& path, const std::string& content) override;
  void Remove(const std::string& path) override;
  std::unique_ptr<RemovableFile> OpenToRemove(const std::string& path) override;
  void RemoveStaleTemporaries(const std::string& path) override;

 private:
  // The entry of `dir` that equals `name` without regard to case, or empty.
  std::string MatchInDirectory(const std::string& dir, const std::string& name);
  // RemoveStaleTemporaries for the file `target` (located, links resolved); in a directory of
  // any size when `any_size`.
  void SweepTemporaries(const std::string& target, bool any_size);

  std::string base_dir_;
  DirMatchCache matches_;
};

}  // namespace lintel

#endif  // PLATFORM_FILES_H_
