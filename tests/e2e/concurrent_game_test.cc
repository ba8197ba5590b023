// Several nodes playing at once in one door directory, each its own bramquiz through the driver
// line, with the network flag set and without: new and known callers mixed. Afterwards every caller
// has one player record with today's date, the known callers' records kept their reserved bytes,
// and every score is in the top ten.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/text.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

using std::chrono::seconds;

constexpr int kNodes = 8;

std::string CallerName(int node) {
  return (node % 2 ? "NEW CALLER " : "KNOWN CALLER ") + std::to_string(node);
}

std::string PlayerRecord(const std::string& name, const std::string& date, char reserved) {
  std::string key = name;
  key.resize(30, ' ');
  return key + date + std::string(52, reserved);
}

class ConcurrentGameTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConcurrentGameTest, NodesPlayingAtOnceLoseNoRecord) {
  DoorDir dir;
  dir.PrepareGame();
  // Two questions a day: each caller answers both right, 2,000 points.
  dir.WriteFile("bramwell.cfg", JoinLines({"door.sys", "Test BBS", "Sysop", "Name", "2"}, "\r\n"),
                0644);
  std::string known;
  for (int node = 1; node <= kNodes; ++node) {
    if (node % 2 == 0) known += PlayerRecord(CallerName(node), "11-30-1999", 'K');
  }
  dir.WriteFile("player.dat", known, 0644);

  std::vector<DoorProcess> doors;
  doors.reserve(kNodes);
  for (int node = 1; node <= kNodes; ++node) {
    std::string n = std::to_string(node);
    std::vector<std::string> lines = RemoteCallerDoorSys();
    lines[3] = n;                 // node
    lines[9] = CallerName(node);  // user name
    lines[39] = GetParam();       // record locking: the network flag
    ASSERT_EQ(mkdir(dir.PathOf("node" + n).c_str(), 0755), 0);
    dir.WriteFile("node" + n + "/door.sys", JoinLines(lines, "\r\n"), 0644);
    dir.WriteFile(
        "node" + n + ".cfg",
        JoinLines({dir.PathOf("node" + n + "/door.sys"), "Test BBS", "Sysop", "Name", "2"}, "\r\n"),
        0644);
    doors.push_back(DoorProcess::StartDriver(dir.path(), {"node" + n + ".cfg", "/FD"},
                                             dir.PathOf("node" + n + ".err"), seconds(60)));
  }
  for (DoorProcess& door : doors) {
    ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
    ASSERT_TRUE(door.ReadUntil("> to Continue ")) << Printable(door.received());
  }
  // All at once: the opening and rules pauses, two right answers, the closing pause and no
  // top-ten list.
  for (DoorProcess& door : doors) door.Send("\r\rA\rA\r\rn");
  for (DoorProcess& door : doors) {
    std::optional<DoorExit> end = door.WaitExit();
    ASSERT_TRUE(end.has_value()) << "a door did not end: " << Printable(door.received());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->status, 0) << dir.Read("LINTEL.ERR").value_or("");
  }

  std::time_t now = std::time(nullptr);
  char today[16];
  std::strftime(today, sizeof today, "%m-%d-%Y", std::localtime(&now));
  std::string players = dir.Read("player.dat").value_or("");
  ASSERT_EQ(players.size(), 92u * kNodes) << "records lost or added";
  for (int node = 1; node <= kNodes; ++node) {
    SCOPED_TRACE(CallerName(node));
    char reserved = node % 2 ? '\0' : 'K';
    std::string record = PlayerRecord(CallerName(node), today, reserved);
    size_t at = players.find(record);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(at % 92, 0u);
    EXPECT_EQ(players.find(record, at + 1), std::string::npos) << "a caller has two records";
  }

  // The nodes started their games within a second or two, yet each drew questions of its own.
  std::set<std::string> asked;
  for (int node = 1; node <= kNodes; ++node) {
    asked.insert(dir.Read("qask" + std::to_string(node) + ".dat").value_or(""));
  }
  EXPECT_EQ(asked.size(), static_cast<size_t>(kNodes)) << "nodes were asked the same questions";

  std::string line_end;
  std::vector<std::string> top = SplitLines(dir.Read("BRAMWEL.BUL").value_or(""), 0, &line_end);
  EXPECT_EQ(line_end, "\r\n");
  ASSERT_EQ(top.size(), 11u);
  for (int node = 1; node <= kNodes; ++node) {
    std::string name = CallerName(node);
    // As the list stores names: each word capitalised.
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i - 1] != ' ' && name[i] >= 'A' && name[i] <= 'Z') name[i] = char(name[i] + 32);
    }
    int found = 0;
    for (const std::string& line : top) found += line == " 2000 ," + name;
    EXPECT_EQ(found, 1) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(NetworkFlag, ConcurrentGameTest, ::testing::Values("Y", "N"));

}  // namespace
}  // namespace lintel::e2e
