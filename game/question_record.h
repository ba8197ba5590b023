// One question of a question file: a fixed record of 166 bytes, no header, record n at byte
// (n - 1) x 166. Texts are code page 437, stored at their full width and padded on the right
// with blanks; the record holds no numbers.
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
#ifndef GAME_QUESTION_RECORD_H_
#define GAME_QUESTION_RECORD_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace lintel {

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

}  // namespace lintel

#endif  // GAME_QUESTION_RECORD_H_
