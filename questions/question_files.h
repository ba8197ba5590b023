// The question files of a door directory, on the disk through the platform's files, as the door
// itself finds, reads and writes its files: a name in any letter case is found (an archive from
// a DOS disk may have left QUESNU6), only regular files are read, within the door's bounds, and
// each file is replaced in one step, following a symbolic link only to a file of the link's
// owner.
#ifndef QUESTIONS_QUESTION_FILES_H_
#define QUESTIONS_QUESTION_FILES_H_

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"
#include "questions/question_source.h"

namespace bramques {

// A file that cannot be read or written; the message names it and the system's reason.
class QuestionFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most records read of one question file: as many as the door asks of all 34 files. A file
// that holds more (a 4 GiB file of zeros) is read no further, so that neither the memory nor the
// dump grows with it.
inline constexpr size_t kMostRecordsRead =
    size_t{bramwell::kQuestionFileCount} * bramwell::kQuestionsPerFile;

// Writes the question files that `present` marks into the directory `disk` stands in (it
// exists); the others stay as they are. Every file to write is checked first, as Replace checks
// it (a directory in its place, a link the door would not follow, a file that may not be
// written), so that such a file stops the build before any file is written; then each is
// replaced whole. A fault after the checks (a full
// disk) leaves the files before it new and the others as they were, each whole. Throws
// QuestionFileError.
void WriteQuestionFiles(lintel::Files& disk, const QuestionFiles& files,
                        const std::array<bool, bramwell::kQuestionFileCount>& present);

// The names of the question files that the directory `disk` stands in lacks (no regular file
// in any letter case).
std::vector<std::string> MissingQuestionFiles(lintel::Files& disk);

struct QuestionFileRead {
  bool present = false;
  std::vector<bramwell::QuestionRecord> records;
  // Notes on what could not be read as records: a missing file, bytes after the last record,
  // records beyond kMostRecordsRead.
  std::vector<std::string> problems;
};

// Reads question file `number` of the directory `files` stands in. Throws QuestionFileError
// when a present file cannot be read.
QuestionFileRead ReadQuestionFile(lintel::Files& files, int number);

}  // namespace bramques

#endif  // QUESTIONS_QUESTION_FILES_H_
