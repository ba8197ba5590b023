// A whole visit under every single I/O fault, in the manner of storage engines that fail the
// Nth call: a clean visit (ten questions, the bonus, a new place in an existing top ten, the list
// shown, the drop file written back) counts its file calls and, below them, the system calls that
// change the disk (the write, flush and rename inside a replace, the write and close of an
// append, the write of a record); then, for each N, the same visit runs on a fresh copy of the
// door directory with its Nth call of either kind failing. Each run ends with its fault in the
// error log, or carries on where the door or the platform handles the failure in place; it never
// crashes, every file is afterwards as it was or as the clean visit left it (never half), nothing
// is left behind, and no other caller's record changes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "game/player_file.h"
#include "game/testing/disk_call_faults.h"
#include "game/testing/game_fixture.h"
#include "game/visit.h"
#include "platform/fault.h"
#include "platform/testing/faulty_files.h"
#include "platform/text.h"

namespace bramwell {

namespace {

using lintel::FaultyFiles;
using Op = FaultyFiles::Op;

// The door directory: file name to content.
using Snapshot = std::map<std::string, std::string>;

constexpr char kErrorLog[] = "LINTEL.ERR";
constexpr char kEarlierFault[] = "Lintel: ERROR #  61  in Line 0  ON 12-22-1995 AT 23:59:58\r\n";

Snapshot Take(const lintel::TempDir& dir) {
  Snapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
  }
  return files;
}

std::optional<std::string> In(const Snapshot& files, const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

std::string Shown(const std::optional<std::string>& content) {
  return content ? lintel::Visible(*content) : "(no file)";
}

// True when the door's `path` names the directory's file `name` (names are found without regard
// to case, and a path may carry a directory).
bool Names(const std::string& path, const std::string& name) {
  std::string base = path.substr(path.find_last_of("/\\") + 1);
  return lintel::UpperCase(base) == lintel::UpperCase(name);
}

// Calls that may change a file (an opening creates a missing one).
bool Changes(Op op) {
  switch (op) {
    case Op::kReplace:
    case Op::kAppend:
    case Op::kRecordWrite:
    case Op::kRemove:
    case Op::kOpenRecords:
    case Op::kOpenLock:
      return true;
    default:
      return false;
  }
}

// The errors each call is failed with: every call can meet a failing disk, the writing ones a
// full one too.
std::vector<int> ErrnosFor(Op op) {
  if (Changes(op) && op != Op::kRemove) return {EIO, ENOSPC};
  return {EIO};
}

std::vector<int> ErrnosFor(DiskCallFaults::Call call) {
  using Call = DiskCallFaults::Call;
  if (call == Call::kWrite || call == Call::kPwrite || call == Call::kRename ||
      call == Call::kLinkat || call == Call::kFsync || call == Call::kFdatasync) {
    return {EIO, ENOSPC};
  }
  return {EIO};
}

// Presence tests answer "missing" in place of failing: the door goes on as for a missing file
// (ending with "File not found" where a missing file is a fault). A failed unlock leaves the
// lock to the file's closing, a failed flush of a replaced file's name leaves it to the system's
// write-back (the file is whole either way).
bool AnswersInPlace(Op op) {
  return op == Op::kHasAttributes || op == Op::kCanOpenForReading || op == Op::kRecordUnlock ||
         op == Op::kLockFileUnlock || op == Op::kFlushReplace;
}

const char* NameOf(Op op) {
  static const std::map<Op, const char*> kNames = {{Op::kHasAttributes, "HasAttributes"},
                                                   {Op::kCanOpenForReading, "CanOpenForReading"},
                                                   {Op::kReadAll, "ReadAll"},
                                                   {Op::kOpenInput, "OpenInput"},
                                                   {Op::kOpenRecords, "OpenRecords"},
                                                   {Op::kReplace, "Replace"},
                                                   {Op::kAppend, "Append"},
                                                   {Op::kRemove, "Remove"},
                                                   {Op::kInputRead, "InputFile::Read"},
                                                   {Op::kRecordRead, "RecordFile::ReadAt"},
                                                   {Op::kRecordWrite, "RecordFile::WriteAt"},
                                                   {Op::kRecordLock, "RecordFile::TryLock"},
                                                   {Op::kOpenLock, "OpenLock"},
                                                   {Op::kRecordUnlock, "RecordFile::Unlock"},
                                                   {Op::kLockFileLock, "LockFile::TryLock"},
                                                   {Op::kLockFileUnlock, "LockFile::Unlock"},
                                                   {Op::kFlushReplace, "FlushReplace"}};
  auto it = kNames.find(op);
  return it == kNames.end() ? "?" : it->second;
}

// One file of the door directory in the clean visit: as it was, as the visit left it, and the
// calls (numbered as FailNth counts them) that changed it on the way.
struct History {
  History(const std::string& name, std::optional<std::string> was, std::optional<std::string> then,
          const std::vector<FaultyFiles::Call>& calls)
      : before(std::move(was)), after(std::move(then)), drop_file(Names(name, "DOOR.SYS")) {
    for (size_t i = 0; i < calls.size(); ++i) {
      if (!Changes(calls[i].op) || !Names(calls[i].path, name)) continue;
      changes.push_back(static_cast<int>(i) + 1);
      appended_only = appended_only && calls[i].op == Op::kAppend;
    }
  }

  // True when `now` is the file as it was just before call `n`: as before up to the file's
  // first change, as after once past its last; in between, a file changed more than once is as
  // before or as after. A log holds the lines appended before call `n`, whole (a log that an
  // append failing in its write has left empty holds none, as a missing one).
  bool WholeBefore(int n, const std::optional<std::string>& now) const {
    if (appended_only && !changes.empty()) {
      std::string kept = before.value_or("");
      const std::vector<std::string> lines = lintel::SplitLines(after->substr(kept.size()));
      for (size_t k = 0; k < lines.size() && changes[k] < n; ++k) kept += lines[k] + "\r\n";
      return now.value_or("") == kept;
    }
    if (changes.empty() || n <= changes.front()) return now == before;
    if (n > changes.back()) return now == after;
    return now == before || now == after;
  }

  // True when `now` is whole after a visit that went on another way than the clean one: the
  // logs as before with whole picks appended, the drop file written back as the clean visit
  // wrote it but for the minutes left (line 19), everything else as before or as after.
  bool WholeOtherWay(const std::optional<std::string>& now) const {
    if (now == before || now == after) return true;
    if (!now || !after) return false;
    if (appended_only) {
      const std::string base = before.value_or("");
      static const std::regex kPicks("([0-9]+,[0-9]+\r\n)*");
      return now->rfind(base, 0) == 0 && std::regex_match(now->substr(base.size()), kPicks);
    }
    if (!drop_file) return false;
    std::vector<std::string> got = lintel::SplitLines(*now);
    std::vector<std::string> wanted = lintel::SplitLines(*after);
    constexpr size_t kMinutesLeft = 18;  // line 19, from 0
    if (got.size() != wanted.size() || got.size() <= kMinutesLeft) return false;
    got[kMinutesLeft] = wanted[kMinutesLeft];
    return got == wanted && now->size() >= 2 && now->substr(now->size() - 2) == "\r\n";
  }

  const std::optional<std::string> before;
  const std::optional<std::string> after;
  const bool drop_file;
  std::vector<int> changes;
  bool appended_only = true;
};

// One visit on a door directory of its own, on fakes, through FaultyFiles over the real disk.
class FaultyVisit {
 public:
  explicit FaultyVisit(const Snapshot& start) {
    for (const auto& [name, content] : start) dir.Write(name, content);
    screen.SetWindow(1, 23);
    waiter.WatchSystem(system);
  }

  // The caller answers the ANSI request and types `keys` once the opening screen is shown.
  int Play(const std::string& keys, const VisitOptions& options) {
    line.FeedAt(100, "\x1b[1;1R");
    line.FeedAt(5000, keys);
    std::string cfg = "bramwell.cfg";
    char* argv[] = {nullptr, cfg.data()};
    return RunDoor(door, 2, argv, options);
  }

  lintel::TempDir dir;
  lintel::FakeClock clock;
  lintel::FakeLine line{clock};
  lintel::FakeKeyboard keyboard{clock};
  lintel::FakeSystem system;
  lintel::FakeWaiter waiter{clock, line, keyboard};
  lintel::PosixFiles disk{dir.path()};
  FaultyFiles files{disk};
  lintel::Screen screen;
  lintel::NullPresenter presenter;
  lintel::Platform platform{clock, files, system, line, keyboard, screen, presenter, waiter};
  lintel::Door door{platform};
};

std::string Player(const std::string& name, const std::string& date, char reserved) {
  return PlayerKey(name) + date + std::string(52, reserved);
}

class FaultSweepTest : public GameTest {
 protected:
  void SetUp() override {
    WriteQuestionFiles([](int, int) { return 'A'; });
    WriteDoorSys(kCallerName, 1, /*network=*/true);
    // Other callers before and after the caller, whose record of an earlier day is rewritten.
    dir.Write("player.dat", Player("ANN OTHER", "12-22-1995", 'a') +
                                Player(kCallerName, "07-14-1994", 'j') +
                                Player("SOMEONE ELSE", kToday, 's'));
    std::string top = "BRAMWEL.BLT\r\n 20000 ,Sysop Best\r\n 12000 ,Ann Other\r\n";
    top += " 9000 ,John Caller\r\n 5000 ,Someone Else\r\n";
    for (int i = 0; i < 6; ++i) top += " 1000 ,Caller " + std::to_string(i) + "\r\n";
    dir.Write("BRAMWEL.BUL", top);
    dir.Write("BRAMWEL.BLT", "the plain bulletin of the last game\r\n");
    dir.Write("BRAMWELG.BLT", "the ANSI bulletin of the last game\r\n");
    dir.Write("qasked.dat", "7,7\r\n");
    dir.Write(kErrorLog, kEarlierFault);
  }

  // Ten right answers, the bonus question right, the final statistics, and the list.
  static std::string Keys() {
    std::string keys = "\r\r";
    for (int i = 0; i < 10; ++i) keys += "A\r";
    return keys + "\rA\r\r\r\r";
  }
  static VisitOptions Picks() {
    std::vector<Pick> picks;
    for (int16_t f = 1; f <= 11; ++f) picks.push_back({f, static_cast<int16_t>(f % 10 + 1)});
    return VisitOptions{PicksInOrder(picks)};
  }
};

// The failure that a run of the sweep was given.
struct Failure {
  int call;       // the file call that failed, or in which a system call failed
  bool inside;    // a system call inside it: the call may have done its work before failing
  bool answered;  // a presence test that answered "missing" in place of failing
  int err;
};

TEST_F(FaultSweepTest, EverySingleFileFaultLeavesEveryFileWhole) {
  const Snapshot before = Take(dir);

  FaultyVisit clean(before);
  std::vector<DiskCallFaults::Traced> disk_calls;
  {
    DiskCallFaults counted([&] { return clean.files.Calls(Op::kAny); });
    ASSERT_EQ(clean.Play(Keys(), Picks()), lintel::kExitOk);
    disk_calls = counted.Trace();
  }
  const Snapshot after = Take(clean.dir);
  const std::vector<FaultyFiles::Call> calls = clean.files.Trace();
  // The clean visit did what the sweep is about.
  ASSERT_EQ(after.at(kErrorLog), kEarlierFault);
  ASSERT_NE(after.at("DOOR.SYS"), before.at("DOOR.SYS"));
  ASSERT_EQ(lintel::SplitLines(after.at("BRAMWEL.BUL")).at(2), " 15000 ,John Caller");
  ASSERT_EQ(after.at("player.dat"), Player("ANN OTHER", "12-22-1995", 'a') +
                                        Player(kCallerName, kToday, 'j') +
                                        Player("SOMEONE ELSE", kToday, 's'));

  // Every replace went through the real rename (so the system calls of the sweep below are
  // seen).
  for (size_t n = 1; n <= calls.size(); ++n) {
    if (calls[n - 1].op != Op::kReplace) continue;
    bool renamed = false;
    for (const auto& disk_call : disk_calls) {
      renamed = renamed || (disk_call.tag == static_cast<int>(n) &&
                            disk_call.call == DiskCallFaults::Call::kRename);
    }
    EXPECT_TRUE(renamed) << calls[n - 1].path;
  }

  std::map<std::string, History> histories;
  for (const Snapshot& snapshot : {before, after}) {
    for (const auto& [name, content] : snapshot) {
      histories.emplace(name, History(name, In(before, name), In(after, name), calls));
    }
  }

  // The run's fault in the error log, or the visit went on; every file whole.
  auto check = [&](const FaultyVisit& run, int status, const Failure& failure) {
    const Snapshot got = Take(run.dir);
    const std::string& log = got.at(kErrorLog);
    ASSERT_EQ(log.rfind(kEarlierFault, 0), 0u);
    const std::vector<std::string> added = lintel::SplitLines(log.substr(strlen(kEarlierFault)));
    ASSERT_LE(added.size(), 1u) << lintel::Visible(log);
    const bool reported = added.size() == 1;
    if (reported) {
      EXPECT_EQ(status, lintel::kExitFailure);
      const int number =
          failure.answered ? lintel::kFaultFileNotFound : lintel::FaultFromErrno(failure.err);
      const std::string logged = "Lintel: ERROR # " + lintel::SignedText(number) + "  in Line";
      EXPECT_EQ(added[0].rfind(logged, 0), 0u) << added[0];
    } else {
      // Only where the door or the platform handles the failure in place (a presence test, an
      // unlock, the flush of a directory, a descriptor of a file that was read).
      EXPECT_TRUE(failure.answered || failure.inside) << "a failure that was not reported";
      EXPECT_EQ(status, lintel::kExitOk);
    }

    for (const auto& [name, history] : histories) {
      if (name == kErrorLog) continue;
      const std::optional<std::string> now = In(got, name);
      if (reported) {
        EXPECT_TRUE(history.WholeBefore(failure.call, now) ||
                    (failure.inside && history.WholeBefore(failure.call + 1, now)))
            << name << ": " << Shown(now);
      } else if (now != history.after) {
        // A visit that went another way (a question file that looked missing): its logs and
        // its drop file are its own, but whole all the same.
        EXPECT_TRUE(failure.answered && history.WholeOtherWay(now)) << name << ": " << Shown(now);
      }
    }
    // Nothing but the door's own files: no temporary file left beside one.
    for (const auto& [name, content] : got) EXPECT_TRUE(histories.count(name)) << name;
    // The other callers' records, whatever became of the caller's.
    const std::string& players = got.at("player.dat");
    ASSERT_EQ(players.size(), before.at("player.dat").size());
    EXPECT_EQ(players.substr(0, kPlayerRecordSize),
              before.at("player.dat").substr(0, kPlayerRecordSize));
    EXPECT_EQ(players.substr(2 * kPlayerRecordSize),
              before.at("player.dat").substr(2 * kPlayerRecordSize));
  };

  // Each file call of the visit failed in turn.
  for (size_t n = 1; n <= calls.size(); ++n) {
    const FaultyFiles::Call& failed = calls[n - 1];
    for (int err : ErrnosFor(failed.op)) {
      SCOPED_TRACE("file call " + std::to_string(n) + " of " + std::to_string(calls.size()) + ", " +
                   NameOf(failed.op) + " " + failed.path + ", " + std::strerror(err));
      FaultyVisit run(before);
      run.files.FailNth(Op::kAny, static_cast<int>(n), err);
      const int status = run.Play(Keys(), Picks());
      check(run, status, {static_cast<int>(n), false, AnswersInPlace(failed.op), err});
    }
  }

  // Each system call that changes the disk failed in turn, inside the file call it belongs to.
  for (size_t n = 1; n <= disk_calls.size(); ++n) {
    const DiskCallFaults::Traced& failed = disk_calls[n - 1];
    const FaultyFiles::Call& within = calls.at(static_cast<size_t>(failed.tag) - 1);
    for (int err : ErrnosFor(failed.call)) {
      SCOPED_TRACE("system call " + std::to_string(n) + " of " + std::to_string(disk_calls.size()) +
                   ", " + DiskCallFaults::NameOf(failed.call) + " " + failed.path + " in " +
                   NameOf(within.op) + " " + within.path + ", " + std::strerror(err));
      FaultyVisit run(before);
      int status;
      {
        DiskCallFaults faults([&] { return run.files.Calls(Op::kAny); });
        faults.FailNth(static_cast<int>(n), err);
        status = run.Play(Keys(), Picks());
      }
      check(run, status, {failed.tag, true, false, err});
    }
  }
}

}  // namespace
}  // namespace bramwell
