// Two costs of a game, printed with their goals (nothing is asserted):
//
//  - the player check of a caller who is not yet in a player file of 32,767 records: every
//    record read (under record locks with the network flag, and without), the caller appended;
//  - a scripted 20-question game of the built door through the driver line: the caller's keys
//    sent as fast as the line takes them, the bonus question answered, and the CPU time the door
//    process used from start to end; on a plain line ("/FD") and on a raw telnet socket of a
//    UTF-8 terminal ("/FD:3 /TELNET /UTF8"), side by side, with the door's writes on each (a
//    sequenced-packet socket pair carries every write as one packet);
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
constexpr double kFilteredGoalRatio = 1.2;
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
    records +=
        Padded("CALLER NUMBER " + std::to_string(i), 30) + "12-22-1995" + std::string(52, '\0');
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
  // clang-format off
  const char* lines[] = {
      "COM1:", "19200", "8", "1", "19200", "Y", "N", "N", "N", "BENCH CALLER", "SPRINGFIELD",
      "217-555-0101", "217-555-0102", "SECRET", "100", "42", "07/15/96", "3600", "60", "GR",
      "23", "N", "1", "1", "12/31/99", "17", "Z", "5", "9", "0", "9999", "01/01/70", "C:\\BBS",
      "C:\\GEN", "Sysop Name", "Bench", "00:00", "Y", "Y", "Y", "7", "0", "01/01/96", "10:15",
      "09:30", "999", "0", "100", "200", "A test caller", "3", "4"};
  // clang-format on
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

// The caller's line of a scripted game: how the door is told of it and how the caller's
// terminal program sends its keys.
struct GameLine {
  const char* name;
  std::vector<std::string> words;  // after the configuration path
  bool at_descriptor_3;            // the socket is descriptor 3, not standard input and output
  std::string enter;               // the caller's Enter
  std::string before_answer;       // what comes before each answer (telnet commands)
};

const GameLine kPlainLine = {"plain line (/FD)", {"/FD"}, false, "\r", ""};
// A raw telnet socket of a UTF-8 terminal: Enter as CR NUL, a window-size report before every
// answer, and a character split by an option request.
const GameLine kTelnetUtf8Line = {
    "telnet socket in UTF-8 (/FD:3 /TELNET /UTF8)",
    {"/FD:3", "/TELNET", "/UTF8"},
    true,
    std::string("\r\0", 2),
    std::string("\xFF\xFA\x1F\x00\x50\x00\x18\xFF\xF0\xC3\xFF\xF1\xA9", 13)};

// Reads from `fd` into `got` until `needle` appears or the line ends; false at the end. Each
// read that brings bytes counts in `reads` (on a packet socket, one write of the door).
bool ReadUntil(int fd, std::string& got, const std::string& needle, long& reads) {
  static char buf[1 << 16];
  while (got.find(needle) == std::string::npos) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    ++reads;
    got.append(buf, static_cast<size_t>(n));
  }
  return true;
}

bool SendAll(int fd, const std::string& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// The door started in `dir` on a line, for a caller on the other end of a socket pair.
struct StartedDoor {
  pid_t pid = -1;
  int fd = -1;     // the caller's end
  long reads = 0;  // the reads that brought the caller bytes
};

// Starts the door (after the daily reset) on `line` and brings it to its opening pause, the
// ANSI check answered at once; `got` receives what the caller saw. The socket pair is of
// `socket_type`. False when it did not get there.
bool StartToPause(const std::string& bramquiz, const std::string& dir, const GameLine& line,
                  int socket_type, StartedDoor& door, std::string& got) {
  unlink((dir + "/player.dat").c_str());
  int pair[2];
  if (socketpair(AF_UNIX, socket_type | SOCK_CLOEXEC, 0, pair) != 0) return false;
  std::vector<std::string> args = {bramquiz, "bramwell.cfg"};
  args.insert(args.end(), line.words.begin(), line.words.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int null = open("/dev/null", O_RDWR);
    int stdio = line.at_descriptor_3 ? null : pair[1];
    if (dup2(stdio, 0) < 0 || dup2(stdio, 1) < 0 || dup2(null, 2) < 0 ||
        (line.at_descriptor_3 && dup2(pair[1], 3) < 0) || chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pair[1]);
  door.pid = pid;
  door.fd = pair[0];
  return ReadUntil(door.fd, got, "\x1b[6n", door.reads) && SendAll(door.fd, "\x1b[1;1R") &&
         ReadUntil(door.fd, got, "> to Continue ", door.reads);
}

struct GameRun {
  double cpu_ms = -1;  // user + system of the door; -1 when the game did not run through
  long writes = 0;     // the door's writes on the line
  size_t bytes = 0;    // the bytes of them
};

// One scripted game on `line`, the caller's side on a sequenced-packet socket pair.
GameRun PlayGame(const std::string& bramquiz, const std::string& dir, const GameLine& line) {
  GameRun run;
  StartedDoor door;
  std::string got;
  bool ok = StartToPause(bramquiz, dir, line, SOCK_SEQPACKET, door, got);
  if (door.pid < 0) return run;
  const int fd = door.fd;
  if (ok) {
    // The opening and rules pauses, 20 right answers, the bonus message, the bonus answer, the
    // final statistics and no top-ten list, all at once.
    std::string keys = line.enter + line.enter;
    for (int i = 0; i < 20; ++i) keys += line.before_answer + "A" + line.enter;
    keys += line.enter + "A" + line.enter + line.enter + "n";
    ok = SendAll(fd, keys);
  }
  if (ok) ok = ReadUntil(fd, got, " reloads.", door.reads);
  if (ok) ok = got.find("30,000") != std::string::npos;
  if (!ok && getenv("GAME_BENCH_DEBUG")) fwrite(got.data(), 1, got.size(), stderr);
  static char drain[1 << 16];
  for (ssize_t n; (n = read(fd, drain, sizeof drain)) > 0;) {
    ++door.reads;
    got.append(drain, static_cast<size_t>(n));
  }
  close(fd);
  run.writes = door.reads;
  run.bytes = got.size();
  int status = 0;
  struct rusage usage = {};
  if (wait4(door.pid, &status, 0, &usage) != door.pid) return run;
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  run.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  return run;
}

// Milliseconds from the door's start to its opening pause, the hang-up after it and the door's
// end not counted; -1 when the door did not get there.
double TimeStartUp(const std::string& bramquiz, const std::string& dir) {
  StartedDoor door;
  std::string got;
  auto start = std::chrono::steady_clock::now();
  bool ok = StartToPause(bramquiz, dir, kPlainLine, SOCK_STREAM, door, got);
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
  printf(
      "start-up to the opening pause beside %d entries: median %.2f ms against %.2f ms beside "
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
    printf(
        "player check, new caller after 32,766 records%s: median %.2f ms, worst %.2f ms "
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
  // The two lines take turns, so that a busy moment of the machine weighs on both alike.
  const GameLine* lines[] = {&kPlainLine, &kTelnetUtf8Line};
  std::vector<double> cpu[2];
  GameRun last[2];
  for (int i = 0; i < std::min(runs, 10); ++i) {
    for (int l = 0; l < 2; ++l) {
      last[l] = PlayGame(bramquiz, dir.path, *lines[l]);
      if (last[l].cpu_ms < 0) {
        fprintf(stderr, "game_bench: the scripted game on the %s did not run through\n",
                lines[l]->name);
        return 1;
      }
      cpu[l].push_back(last[l].cpu_ms);
    }
  }
  for (int l = 0; l < 2; ++l) {
    printf(
        "scripted 20-question game with the bonus on a %s, CPU of the door: median %.1f ms, "
        "worst %.1f ms (goal under %.0f ms); %ld writes, %zu bytes\n",
        lines[l]->name, Median(cpu[l]), Worst(cpu[l]), kGameGoalMillis, last[l].writes,
        last[l].bytes);
    met = met && Median(cpu[l]) < kGameGoalMillis;
  }
  const double ratio = Median(cpu[1]) / std::max(Median(cpu[0]), 0.001);
  printf(
      "telnet and UTF-8 against the plain line: %.2fx the CPU (goal within %.1fx), %s writes "
      "(goal: as many, one per gathered screen)\n",
      ratio, kFilteredGoalRatio, last[1].writes == last[0].writes ? "as many" : "NOT as many");
  met = met && ratio <= kFilteredGoalRatio && last[1].writes == last[0].writes;
  const double lookup = StartUpBesideManyFiles(build, bramquiz, runs);
  if (lookup < 0) {
    fprintf(stderr, "game_bench: the door did not start beside many files\n");
    return 1;
  }
  met = met && lookup < 2.0;
  printf("game goals %s\n", met ? "met" : "NOT met");
  return 0;
}
