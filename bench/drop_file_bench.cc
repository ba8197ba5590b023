// The cost of each drop-file format as a visit pays it: the reader takes the file (and, for the
// PCBoard kinds, PCBOARD.DAT and the caller's record of a user file of 1,000 callers) at start,
// and the writer gives it back at the end, in a fresh directory.
//
//   drop_file_bench [DIRECTORY [RUNS]]
//
// The files are made in memory (/dev/shm, where there is one), which the goal is judged on: the
// door's own cost. The same run under DIRECTORY (default: TMPDIR or /tmp), on the disk the door
// would use, adds the flush with which each replacement of a text drop file makes sure that it
// survives a crash, which is the disk's time, not the door's. Nothing is asserted: the figures
// are printed with the goal.
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dropfile/door_sys.h"
#include "dropfile/pcboard.h"
#include "dropfile/text_drop_files.h"
#include "dropfile/write_back.h"
#include "platform/files.h"

namespace {

constexpr double kGoalMillis = 1.0;
const lintel::LocalTime kNow = {1995, 12, 23, 10, 4, 9};

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Numbered(const char* stem, int count) {
  Lines lines;
  for (int n = 1; n <= count; ++n) lines.push_back(stem + std::to_string(n));
  return Join(lines);
}

std::string Word(int value) {
  return std::string{static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

std::string PcboardSys() {
  std::string b(128, ' ');
  b.replace(0, 23, "-1 0-1 0 -1YC38400 9600");
  b.replace(23, 2, Word(500));
  b.replace(84, 13, "JOHN Q PUBLIC");
  b.replace(109, 2, Word(45));
  b[125] = '1';
  return b;
}

struct Format {
  const char* name;
  const char* drop_file;
  std::vector<std::pair<std::string, std::string>> files;
  // Reads the drop file at rec.DropFilePath as the dispatch does.
  std::function<void(lintel::Files&, lintel::CallerRecord&)> read;
};

std::vector<Format> Formats() {
  // clang-format off
  const std::string door_sys =
      Join({"COM1:", "19200", "8", "1", "19200", "Y", "N", "N", "N", "JOHN Q PUBLIC", "TOWN",
            "1", "2", "PW", "100", "42", "07/15/96", "3600", "60", "GR", "23", "N", "1", "1",
            "12/31/99", "17", "Z", "5", "9", "0", "9999", "01/01/70", "C:\\BBS", "C:\\GEN",
            "Sysop", "JQP", "00:00", "Y", "Y", "N", "7", "0", "01/01/96", "10:15", "09:30",
            "999", "0", "100", "200", "A test caller", "3", "4"});
  // clang-format on
  std::string user_file;
  for (int n = 1; n <= 1000; ++n) user_file += std::string(400, ' ');
  std::string users_sys(285, '\0');
  users_sys.replace(0, 2, Word(1500));
  std::string pcboard_dat;
  for (int n = 1; n <= 119; ++n) pcboard_dat += (n == 29 ? "USERS" : "0") + std::string("\r\n");
  // clang-format off
  return {
      {"DOOR.SYS", "DOOR.SYS", {{"DOOR.SYS", door_sys}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadDoorSys(f, kNow, r); }},
      {"CALLINFO.BBS", "CALLINFO.BBS",
       {{"CALLINFO.BBS", "JOHN\r\n3\r\n" + Numbered("", 26) + "COM1\r\n" + Numbered("", 7)}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadCallInfo(f, r); }},
      {"DORINFOx.DEF", "DORINFO1.DEF",
       {{"DORINFO1.DEF", "BBS\r\nJOE\r\nSYSOP\r\nCOM1\r\n2400 BAUD\r\n" + Numbered("", 8)}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadDorInfo(f, kNow, r); }},
      {"SFDOORS.DAT", "SFDOORS.DAT", {{"SFDOORS.DAT", Numbered("", 33)}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadSfDoors(f, kNow, r); }},
      {"USERINFO.DAT", "USERINFO.DAT",
       {{"DOOR.SYS", door_sys}, {"USERINFO.DAT", Numbered("", 19)}},
       [](lintel::Files& f, lintel::CallerRecord& r) {
         const std::string own = r.DropFilePath;
         r.DropFilePath = "DOOR.SYS";
         lintel::ReadDoorSys(f, kNow, r);
         r.DropFilePath = own;
         lintel::ReadUserInfo(f, r);
       }},
      {"TRIBBS.SYS", "TRIBBS.SYS", {{"TRIBBS.SYS", Numbered("", 18)}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadTriBbs(f, kNow, r); }},
      {"PCBOARD.SYS", "PCBOARD.SYS",
       {{"PCBOARD.SYS", PcboardSys()}, {"PCBOARD.DAT", pcboard_dat}, {"USERS", user_file}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadPcboardSys(f, "", r); }},
      {"USERS.SYS", "USERS.SYS",
       {{"PCBOARD.SYS", PcboardSys()},
        {"USERS.SYS", users_sys},
        {"PCBOARD.DAT", pcboard_dat},
        {"USERS", user_file}},
       [](lintel::Files& f, lintel::CallerRecord& r) { lintel::ReadUsersSys(f, "", r); }},
  };
  // clang-format on
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[i];
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Milliseconds of each of `runs` reads and write-backs of `format` in a fresh directory under
// `base`; empty when the directory cannot be made or a run fails.
std::vector<double> TimeFormat(const std::string& base, const Format& format, int runs) {
  std::string templ = base + "/drop-file-bench-XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) {
    fprintf(stderr, "drop_file_bench: cannot make a directory under %s\n", base.c_str());
    return {};
  }
  const std::string dir = templ;
  for (const auto& [name, content] : format.files) {
    std::ofstream(dir + "/" + name, std::ios::binary) << content;
  }
  lintel::PosixFiles files{dir};
  std::vector<double> millis;
  try {
    for (int i = 0; i < runs; ++i) {
      auto start = std::chrono::steady_clock::now();
      lintel::CallerRecord rec;
      rec.DropFilePath = format.drop_file;
      format.read(files, rec);
      rec.TimeLeft = static_cast<int16_t>(rec.MinutesAllowed - i % 2);
      lintel::WriteDropFile(files, kNow, rec);
      auto end = std::chrono::steady_clock::now();
      millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "drop_file_bench: %s: %s\n", format.name, e.what());
    millis.clear();
  }
  nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  return millis;
}

// One row in the layout of the door's other benchmark rows: metric, figure, reference, goal,
// verdict.
void Row(const std::string& metric, const std::vector<double>& millis, bool judged) {
  double median = Percentile(millis, 0.5);
  char figure[32], goal[64];
  snprintf(figure, sizeof figure, "%.3f ms", median);
  snprintf(goal, sizeof goal, "%s(p95 %.3f ms)", judged ? "median under 1 ms " : "",
           Percentile(millis, 0.95));
  printf("%-30s %14s %14s   %-32s %s\n", metric.c_str(), figure, "-", goal,
         judged ? (median < kGoalMillis ? "ok" : "MISSED") : "");
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string base = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
  int runs = argc > 2 ? atoi(argv[2]) : 200;
  if (runs < 1) runs = 1;
  struct stat shm;
  const bool has_shm = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode);

  for (const Format& format : Formats()) {
    const std::string metric = std::string(format.name) + " read + write";
    if (has_shm) {
      std::vector<double> in_memory = TimeFormat("/dev/shm", format, runs);
      if (in_memory.empty()) return 1;
      Row(metric, in_memory, true);
    }
    std::vector<double> on_disk = TimeFormat(base, format, runs);
    if (on_disk.empty()) return 1;
    Row(has_shm ? "  the same on disk" : metric, on_disk, !has_shm);
  }
  return 0;
}
