// A caller's visit played by the door of an unpacked package: ROOT/usr/bin/bramquiz in a door
// directory filled from the package's template ROOT/usr/share/bramwell/door, as a sysop sets
// one up. Run by package_test.sh with ROOT as the only argument.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

std::string package_root;

// The letter of the right answer to the question of the template's files that `shown` holds
// (a question file is ten 166-byte records: the question in 75 bytes, three answers in 30
// each, and the letter); 0 when none is found.
char RightAnswerShown(const std::filesystem::path& tmpl, const std::string& shown) {
  for (int f = 1; f <= 34; ++f) {
    std::optional<std::string> records =
        ReadWholeFile((tmpl / ("quesnu" + std::to_string(f))).string());
    for (size_t at = 0; records && at + 166 <= records->size(); at += 166) {
      std::string question = records->substr(at, 75);
      question.erase(question.find_last_not_of(' ') + 1);
      if (!question.empty() && shown.find(question) != std::string::npos) {
        return (*records)[at + 165];
      }
    }
  }
  return 0;
}

// The end of what the door sent, for failure messages.
std::string Tail(const DoorProcess& door) {
  const std::string& all = door.received();
  return Printable(all.substr(all.size() > 600 ? all.size() - 600 : 0));
}

TEST(PackagedDoorTest, OneQuestionGameFromTheTemplateWritesDoorSysBack) {
  ASSERT_FALSE(package_root.empty()) << "usage: package_visit ROOT";
  DoorDir dir;
  namespace fs = std::filesystem;
  const fs::path tmpl = fs::path(package_root) / "usr/share/bramwell/door";
  ASSERT_TRUE(fs::is_directory(tmpl)) << tmpl;
  for (const auto& entry : fs::directory_iterator(tmpl)) {
    fs::copy_file(entry.path(), dir.PathOf(entry.path().filename().string()),
                  fs::copy_options::overwrite_existing);
  }
  // One question a day, answered right: a score of 1,000 for the top ten.
  dir.WriteFile("bramwell.cfg",
                JoinLines({dir.PathOf("door.sys"), "Packaged BBS", "Sysop", "Name", "1"}, "\r\n"),
                0644);
  dir.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\r\n"), 0644);
  const std::string stderr_path = dir.path() + ".stderr";

  DoorProcess door =
      DoorProcess::StartProgram((fs::path(package_root) / "usr/bin/bramquiz").string(), dir.path(),
                                {"bramwell.cfg", "/FD"}, stderr_path, std::chrono::seconds(20));
  ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
  // The opening screen is the template's.
  std::optional<std::string> open = dir.Read("open.ans");
  ASSERT_TRUE(open.has_value());
  EXPECT_TRUE(door.ReadUntil(open->substr(0, open->find('\x1a')))) << Tail(door);
  ASSERT_TRUE(door.ReadUntil("> to Continue ")) << Tail(door);
  // Past the opening and rules screens to the question, drawn from the template's files.
  door.Send("\r\r");
  ASSERT_TRUE(door.ReadUntil("Enter Choice")) << Tail(door);
  char right = RightAnswerShown(tmpl, door.received());
  ASSERT_NE(right, 0) << "the question shown is none of the template's: " << Tail(door);
  door.Send(std::string(1, right) + "\r");
  ASSERT_TRUE(door.ReadUntil(" Right!")) << Tail(door);
  ASSERT_TRUE(door.ReadUntil("Final Stats:")) << Tail(door);
  door.Send("\r");
  ASSERT_TRUE(door.ReadUntil("Top Ten List?")) << Tail(door);
  door.Send("n");
  EXPECT_TRUE(door.ReadUntilInOrder({"Please wait while ", "Packaged BBS", " reloads."}))
      << Tail(door);

  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end: " << Tail(door);
  EXPECT_TRUE(end->exited && end->status == 0) << "ended with " << end->status;
  EXPECT_EQ(door.received().find("MISSING"), std::string::npos) << Tail(door);
  std::optional<std::string> back = dir.Read("door.sys");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(SplitLines(*back).size(), 52u) << Printable(*back);
  std::optional<std::string> top = dir.Read("BRAMWEL.BUL");
  ASSERT_TRUE(top.has_value()) << "no top ten written";
  EXPECT_NE(top->find(" 1000 ,John Caller"), std::string::npos) << Printable(*top);
  std::optional<std::string> err = ReadWholeFile(stderr_path);
  EXPECT_TRUE(!err || err->empty()) << "standard error: " << *err;
  std::filesystem::remove(stderr_path);
}

}  // namespace
}  // namespace lintel::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc == 2) lintel::e2e::package_root = argv[1];
  return RUN_ALL_TESTS();
}
