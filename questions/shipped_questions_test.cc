// The questions we ship: a good source, and a fair, varied set for the callers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "questions/question_source.h"

namespace lintel {
namespace {

ParsedSource Shipped() {
  std::ifstream in(QUESTIONS_SOURCE, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseQuestionSource(text, "questions.txt");
}

// Lower-case letters and digits only, so that "Mars" and "mars." count as the same.
std::string Normal(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c >= 0x80) out += static_cast<char>(std::tolower(c));
  }
  return out;
}

bool HasWord(const std::string& text, const std::string& word) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
    size_t end = at + word.size();
    bool ends = end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
    if (starts && ends) return true;
  }
  return false;
}

TEST(ShippedQuestionsTest, AreAWholeGoodSource) {
  ParsedSource parsed = Shipped();
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  for (const auto& file : parsed.files) EXPECT_EQ(file.size(), 10u);
}

TEST(ShippedQuestionsTest, SpreadTheRightLetterEvenlyAndWithoutRuns) {
  ParsedSource parsed = Shipped();
  std::map<char, int> count;
  std::string letters;
  for (const auto& file : parsed.files) {
    for (const QuestionRecord& record : file) letters += record.CorrectLetter;
  }
  for (char c : letters) ++count[c];
  for (char c : {'A', 'B', 'C'}) {
    EXPECT_GE(count[c], 108) << c;
    EXPECT_LE(count[c], 118) << c;
  }
  for (const char* run : {"AAAA", "BBBB", "CCCC"}) EXPECT_EQ(letters.find(run), std::string::npos);
}

TEST(ShippedQuestionsTest, AskEachQuestionOnceWithThreeDistinctPlainAnswers) {
  ParsedSource parsed = Shipped();
  std::set<std::string> questions;
  for (size_t f = 0; f < parsed.files.size(); ++f) {
    for (const QuestionRecord& record : parsed.files[f]) {
      SCOPED_TRACE("quesnu" + std::to_string(f + 1) + ": " + record.QuestionText);
      EXPECT_TRUE(questions.insert(Normal(record.QuestionText)).second) << "asked twice";
      std::set<std::string> answers = {Normal(record.AnswerA), Normal(record.AnswerB),
                                       Normal(record.AnswerC)};
      EXPECT_EQ(answers.size(), 3u);
      for (const std::string* text :
           {&record.QuestionText, &record.AnswerA, &record.AnswerB, &record.AnswerC}) {
        // Texts that a caller sees as they are: no control codes, no invisible character.
        for (unsigned char c : *text) EXPECT_TRUE(c >= 0x20 && c != 0x7F && c != 0xFF) << *text;
        for (const char* word : {"all of the above", "none of the above", "current", "currently",
                                 "latest", "newest", "nowadays", "reigning", "to date"}) {
          EXPECT_FALSE(HasWord(*text, word)) << word;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lintel
