// The programs of an unpacked package as a sysop and a caller meet them: ROOT/usr/bin/bramcfg
// sets up an empty door directory from the package's template ROOT/usr/share/bramwell/door,
// and ROOT/usr/bin/bramquiz plays a caller's visit there. Run by package_test.sh with ROOT as
// the only argument.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/text.h"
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
      std::string question(TrimEnd(std::string_view(*records).substr(at, 75)));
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

TEST(PackagedDoorTest, SetUpByBramcfgThenAGameWritesDoorSysBack) {
  ASSERT_FALSE(package_root.empty()) << "usage: package_visit ROOT";
  namespace fs = std::filesystem;
  const fs::path root(package_root);
  const fs::path tmpl = root / "usr/share/bramwell/door";
  ASSERT_TRUE(fs::is_directory(tmpl)) << tmpl;
  DoorDir dir;
  fs::remove(dir.PathOf("open.ans"));  // an empty door directory

  // The sysop sets it up: "bramcfg DIR", from elsewhere, fills it from the package's template
  // and writes the form's entries, one question a day.
  DoorProcess cfg =
      DoorProcess::StartProgramOnTerminal((root / "usr/bin/bramcfg").string(), package_root,
                                          {dir.path()}, std::chrono::seconds(10));
  ASSERT_TRUE(cfg.ReadUntilInOrder({"CONFIGURATION", "Drop", "File:"})) << Tail(cfg);
  cfg.Send(dir.PathOf("door.sys") + "\rPackaged BBS\rSysop\rName\r1\r");
  std::optional<DoorExit> set_up = cfg.WaitExit();
  ASSERT_TRUE(set_up.has_value()) << "bramcfg did not end: " << Tail(cfg);
  EXPECT_TRUE(set_up->exited && set_up->status == 0) << "ended with " << set_up->status;
  EXPECT_EQ(dir.Read("bramwell.cfg"),
            JoinLines({dir.PathOf("door.sys"), "Packaged BBS", "Sysop", "Name", "1"}, "\r\n"));
  size_t copied = 0;
  for (const auto& entry : fs::directory_iterator(tmpl)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(dir.Read(name), ReadWholeFile(entry.path().string())) << name << " not copied";
    ++copied;
  }
  EXPECT_GT(copied, 0u) << "an empty template";

  // A caller's visit in it, the right answer given: a score of 1,000 for the top ten.
  dir.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\r\n"), 0644);
  const std::string stderr_path = dir.path() + ".stderr";

  DoorProcess door =
      DoorProcess::StartProgram((root / "usr/bin/bramquiz").string(), dir.path(),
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
