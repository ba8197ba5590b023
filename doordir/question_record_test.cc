/*
 * Checks the question record codec in both directions against byte strings built by hand. One test
 * pins the offsets, one sends arbitrary bytes through a decode and an encode, and one covers texts
 * at, above and below their field's width.
 */
#include "doordir/question_record.h"

#include <gtest/gtest.h>

#include <string>

namespace bramwell {
namespace {

// `text` must not be longer than `width`: the unsigned subtraction would wrap round to a huge
// count.
std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Built from iterators, so zero bytes in the record do not cut the string short.
std::string Bytes(const QuestionRecordBytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(QuestionRecordTest, EncodesFieldsAtTheirOffsetsPaddedWithBlanks) {
  QuestionRecord record{.QuestionText = "Which planet is called the Red Planet?",
                        .AnswerA = "Venus",
                        .AnswerB = "Mars",
                        .AnswerC = "Jupiter",
                        .CorrectLetter = 'B'};
  std::string golden = Padded("Which planet is called the Red Planet?", 75) + Padded("Venus", 30) +
                       Padded("Mars", 30) + Padded("Jupiter", 30) + "B";
  ASSERT_EQ(golden.size(), 166u);
  QuestionRecordBytes bytes = EncodeQuestionRecord(record);
  EXPECT_EQ(Bytes(bytes), golden);
  // These look at the first byte of each answer and at the letter, so a shifted field shows up by
  // its position as well as in the whole comparison.
  EXPECT_EQ(bytes[75], 'V');
  EXPECT_EQ(bytes[105], 'M');
  EXPECT_EQ(bytes[135], 'J');
  EXPECT_EQ(bytes[165], 'B');

  QuestionRecord decoded = DecodeQuestionRecord(bytes);
  EXPECT_EQ(decoded.QuestionText, Padded("Which planet is called the Red Planet?", 75));
  EXPECT_EQ(decoded.AnswerA, Padded("Venus", 30));
  EXPECT_EQ(decoded.AnswerB, Padded("Mars", 30));
  EXPECT_EQ(decoded.AnswerC, Padded("Jupiter", 30));
  EXPECT_EQ(decoded.CorrectLetter, 'B');
  EXPECT_EQ(TrimPadding(decoded.AnswerC), "Jupiter");
  // Encoding the padded texts must not pad them again: they already fill their fields.
  EXPECT_EQ(Bytes(EncodeQuestionRecord(decoded)), golden);
}

TEST(QuestionRecordTest, KeepsEveryByteOfAStoredRecord) {
  // PC characters above 127, leading blanks, inner blanks and NULs come back as stored.
  std::string stored;
  // 37 is odd, so the 166 values are all different modulo 256 and a misplaced byte cannot go
  // unnoticed. They start 5, 42, 79, and the one at index 159, inside AnswerC, is zero.
  for (size_t i = 0; i < kQuestionRecordSize; ++i) stored += static_cast<char>((i * 37 + 5) & 0xFF);
  QuestionRecordBytes bytes;
  std::copy(stored.begin(), stored.end(), bytes.begin());
  QuestionRecord record = DecodeQuestionRecord(bytes);
  EXPECT_EQ(record.QuestionText, stored.substr(0, 75));
  EXPECT_EQ(record.AnswerA, stored.substr(75, 30));
  EXPECT_EQ(record.AnswerB, stored.substr(105, 30));
  EXPECT_EQ(record.AnswerC, stored.substr(135, 30));
  EXPECT_EQ(record.CorrectLetter, stored[165]);
  EXPECT_EQ(Bytes(EncodeQuestionRecord(record)), stored);
}

// The 80 Q's lose their last five and must not spill into AnswerA, which fills its 30 bytes
// without a blank.
TEST(QuestionRecordTest, FullWidthTextsFillTheirFieldsAndLongerOnesAreCut) {
  QuestionRecord record{.QuestionText = std::string(80, 'Q'),
                        .AnswerA = std::string(30, 'a'),
                        .AnswerB = " caf\x82",  // a leading blank and PC "é" stay
                        .AnswerC = "",
                        .CorrectLetter = 'C'};
  std::string bytes = Bytes(EncodeQuestionRecord(record));
  EXPECT_EQ(bytes, std::string(75, 'Q') + std::string(30, 'a') + Padded(" caf\x82", 30) +
                       std::string(30, ' ') + "C");
  EXPECT_EQ(TrimPadding(std::string(30, ' ')), "");
  EXPECT_EQ(TrimPadding(" caf\x82  "), " caf\x82");
}

}  // namespace
}  // namespace bramwell
