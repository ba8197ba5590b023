// The cost of one top-ten update as a node pays it at the end of a game: the lock taken, the
// data file read, the score entered, and the plain bulletin, the data file and the ANSI bulletin
// each replaced whole, in a fresh door directory.
//
//   top_ten_bench [DIRECTORY [UPDATES]]
//
// The door directory is made under DIRECTORY (default: TMPDIR or /tmp), on the disk the door
// would use; the same run in memory (/dev/shm, where there is one) shows what the update costs
// without the disk's flushes, which each replacement makes so that the file survives a crash.
// Each update enters a new score, so the list changes every time. Nothing is asserted: the
// figures are printed with the goal.
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "bench/disk_door.h"
#include "game/top_ten.h"
#include "platform/files.h"

namespace {

constexpr double kGoalMillis = 2.0;

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Milliseconds of each of `updates` updates in a fresh door directory under `base`; empty when
// the directory cannot be made or an update fails.
std::vector<double> TimeUpdates(const std::string& base, int updates) {
  std::string templ = base + "/top-ten-bench-XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) {
    fprintf(stderr, "top_ten_bench: cannot make a directory under %s\n", base.c_str());
    return {};
  }
  const std::string dir = templ;

  DiskDoor disk(dir);
  lintel::Door& door = disk.door;
  door.id.ProgramName = "BRAMQUIZ";
  door.id.BulletinBase = "BRAMWEL";

  std::vector<double> millis;
  try {
    door.caller.UserName = "WARM UP";
    bramwell::AddToTopTen(door, 1);  // creates the three files and the lock file
    for (int i = 0; i < updates; ++i) {
      door.caller.UserName = "CALLER " + std::to_string(i % 25);
      auto start = std::chrono::steady_clock::now();
      bramwell::AddToTopTen(door, 1000 + i);
      auto end = std::chrono::steady_clock::now();
      millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "top_ten_bench: %s\n", e.what());
    millis.clear();
  }
  nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  return millis;
}

// One row in the layout of the door's other benchmark rows: metric, figure, reference, goal,
// verdict.
void Row(const char* metric, const std::vector<double>& millis, bool judged) {
  double median = Percentile(millis, 0.5);
  char figure[32], goal[64];
  snprintf(figure, sizeof figure, "%.3f ms", median);
  if (judged) {
    snprintf(goal, sizeof goal, "median under %.0f ms (p95 %.3f ms)", kGoalMillis,
             Percentile(millis, 0.95));
  } else {
    snprintf(goal, sizeof goal, "(p95 %.3f ms)", Percentile(millis, 0.95));
  }
  printf("%-30s %14s %14s   %-32s %s\n", metric, figure, "-", goal,
         judged ? (median < kGoalMillis ? "ok" : "MISSED") : "");
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string base = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
  int updates = argc > 2 ? atoi(argv[2]) : 200;
  if (updates < 1) updates = 1;

  std::vector<double> on_disk = TimeUpdates(base, updates);
  if (on_disk.empty()) return 1;
  Row("top-ten update, 3 files", on_disk, true);
  struct stat shm;
  if (stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode)) {
    std::vector<double> in_memory = TimeUpdates("/dev/shm", updates);
    if (!in_memory.empty()) Row("  the same in memory", in_memory, false);
  }
  return 0;
}
