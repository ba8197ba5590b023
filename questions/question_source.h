// The question source: the 340 questions as readable UTF-8 text, and its translation to and
// from the records of the 34 question files.
//
//   # A comment: a line whose first non-blank character is "#". Blank lines are free.
//   [quesnu1]
//
//   Q: Which planet is called the Red Planet?
//      A: Venus
//    * B: Mars
//      C: Jupiter
//
// "[quesnuN]" opens the questions of file N (1 to 34); each file has exactly ten, each file
// appears at most once, in any order (a source of some files replaces only those). A question is a
// "Q:" line and then its answers "A:", "B:" and "C:" in that order, one of them marked right with a
// "*" before its letter. The text starts after the colon and one blank; blanks at the end of a line
// are padding and are dropped. Texts are turned into code page 437: at most 75 characters for a
// question, 30 for an answer. "\\" stands for a backslash and "\xHH" for the PC character HH, which
// is how a question file that holds control characters is written back without losing a byte.
#ifndef QUESTIONS_QUESTION_SOURCE_H_
#define QUESTIONS_QUESTION_SOURCE_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "doordir/question_record.h"

namespace bramques {

// The records of quesnu1 to quesnu34, index 0 for quesnu1.
using QuestionFiles =
    std::array<std::vector<bramwell::QuestionRecord>, bramwell::kQuestionFileCount>;

struct ParsedSource {
  QuestionFiles files;
  // True for each file the source has a "[quesnuN]" section of: a source may hold some of the
  // files only, to replace just those.
  std::array<bool, bramwell::kQuestionFileCount> present{};
  // "NAME:LINE: problem" for every bad line, in the order of the source (and one for a source
  // that holds no section at all); empty when the source is good, and only then do `files`
  // hold the present files' records.
  std::vector<std::string> errors;
};

// Reads a whole source; `name` is how the messages name it.
ParsedSource ParseQuestionSource(std::string_view text, std::string_view name);

// The source form of one question file's records: its "[quesnuN]" line and every record, the
// ones after the tenth included. `problems` receives a note for each record that the door
// cannot use as stored (a right letter other than "A", "B" or "C").
std::string FormatQuestionFile(int number, const std::vector<bramwell::QuestionRecord>& records,
                               std::vector<std::string>& problems);

}  // namespace bramques

#endif  // QUESTIONS_QUESTION_SOURCE_H_
