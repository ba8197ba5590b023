// The top-ten update at the end of a game, as the nodes of a board pay it:
//
//  - one update at a time: the lock taken, the data file read, the score entered, and the plain
//    bulletin, the data file and the ANSI bulletin each replaced whole, in a fresh door
//    directory; and how long of that the lock is held, which is what the other nodes wait for;
//  - many nodes at once (a board's busiest minute): NODES processes end their games at the same
//    moment on a disk whose every flush takes FLUSH_MS longer (through the platform's slowed
//    files), each with its own opening of the lock file, the real clock and the real wait. No
//    node may fail, and the list must hold the ten best of all their scores in order.
//
//   top_ten_bench [DIRECTORY [UPDATES [NODES [FLUSH_MS]]]]
//
// The door directories are made under DIRECTORY (default: TMPDIR or /tmp), on the disk the door
// would use; the same single updates in memory (/dev/shm, where there is one) show what the
// update costs without the disk's flushes. Nothing is asserted: the figures are printed with
// their goals, medians with their 95th percentiles.
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/disk_door.h"
#include "game/top_ten.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/testing/faulty_files.h"

namespace {

constexpr double kGoalMillis = 2.0;
constexpr int kNodes = 250;
constexpr int kFlushMillis = 20;

double NowMillis() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// A fresh directory under `base`, removed with its content at the end.
struct BenchDir {
  explicit BenchDir(const std::string& base) {
    std::string templ = base + "/top-ten-bench-XXXXXX";
    if (mkdtemp(templ.data()) != nullptr)
      path = templ;
    else
      fprintf(stderr, "top_ten_bench: cannot make a directory under %s\n", base.c_str());
  }
  ~BenchDir() {
    if (!path.empty()) nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  std::string path;
};

// When a node took the lock last, and how long each of its holds lasted (milliseconds).
struct LockTimes {
  double taken_at = -1;
  std::vector<double> holds;
};

// A lock file that notes its holds.
class TimedLock : public lintel::LockFile {
 public:
  TimedLock(std::unique_ptr<lintel::LockFile> lock, LockTimes& times)
      : lock_(std::move(lock)), times_(times) {}
  ~TimedLock() override { Released(); }
  bool TryLock() override { return Taken(lock_->TryLock()); }
  bool LockWithin(int64_t timeout_ms) override { return Taken(lock_->LockWithin(timeout_ms)); }
  void Unlock() override {
    lock_->Unlock();
    Released();
  }

 private:
  bool Taken(bool taken) {
    if (taken) held_ = true, times_.taken_at = NowMillis();
    return taken;
  }
  void Released() {
    if (!held_) return;
    times_.holds.push_back(NowMillis() - times_.taken_at);
    held_ = false;
  }
  std::unique_ptr<lintel::LockFile> lock_;
  LockTimes& times_;
  bool held_ = false;
};

// The disk of the bench, its flushes slowed by `flush_ms`, and its lock holds timed.
class BenchFiles : public lintel::FaultyFiles {
 public:
  BenchFiles(lintel::Files& disk, int flush_ms) : FaultyFiles(disk) {
    if (flush_ms <= 0) return;
    SlowFlushes([flush_ms] {
      struct timespec pause = {flush_ms / 1000, (flush_ms % 1000) * 1000000L};
      while (nanosleep(&pause, &pause) != 0) {
      }
    });
  }
  std::unique_ptr<lintel::LockFile> OpenLock(const std::string& path) override {
    return std::make_unique<TimedLock>(FaultyFiles::OpenLock(path), lock_times);
  }
  LockTimes lock_times;
};

// A node: the bench's door on the slowed disk, waiting for the lock as the door does on a
// board (the real waiter, asleep on the lock).
struct Node {
  Node(const std::string& dir, int flush_ms) : disk(dir), files(disk.files, flush_ms) {
    door.id.ProgramName = "BRAMQUIZ";
    door.id.BulletinBase = "BRAMWEL";
  }
  DiskDoor disk;
  BenchFiles files;
  lintel::PosixWaiter waiter{disk.line, disk.keyboard};
  lintel::Platform platform{disk.clock,    files,       disk.system,    disk.line,
                            disk.keyboard, disk.screen, disk.presenter, waiter};
  lintel::Door door{platform};
};

struct Updates {
  std::vector<double> millis;  // each whole update
  std::vector<double> holds;   // the lock's part of each
};

// `updates` updates one after another in a fresh door directory under `base`; empty when the
// directory cannot be made or an update fails.
Updates TimeUpdates(const std::string& base, int updates) {
  BenchDir dir(base);
  if (dir.path.empty()) return {};
  Node node(dir.path, 0);
  Updates result;
  try {
    node.door.caller.UserName = "WARM UP";
    bramwell::AddToTopTen(node.door, 1);  // creates the three files and the lock file
    node.files.lock_times.holds.clear();
    for (int i = 0; i < updates; ++i) {
      node.door.caller.UserName = "CALLER " + std::to_string(i % 25);
      double start = NowMillis();
      bramwell::AddToTopTen(node.door, 1000 + i);
      result.millis.push_back(NowMillis() - start);
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "top_ten_bench: %s\n", e.what());
    return {};
  }
  result.holds = node.files.lock_times.holds;
  return result;
}

// What a node of the burst reports to the bench.
struct NodeReport {
  int fault;       // 0, or the fault number its update ended with (-1: another failure)
  double hold_ms;  // how long it held the lock
  double wait_ms;  // from the start to the lock
};

// Node n's score: every node a different one, in an order unlike the nodes' own.
int32_t ScoreOf(int n, int nodes) { return 1000 + 10 * static_cast<int32_t>((n * 7919) % nodes); }

struct Burst {
  int faults = 0;         // nodes that ended with a fault (or not at all)
  bool in_place = false;  // the data file holds the ten best scores, in order
  std::vector<double> holds, waits;
  double millis = 0;  // from the start to the last node's end
};

// `nodes` processes enter their scores at once in a fresh door directory under `base`.
Burst RunBurst(const std::string& base, int nodes, int flush_ms) {
  Burst burst;
  BenchDir dir(base);
  if (dir.path.empty()) return burst;
  {
    Node first(dir.path, 0);  // the three files and the lock file, as a board has them
    first.door.caller.UserName = "NO SCORE";
    bramwell::AddToTopTen(first.door, 0);
  }
  int start[2], reports[2];
  if (pipe(start) != 0 || pipe(reports) != 0) return burst;
  fflush(stdout);
  std::vector<pid_t> children;
  for (int n = 0; n < nodes; ++n) {
    pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      close(start[1]);
      close(reports[0]);
      Node node(dir.path, flush_ms);
      node.door.caller.UserName = "NODE " + std::to_string(n);
      NodeReport report = {0, 0, 0};
      char go;
      if (read(start[0], &go, 1) != 0) _exit(1);  // all go when the pipe closes
      double begin = NowMillis();
      try {
        bramwell::AddToTopTen(node.door, ScoreOf(n, nodes));
      } catch (const lintel::Fault& f) {
        report.fault = f.number();
      } catch (...) {
        report.fault = -1;
      }
      const LockTimes& times = node.files.lock_times;
      if (!times.holds.empty()) {
        report.hold_ms = times.holds.back();
        report.wait_ms = times.taken_at - begin;
      }
      _exit(write(reports[1], &report, sizeof report) == sizeof report ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(reports[1]);
  double begin = NowMillis();
  close(start[1]);
  NodeReport report;
  int reported = 0;
  while (read(reports[0], &report, sizeof report) == sizeof report) {
    ++reported;
    if (report.fault != 0) {
      ++burst.faults;
      continue;
    }
    burst.holds.push_back(report.hold_ms);
    burst.waits.push_back(report.wait_ms);
  }
  burst.millis = NowMillis() - begin;
  close(reports[0]);
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  burst.faults += nodes - reported;

  // The ten best of all the scores, in order, each with its node's name.
  std::vector<std::pair<int32_t, int>> scores;
  for (int n = 0; n < nodes; ++n) scores.emplace_back(ScoreOf(n, nodes), n);
  std::sort(scores.rbegin(), scores.rend());
  try {
    Node reader(dir.path, 0);
    bramwell::TopTen list = bramwell::ReadTopTen(reader.door);
    burst.in_place = true;
    for (size_t i = 0; i < list.entries.size() && i < scores.size(); ++i) {
      const bramwell::TopTenEntry& entry = list.entries[i];
      const std::string name = "Node " + std::to_string(scores[i].second);
      if (entry.score != scores[i].first || entry.name != name) burst.in_place = false;
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "top_ten_bench: %s\n", e.what());
  }
  return burst;
}

// One row in the layout of the door's other benchmark rows: metric, figure, reference, goal,
// verdict.
void Row(const std::string& metric, const std::string& figure, const std::string& goal,
         const char* verdict) {
  printf("%-30s %14s %14s   %-32s %s\n", metric.c_str(), figure.c_str(), "-", goal.c_str(),
         verdict);
}

std::string Ms(double ms) {
  char text[32];
  snprintf(text, sizeof text, ms >= 1000 ? "%.0f ms" : "%.3f ms", ms);
  return text;
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string base = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
  int updates = argc > 2 ? atoi(argv[2]) : 200;
  int nodes = argc > 3 ? atoi(argv[3]) : kNodes;
  int flush_ms = argc > 4 ? atoi(argv[4]) : kFlushMillis;
  updates = std::max(updates, 1);
  nodes = std::max(nodes, 1);
  flush_ms = std::max(flush_ms, 0);

  Updates on_disk = TimeUpdates(base, updates);
  if (on_disk.millis.empty()) return 1;
  char goal[64];
  double median = Percentile(on_disk.millis, 0.5);
  snprintf(goal, sizeof goal, "under %.0f ms", kGoalMillis);
  Row("top-ten update, median", Ms(median), goal, Verdict(median < kGoalMillis));
  Row("top-ten update, p95", Ms(Percentile(on_disk.millis, 0.95)), "", "");
  Row("  lock held, median", Ms(Percentile(on_disk.holds, 0.5)), "(what other nodes wait for)", "");
  Row("  lock held, p95", Ms(Percentile(on_disk.holds, 0.95)), "", "");
  struct stat shm;
  if (stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode)) {
    Updates in_memory = TimeUpdates("/dev/shm", updates);
    if (!in_memory.millis.empty()) {
      Row("  in memory, median", Ms(Percentile(in_memory.millis, 0.5)), "", "");
      Row("  in memory, p95", Ms(Percentile(in_memory.millis, 0.95)), "", "");
    }
  }

  Burst burst;
  try {
    burst = RunBurst(base, nodes, flush_ms);
  } catch (const std::exception& e) {
    fprintf(stderr, "top_ten_bench: %s\n", e.what());
    return 1;
  }
  char metric[64], figure[32];
  snprintf(metric, sizeof metric, "%d nodes at once, +%d ms", nodes, flush_ms);
  snprintf(figure, sizeof figure, "%d faults", burst.faults);
  snprintf(goal, sizeof goal, "0 faults, %s", burst.in_place ? "scores in place" : "SCORES LOST");
  Row(metric, figure, goal, Verdict(burst.faults == 0 && burst.in_place));
  // One slowed flush in the hold besides the update's own work on this disk (a hold of one
  // update alone, at its 95th percentile); a second slowed flush would take it past the limit.
  const double hold_limit = 1.5 * flush_ms + Percentile(on_disk.holds, 0.95);
  const double hold50 = Percentile(burst.holds, 0.5), hold95 = Percentile(burst.holds, 0.95);
  snprintf(goal, sizeof goal, "one flush: under %.0f ms", hold_limit);
  Row("  lock held, median", Ms(hold50), goal, Verdict(hold50 < hold_limit));
  Row("  lock held, p95", Ms(hold95), goal, Verdict(hold95 < hold_limit));
  Row("  wait for the lock, median", Ms(Percentile(burst.waits, 0.5)), "", "");
  Row("  wait for the lock, longest", Ms(Percentile(burst.waits, 1.0)), "", "");
  Row("  all nodes done", Ms(burst.millis), "", "");
  return 0;
}
