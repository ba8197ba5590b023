// A made-up question source for the tests of the question program.
#ifndef QUESTIONS_TEST_SOURCE_H_
#define QUESTIONS_TEST_SOURCE_H_

#include <string>

#include "questions/question_source.h"

namespace bramques {

// A good source of 34 files of ten questions; question k of file n reads "Question n.k?" and
// its right answer is letter (n + k) % 3.
inline std::string GoodSource() {
  std::string source = "# test questions\n";
  for (int n = 1; n <= bramwell::kQuestionFileCount; ++n) {
    source += "[quesnu" + std::to_string(n) + "]\n";
    for (int k = 1; k <= bramwell::kQuestionsPerFile; ++k) {
      std::string id = std::to_string(n) + "." + std::to_string(k);
      char right = static_cast<char>('A' + (n + k) % 3);
      source += "\nQ: Question " + id + "?\n";
      for (char letter : {'A', 'B', 'C'}) {
        source += std::string(letter == right ? " * " : "   ") + letter + ": Answer " + id +
                  letter + "\n";
      }
    }
  }
  return source;
}

}  // namespace bramques

#endif  // QUESTIONS_TEST_SOURCE_H_
