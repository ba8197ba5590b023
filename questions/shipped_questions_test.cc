// The questions we ship: a good source, and a fair, varied set for the callers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "questions/question_source.h"

namespace bramques {

using bramwell::QuestionRecord;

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

// The first `count` words of a text in lower case, one blank between them.
std::string Opening(const std::string& text, int count) {
  std::string out;
  int words = 0;
  bool in_word = false;
  for (unsigned char c : text) {
    bool part = std::isalnum(c) || c == '\'' || c >= 0x80;
    if (part && !in_word) {
      if (words == count) break;
      if (words > 0) out += ' ';
      ++words;
    }
    if (part) out += static_cast<char>(std::tolower(c));
    in_word = part;
  }
  return out;
}

const std::string& RightAnswer(const QuestionRecord& record) {
  return record.CorrectLetter == 'A'   ? record.AnswerA
         : record.CorrectLetter == 'B' ? record.AnswerB
                                       : record.AnswerC;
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
                                 "latest", "newest", "nowadays", "now", "today", "these days",
                                 "still", "so far", "reigning", "to date", "world record"}) {
          EXPECT_FALSE(HasWord(*text, word)) << word;
        }
      }
    }
  }
}

// A kind of question asked again and again (capitals, chemical symbols, team sizes) shows as
// questions that open with the same words, and an answer that is right again and again is soon
// guessed: at most two of each. Answers with a digit in them are left out of the second count,
// since "6" or "1,000" answers questions that have nothing to do with one another.
TEST(ShippedQuestionsTest, HoldAtMostTwoOfAKind) {
  ParsedSource parsed = Shipped();
  std::map<std::string, std::vector<std::string>> openings;
  std::map<std::string, std::vector<std::string>> rights;
  for (size_t f = 0; f < parsed.files.size(); ++f) {
    for (size_t r = 0; r < parsed.files[f].size(); ++r) {
      const QuestionRecord& record = parsed.files[f][r];
      std::string where = "quesnu" + std::to_string(f + 1) + " " + std::to_string(r + 1);
      openings[Opening(record.QuestionText, 5)].push_back(where);
      const std::string& right = RightAnswer(record);
      if (std::none_of(right.begin(), right.end(),
                       [](unsigned char c) { return std::isdigit(c); })) {
        rights[Normal(right)].push_back(where);
      }
    }
  }
  auto list = [](const std::vector<std::string>& where) {
    std::string out;
    for (const std::string& w : where) out += (out.empty() ? "" : ", ") + w;
    return out;
  };
  for (const auto& [opening, where] : openings) {
    EXPECT_LE(where.size(), 2u) << "\"" << opening << "...\" opens " << list(where);
  }
  for (const auto& [answer, where] : rights) {
    EXPECT_LE(where.size(), 2u) << "\"" << answer << "\" is the right answer of " << list(where);
  }
}

}  // namespace
}  // namespace bramques
