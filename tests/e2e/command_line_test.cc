// The command lines of the four programs as a sysop types them: what each answers, with which
// status, on which output, and what it changes in the door directory.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

using std::chrono::seconds;

struct Case {
  const char* program;
  std::vector<std::string> args;  // "{DIR}" stands for the door directory, "{FILE}" for a file
  int status;
  const char* out_starts;  // what standard output starts with ("" : nothing at all)
  const char* err_starts;  // the same for standard error
  bool player_file_kept;
};

// Every program answers --help and --version on standard output; the reset takes a directory
// and nothing else; the door answers only when the word is its sole argument.
const Case kCases[] = {
    {BRAMKEEP_PATH, {"--help"}, 0, "usage: bramkeep [DIR]\n", "", true},
    {BRAMKEEP_PATH, {"--version"}, 0, "bramkeep (Bramwell Trivia) ", "", true},
    {BRAMKEEP_PATH, {"{DIR}"}, 0, "", "", false},
    {BRAMKEEP_PATH, {}, 0, "", "", false},
    {BRAMKEEP_PATH, {"-h"}, 2, "", "bramkeep: unknown option -h\nusage: bramkeep [DIR]\n", true},
    {BRAMKEEP_PATH, {"{DIR}", "{DIR}"}, 2, "", "bramkeep: too many arguments\nusage:", true},
    {BRAMKEEP_PATH, {"{FILE}"}, 2, "", "bramkeep: {FILE}: not a directory\nusage:", true},
    {BRAMKEEP_PATH, {"{DIR}/none"}, 2, "", "bramkeep: {DIR}/none: not a directory\nusage:", true},
    {BRAMCFG_PATH, {"--help"}, 0, "usage: bramcfg [DIR]\n", "", true},
    {BRAMCFG_PATH, {"--version"}, 0, "bramcfg (Bramwell Trivia) ", "", true},
    {BRAMCFG_PATH, {"--bogus"}, 2, "", "bramcfg: unknown option --bogus\nusage: bramcfg", true},
    {BRAMCFG_PATH, {"{FILE}"}, 2, "", "bramcfg: {FILE}: not a directory\nusage:", true},
    {BRAMCFG_PATH, {"a", "b"}, 2, "", "bramcfg: too many arguments\nusage:", true},
    {BRAMCFG_PATH, {"{DIR}"}, 1, "", "bramcfg: run it on a terminal\n", true},
    {BRAMQUES_PATH, {"--help"}, 0, "usage: bramques build SOURCE DIR", "", true},
    {BRAMQUES_PATH, {"--version"}, 0, "bramques (Bramwell Trivia) ", "", true},
    {BRAMQUES_PATH, {"--help", "x"}, 2, "", "usage: bramques build SOURCE DIR", true},
    {BRAMQUIZ_PATH, {"--help"}, 0, "usage: bramquiz CONFIG", "", true},
    {BRAMQUIZ_PATH, {"--version"}, 0, "bramquiz (Bramwell Trivia) ", "", true},
};

std::string Fill(std::string text, const std::string& dir, const std::string& file) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"{DIR}", dir}, {"{FILE}", file}}) {
    for (size_t at; (at = text.find(key)) != std::string::npos;)
      text.replace(at, key.size(), value);
  }
  return text;
}

TEST(CommandLineTest, EachProgramAnswersAndRefusesAsALinuxProgramDoes) {
  for (const Case& c : kCases) {
    DoorDir dir;
    std::string file = dir.PathOf("open.ans");
    std::vector<std::string> args;
    std::string shown = c.program;
    for (const std::string& arg : c.args) {
      args.push_back(Fill(arg, dir.path(), file));
      shown += " " + arg;
    }
    SCOPED_TRACE(shown);
    dir.WriteFile("player.dat", std::string(92, 'x'), 0644);
    std::string err_path = dir.path() + ".stderr";
    // Run from another directory, so that only a DIR argument can reach the door directory;
    // the cases without one run in it.
    std::string cwd = c.args.empty() ? dir.path() : "/";
    DoorProcess run = DoorProcess::StartProgram(c.program, cwd, args, err_path, seconds(10));
    std::optional<DoorExit> end = run.WaitExit();
    std::string err = ReadWholeFile(err_path).value_or("");
    unlink(err_path.c_str());
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->status, c.status);
    std::string out_starts = Fill(c.out_starts, dir.path(), file);
    std::string err_starts = Fill(c.err_starts, dir.path(), file);
    EXPECT_EQ(run.received().substr(0, out_starts.size()), out_starts) << run.received();
    if (out_starts.empty()) {
      EXPECT_EQ(run.received(), "");
    }
    EXPECT_EQ(err.substr(0, err_starts.size()), err_starts) << err;
    if (err_starts.empty()) {
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(dir.Read("player.dat").has_value(), c.player_file_kept);
  }
}

}  // namespace
}  // namespace lintel::e2e
