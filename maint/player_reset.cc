#include "maint/player_reset.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "doordir/player_record.h"
#include "platform/fault.h"

namespace bramkeep {

using lintel::Clock;
using lintel::Fault;
using lintel::Files;
using lintel::NameKind;
using lintel::RemovableFile;

namespace {

// At most this many case variants of the name are deleted in one run, and a run that finds
// more says so; a node creating the file again at once is the next day's business.
constexpr int kMostVariants = 16;

// What a name of the directory is, for a reset that leaves anything but a player file alone.
const char* KindText(NameKind kind) {
  switch (kind) {
    case NameKind::kPipe:
      return "a named pipe";
    case NameKind::kSocket:
      return "a socket";
    case NameKind::kDevice:
      return "a device";
    default:
      return "not a regular file";
  }
}

[[noreturn]] void NotAPlayerFile(const std::string& path, NameKind kind) {
  if (kind == NameKind::kDirectory) {
    throw ResetError("cannot open " + path + ": " + std::strerror(EISDIR));
  }
  throw ResetError(path + " is " + KindText(kind) + ", not a player file; it was not deleted");
}

// Takes the write lock of the whole file, trying again while another process holds a lock on
// any part of it.
bool LockWholeFile(RemovableFile& file, Clock& clock, const PauseFor& pause) {
  int64_t start = clock.MonotonicMillis();
  for (;;) {
    if (file.TryLock()) return true;
    if (clock.MonotonicMillis() - start >= kPlayerLockWaitMs) return false;
    pause(kPlayerLockRetryMs);
  }
}

// Deletes one name of the player file, taken up for removal. A symbolic link (one that leads
// nowhere too) is removed itself, never what it leads to. A regular file is locked whole and
// deleted while the name still names it. Anything else is left and reported.
void DeleteOne(RemovableFile& name, Clock& clock, const PauseFor& pause) {
  const std::string& path = name.Path();
  if (name.Kind() == NameKind::kLink) {
    name.Remove();
    return;
  }
  if (name.Kind() != NameKind::kFile) NotAPlayerFile(path, name.Kind());
  if (!LockWholeFile(name, clock, pause)) {
    throw ResetError(path + " is still locked by a node of the door after " +
                     std::to_string(kPlayerLockWaitMs / 1000) + " seconds; it was not deleted");
  }
  if (!name.Remove()) throw ResetError(path + " was replaced during the reset; it was not deleted");
}

}  // namespace

void ResetPlayerFile(Files& files, Clock& clock, const PauseFor& pause) {
  std::set<std::string> deleted;
  try {
    for (int i = 0; i <= kMostVariants; ++i) {
      if (files.KindOf(bramwell::kPlayerFileName) == NameKind::kMissing) return;
      std::unique_ptr<RemovableFile> name = files.OpenToRemove(bramwell::kPlayerFileName);
      if (!name || deleted.count(name->Path()) != 0) return;
      if (i == kMostVariants) {
        throw ResetError(name->Path() + " is left: more than " + std::to_string(kMostVariants) +
                         " player files in letter cases of their own");
      }
      DeleteOne(*name, clock, pause);
      deleted.insert(name->Path());
    }
  } catch (const Fault& fault) {
    throw ResetError(std::string("cannot ") + fault.what());
  }
}

}  // namespace bramkeep
