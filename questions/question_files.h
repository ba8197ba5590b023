// The question files of a door directory, read and written whole.
#ifndef QUESTIONS_QUESTION_FILES_H_
#define QUESTIONS_QUESTION_FILES_H_

#include <stdexcept>
#include <string>
#include <vector>

#include "questions/question_source.h"

namespace lintel {

// A file that cannot be read or written; the message names it and the system's reason.
class QuestionFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes quesnu1 to quesnu34 into `dir`, creating the directory when missing. Every file is
// first written beside its place and only renamed into it once all 34 are written, so a fault
// (a full disk) leaves the files that were there unchanged. Throws QuestionFileError.
void WriteQuestionFiles(const std::string& dir, const QuestionFiles& files);

struct QuestionDirectory {
  QuestionFiles files;
  std::vector<bool> present = std::vector<bool>(kQuestionFileCount, false);
  // Notes on what could not be read as records: a missing file, bytes after the last record.
  std::vector<std::string> problems;
};

// Reads every question file of `dir`: "quesnuN" as written, or in any case as a DOS archive
// may have left it. Throws QuestionFileError when a present file cannot be read.
QuestionDirectory ReadQuestionFiles(const std::string& dir);

}  // namespace lintel

#endif  // QUESTIONS_QUESTION_FILES_H_
