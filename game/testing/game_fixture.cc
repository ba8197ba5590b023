/*
 * Sets up a door directory and plays one visit in it. The constructor writes the screens,
 * configuration and drop file; a test then adds question files, may rewrite the others, and
 * scripts the keys, all before Play, which runs the door and keeps the bytes sent for the checks
 * that follow.
 */
#include "game/testing/game_fixture.h"

#include <memory>

#include "doordir/question_record.h"

namespace bramwell {

namespace {

// The caller's keys start after the ANSI detection and the opening screen.
constexpr int64_t kAnsiAnswerAt = 100;
constexpr int64_t kKeysAt = 5000;

std::string DoorSysLines(const std::string& name, int node, bool network) {
  // clang-format off
  const std::vector<std::string> lines = {
      "COM1:", "19200", "8", std::to_string(node), "19200", "Y", "N", "N", "N", name,
      "SPRINGFIELD, IL", "217-555-0101", "217-555-0102", "SECRET", "0100", "42", "07/15/96",
      "3600", "60", "GR", "23", "N", "1,2,3", "1", "12/31/99", "17", "Z", "5", "9", "0", "9999",
      "01/01/70", "C:\\BBS\\MAIN", "C:\\BBS\\GEN", "Sysop Name", "JohnnyC", "00:00", "Y", "Y",
      network ? "Y" : "N", "7", "0", "01/01/96", "10:00", "12:00", "32767", "0", "0", "0",
      "Comment", "0", "100"};
  // clang-format on
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

GameTest::GameTest() {
  dir.Write("open.ans", "OPEN SCREEN\r\n");
  dir.Write("regins.ans", "RULES SCREEN\r\n");
  dir.Write("main.ans", "GAME SCREEN\r\n");
  WriteConfig("10");
  WriteDoorSys();
}

void GameTest::WriteQuestionFiles(const std::function<char(int, int)>& letter,
                                  std::initializer_list<int> missing, int records) {
  for (int f = 1; f <= kQuestionFileCount; ++f) {
    bool skip = false;
    // A missing file is merely not written; one left by an earlier call stays in the directory.
    for (int m : missing) skip = skip || m == f;
    if (skip) continue;
    std::string content;
    for (int r = 1; r <= records; ++r) {
      QuestionRecord q;
      q.QuestionText = "Question " + std::to_string(f) + "," + std::to_string(r);
      q.AnswerA = "Answer A";
      q.AnswerB = "Answer B";
      q.AnswerC = "Answer C";
      q.CorrectLetter = letter(f, r);
      QuestionRecordBytes bytes = EncodeQuestionRecord(q);
      // Records follow each other directly, with no line end between them.
      content.append(bytes.data(), bytes.size());
    }
    dir.Write("quesnu" + std::to_string(f), content);
  }
}

void GameTest::WriteConfig(const std::string& questions) {
  dir.Write("bramwell.cfg", "DOOR.SYS\r\nTest BBS\r\nSysop\r\nName\r\n" + questions + "\r\n");
}

void GameTest::WriteDoorSys(const std::string& name, int node, bool network) {
  dir.Write("DOOR.SYS", DoorSysLines(name, node, network));
}

void GameTest::Script(const std::string& keys) {
  // A cursor position report, row 1 and column 1, as an ANSI terminal sends it.
  line.FeedAt(kAnsiAnswerAt, "\x1b[1;1R");
  line.FeedAt(kKeysAt, keys);
}

int GameTest::Play() {
  std::string cfg = "bramwell.cfg";
  char* argv[] = {nullptr, cfg.data()};
  int status = RunDoor(door, 2, argv, options);
  all_sent_ = line.sent;
  return status;
}

std::string GameTest::At(int row, int col, int fg, const std::string& text) {
  // Indexed by DOS colour, 0 to 15, whose order differs from ANSI's: 1 is blue, ANSI 34, and 4 is
  // red, ANSI 31. From 8 on the bold attribute is added, so 14 gives "1;33".
  static const char* const kFg[] = {"0;30", "0;34", "0;32", "0;36", "0;31", "0;35", "0;33", "0;37",
                                    "1;30", "1;34", "1;32", "1;36", "1;31", "1;35", "1;33", "1;37"};
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f\x1b[" + kFg[fg] + ";40m" +
         text + "\x1b[0m";
}

Uniform PicksInOrder(std::vector<Pick> picks) {
  auto numbers = std::make_shared<std::vector<double>>();
  for (const Pick& p : picks) {
    // The half aims at the middle of a slot, away from rounding at its edges: with 34 files, file
    // 3 gives 2.5/34, about 0.0735, which scaled by 34 is 2.5, inside the third slot.
    numbers->push_back((p.file - 0.5) / kQuestionFileCount);
    numbers->push_back((p.record - 0.5) / kQuestionsPerFile);
  }
  // Shared, so that copies of the returned function go on from one common position instead of each
  // starting over. Once the picks are used up, the draws come from the seeded generator.
  auto next = std::make_shared<size_t>(0);
  auto rest = SeededUniform(1);
  return [numbers, next, rest] { return *next < numbers->size() ? (*numbers)[(*next)++] : rest(); };
}

}  // namespace bramwell
