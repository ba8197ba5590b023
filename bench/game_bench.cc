// Two costs of a game, printed with their goals (nothing is asserted):
//
//  - the player check of a caller who is not yet in a player file of 32,767 records: every
//    record read (under record locks with the network flag, and without), the caller appended;
//  - a scripted 20-question game of the built door through the driver line: the caller's keys
//    sent as fast as the line takes them, the bonus question answered, and the CPU time the door
//    process used from start to end;
//  - the door's start-up to its opening pause with the drop file beside 50,000 other entries,
//    as a ratio to the start-up beside an empty directory.
//
//   game_bench BUILD_DIR [RUNS]
//
// The door directories are made under BUILD_DIR, on the disk the door would use.
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/disk_door.h"
#include "door/door.h"
#include "game/player_file.h"
#include "platform/files.h"

namespace {

constexpr double kPlayerCheckGoalMillis = 20.0;
constexpr double kGameGoalMillis = 50.0;
constexpr int kRecords = 32767;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}
double Worst(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

struct TempDir {
  explicit TempDir(const std::string& base, const char* name) {
    std::string templ = base + "/" + name + "-XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) path = templ;
  }
  ~TempDir() {
    if (!path.empty()) nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  std::string path;
};

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Milliseconds of each player check of a new caller in a file of 32,767 - 1 records (the
// caller makes it 32,767), the file cut back after each run.
std::vector<double> TimePlayerChecks(const std::string& base, bool network, int runs) {
  TempDir dir(base, "player-bench");
  if (dir.path.empty()) return {};
  std::string records;
  records.reserve(size_t{kRecords} * 92);
  for (int i = 1; i < kRecords; ++i) {
    records += Padded("CALLER NUMBER " + std::to_string(i), 30) + "12-22-1995" +
               std::string(52, '\0');
  }
  const std::string file = dir.path + "/player.dat";
  WriteFile(file, records);

  DiskDoor disk(dir.path);
  lintel::Door& door = disk.door;
  door.caller.UserName = "A CALLER NOT YET IN THE FILE";
  door.caller.NetworkFlag = network ? 1 : 0;

  std::vector<double> millis;
  for (int i = 0; i < runs; ++i) {
    std::filesystem::resize_file(file, records.size());
    std::unique_ptr<lintel::RecordFile> kept;
    auto start = std::chrono::steady_clock::now();
    bramwell::CheckPlayer(door, kept);
    auto end = std::chrono::steady_clock::now();
    millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  if (std::filesystem::file_size(file) != size_t{kRecords} * 92) {
    fprintf(stderr, "game_bench: the caller was not appended\n");
    return {};
  }
  return millis;
}

std::string DoorSys() {
  const char* lines[] = {
      "COM1:", "19200", "8", "1", "19200", "Y", "N", "N", "N", "BENCH CALLER", "SPRINGFIELD",
      "217-555-0101", "217-555-0102", "SECRET", "100", "42", "07/15/96", "3600", "60", "GR",
      "23", "N", "1", "1", "12/31/99", "17", "Z", "5", "9", "0", "9999", "01/01/70", "C:\\BBS",
      "C:\\GEN", "Sysop Name", "Bench", "00:00", "Y", "Y", "Y", "7", "0", "01/01/96", "10:15",
      "09:30", "999", "0", "100", "200", "A test caller", "3", "4"};
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

// A door directory for a 20-question game whose right answer is always A.
bool PrepareGameDir(const std::string& dir, const std::string& assets) {
  WriteFile(dir + "/bramwell.cfg", "door.sys\r\nBench BBS\r\nSysop\r\nName\r\n20\r\n");
  WriteFile(dir + "/door.sys", DoorSys());
  for (const char* screen : {"open.ans", "regins.ans", "main.ans"}) {
    std::error_code ec;
    std::filesystem::copy_file(assets + "/" + screen, dir + "/" + screen, ec);
    if (ec) return false;
  }
  for (int f = 1; f <= 34; ++f) {
    std::string content;
    for (int r = 1; r <= 10; ++r) {
      content += Padded("Question " + std::to_string(f) + "," + std::to_string(r), 75) +
                 Padded("Answer A", 30) + Padded("Answer B", 30) + Padded("Answer C", 30) + "A";
    }
    WriteFile(dir + "/quesnu" + std::to_string(f), content);
  }
  return true;
}

// Reads from `fd` into `got` until `needle` appears or the line ends; false at the end.
bool ReadUntil(int fd, std::string& got, const std::string& needle) {
  char buf[4096];
  while (got.find(needle) == std::string::npos) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    got.append(buf, static_cast<size_t>(n));
  }
  return true;
}

// The door started in `dir` on the driver line, for a caller on the other end of a socket pair.
struct StartedDoor {
  pid_t pid = -1;
  int fd = -1;  // the caller's end
};

// Starts the door (after the daily reset) and brings it to its opening pause, the ANSI check
// answered at once; `got` receives what the caller saw. False when it did not get there.
bool StartToPause(const std::string& bramquiz, const std::string& dir, StartedDoor& door,
                  std::string& got) {
  unlink((dir + "/player.dat").c_str());
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int null = open("/dev/null", O_WRONLY);
    if (dup2(pair[1], 0) < 0 || dup2(pair[1], 1) < 0 || dup2(null, 2) < 0 ||
        chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    execl(bramquiz.c_str(), bramquiz.c_str(), "bramwell.cfg", "/FD", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pair[1]);
  door.pid = pid;
  door.fd = pair[0];
  return ReadUntil(door.fd, got, "\x1b[6n") && write(door.fd, "\x1b[1;1R", 6) == 6 &&
         ReadUntil(door.fd, got, "> to Continue ");
}

// CPU milliseconds (user + system) of one scripted game; -1 when the game did not run through.
double TimeGame(const std::string& bramquiz, const std::string& dir) {
  StartedDoor door;
  std::string got;
  bool ok = StartToPause(bramquiz, dir, door, got);
  if (door.pid < 0) return -1;
  const int fd = door.fd;
  const pid_t pid = door.pid;
  if (ok) {
    // The opening and rules pauses, 20 right answers, the bonus message, the bonus answer, the
    // final statistics and no top-ten list, all at once.
    std::string keys = "\r\r";
    for (int i = 0; i < 20; ++i) keys += "A\r";
    keys += "\rA\r\rn";
    ok = write(fd, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  if (ok) ok = ReadUntil(fd, got, " reloads.");
  if (ok) ok = got.find("30,000") != std::string::npos;
  if (!ok && getenv("GAME_BENCH_DEBUG")) fwrite(got.data(), 1, got.size(), stderr);
  char drain[4096];
  while (read(fd, drain, sizeof drain) > 0) {
  }
  close(fd);
  int status = 0;
  struct rusage usage = {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Milliseconds from the door's start to its opening pause, the hang-up after it and the door's
// end not counted; -1 when the door did not get there.
double TimeStartUp(const std::string& bramquiz, const std::string& dir) {
  StartedDoor door;
  std::string got;
  auto start = std::chrono::steady_clock::now();
  bool ok = StartToPause(bramquiz, dir, door, got);
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (door.pid < 0) return -1;
  close(door.fd);  // the caller hangs up; the door writes the drop file back and ends
  int status = 0;
  if (waitpid(door.pid, &status, 0) != door.pid || !WIFEXITED(status)) ok = false;
  return ok ? took.count() : -1;
}

// The drop file's lookup beside many other files: the start-up beside a directory of 50,000
// entries against one beside an empty directory, with the path typed in lower case as a Linux
// BBS names it (the start-up reads it in upper case). Runs of the two alternate, so that the
// machine's load falls on both alike. The ratio of the medians, or -1 when a run failed.
double StartUpBesideManyFiles(const std::string& build, const std::string& bramquiz, int runs) {
  constexpr int kEntries = 50000;
  TempDir base(build, "lookup-bench");
  if (base.path.empty()) return -1;
  // Line 1 names the drop file by its full path, as a BBS's set-up does.
  const std::string root = std::filesystem::absolute(base.path).string();
  const std::string quiet = root + "/bbs/quiet";
  const std::string busy = root + "/bbs/busy";
  std::error_code ec;
  std::filesystem::create_directories(quiet, ec);
  std::filesystem::create_directories(busy, ec);
  for (int i = 0; i < kEntries && !ec; ++i) {
    int fd = open((busy + "/node" + std::to_string(i) + ".log").c_str(),
                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    close(fd);
  }
  std::vector<std::string> door_dirs;
  for (const std::string& drop : {quiet, busy}) {
    const std::string dir = drop + "-door";
    std::filesystem::create_directories(dir, ec);
    if (ec || !PrepareGameDir(dir, build + "/door")) return -1;
    WriteFile(dir + "/bramwell.cfg", drop + "/door.sys\r\nBench BBS\r\nSysop\r\nName\r\n20\r\n");
    door_dirs.push_back(dir);
  }
  std::vector<double> quiet_ms, busy_ms;
  for (int i = 0; i < runs; ++i) {
    for (size_t d = 0; d < door_dirs.size(); ++d) {
      WriteFile((d == 0 ? quiet : busy) + "/door.sys", DoorSys());
      double ms = TimeStartUp(bramquiz, door_dirs[d]);
      if (ms < 0) return -1;
      (d == 0 ? quiet_ms : busy_ms).push_back(ms);
    }
  }
  const double ratio = Median(busy_ms) / Median(quiet_ms);
  printf("start-up to the opening pause beside %d entries: median %.2f ms against %.2f ms beside "
         "none, %.2fx (goal under 2x)\n",
         kEntries, Median(busy_ms), Median(quiet_ms), ratio);
  return ratio;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: game_bench BUILD_DIR [RUNS]\n");
    return 2;
  }
  const std::string build = argv[1];
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  signal(SIGPIPE, SIG_IGN);
  bool met = true;

  for (bool network : {true, false}) {
    std::vector<double> ms = TimePlayerChecks(build, network, runs);
    if (ms.empty()) return 1;
    printf("player check, new caller after 32,766 records%s: median %.2f ms, worst %.2f ms "
           "(goal under %.0f ms)\n",
           network ? ", network flag (record locks)" : ", no network flag", Median(ms), Worst(ms),
           kPlayerCheckGoalMillis);
    met = met && Median(ms) < kPlayerCheckGoalMillis;
  }

  TempDir dir(build, "game-bench");
  if (dir.path.empty() || !PrepareGameDir(dir.path, build + "/door")) {
    fprintf(stderr, "game_bench: cannot prepare a door directory\n");
    return 1;
  }
  const std::string bramquiz = std::filesystem::absolute(build + "/bin/bramquiz").string();
  std::vector<double> cpu;
  for (int i = 0; i < std::min(runs, 10); ++i) {
    double ms = TimeGame(bramquiz, dir.path);
    if (ms < 0) {
      fprintf(stderr, "game_bench: the scripted game did not run through\n");
      return 1;
    }
    cpu.push_back(ms);
  }
  printf("scripted 20-question game with the bonus, CPU of the door: median %.1f ms, worst %.1f "
         "ms (goal under %.0f ms)\n",
         Median(cpu), Worst(cpu), kGameGoalMillis);
  met = met && Median(cpu) < kGameGoalMillis;
  const double lookup = StartUpBesideManyFiles(build, bramquiz, runs);
  if (lookup < 0) {
    fprintf(stderr, "game_bench: the door did not start beside many files\n");
    return 1;
  }
  met = met && lookup < 2.0;
  printf("game goals %s\n", met ? "met" : "NOT met");
  return 0;
}
