#include "questions/question_files.h"

#include <cerrno>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/files.h"
#include "platform/testing/faulty_files.h"
#include "platform/testing/temp_dir.h"
#include "questions/question_source.h"
#include "questions/test_source.h"

namespace bramques {

using bramwell::kQuestionFileCount;
using bramwell::kQuestionRecordSize;
using bramwell::QuestionFileName;

using lintel::FaultyFiles;
using lintel::PosixFiles;
using lintel::TempDir;

namespace {

// A disk that fails while the files are written: the files before the fault are new, the
// others as they were, each whole, and the message says which are which.
TEST(QuestionFilesTest, AFaultWhileWritingLeavesEachFileWholeAndSaysWhichAreNew) {
  const ParsedSource parsed = ParseQuestionSource(GoodSource(), "good.txt");
  ASSERT_TRUE(parsed.errors.empty());
  // clang-format off
  struct Case {
    int failing;  // the replace that fails, from 1
    const char* message;
  } cases[] = {
      {1, "cannot replace quesnu1 (injected): No space left on device; no question file was "
          "written"},
      {2, "cannot replace quesnu2 (injected): No space left on device; quesnu1 is new, the "
          "others are as they were"},
      {4, "cannot replace quesnu4 (injected): No space left on device; quesnu1 to quesnu3 are "
          "new, the others are as they were"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    TempDir dir;
    for (int n = 1; n <= kQuestionFileCount; ++n) dir.Write(QuestionFileName(n), "old");
    PosixFiles disk(dir.path());
    FaultyFiles files(disk);
    files.FailNth(FaultyFiles::Op::kReplace, c.failing, ENOSPC);
    try {
      WriteQuestionFiles(files, parsed.files, parsed.present);
      ADD_FAILURE() << "no fault";
    } catch (const QuestionFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      SCOPED_TRACE(n);
      const std::string bytes = dir.Read(QuestionFileName(n));
      EXPECT_EQ(bytes.size(), n < c.failing ? 10 * kQuestionRecordSize : 3);
    }
  }
}

}  // namespace
}  // namespace bramques
