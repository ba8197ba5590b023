// The question files of a door directory: "quesnu1" to "quesnu34", each a file of fixed
// question records of 166 bytes, no header, record n at byte (n - 1) x 166. The door asks
// records 1 to 10 of each file, 340 questions in all. Texts are code page 437, stored at their
// full width and padded on the right with blanks; the record holds no numbers.
//
//   offset  width  field
//        0     75  QuestionText
//       75     30  AnswerA
//      105     30  AnswerB
//      135     30  AnswerC
//      165      1  CorrectLetter   "A", "B" or "C"
//
// The codec is pure: it touches no file and knows nothing of the door, so the question program
// writes records through it as the door reads them.
#ifndef DOORDIR_QUESTION_RECORD_H_
#define DOORDIR_QUESTION_RECORD_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace bramwell {

inline constexpr int kQuestionFileCount = 34;
// The records of each file that the door asks.
inline constexpr int kQuestionsPerFile = 10;
// What every question file's name starts with; the file number follows.
inline constexpr std::string_view kQuestionFilePrefix = "quesnu";

// The name of question file `number` (1 to 34): "quesnu" and the number without blanks.
std::string QuestionFileName(int number);

inline constexpr size_t kQuestionTextWidth = 75;
inline constexpr size_t kAnswerWidth = 30;
inline constexpr size_t kQuestionRecordSize = kQuestionTextWidth + 3 * kAnswerWidth + 1;
static_assert(kQuestionRecordSize == 166);

struct QuestionRecord {
  std::string QuestionText;  // decoded: all 75 bytes as stored, padding included
  std::string AnswerA;       // decoded: all 30 bytes as stored
  std::string AnswerB;
  std::string AnswerC;
  char CorrectLetter = ' ';  // as stored; a valid record holds 'A', 'B' or 'C'

  bool operator==(const QuestionRecord&) const = default;
};

using QuestionRecordBytes = std::array<char, kQuestionRecordSize>;

// The record's bytes. A text shorter than its field is padded with blanks; a longer one is cut
// at the field's width (the question program refuses such texts before it encodes them).
QuestionRecordBytes EncodeQuestionRecord(const QuestionRecord& record);

// The record held by 166 bytes, every field at its full width exactly as stored.
QuestionRecord DecodeQuestionRecord(std::span<const char, kQuestionRecordSize> bytes);

// The text of a field without the blanks that pad it on the right.
std::string TrimPadding(const std::string& field);

}  // namespace bramwell

#endif  // DOORDIR_QUESTION_RECORD_H_
