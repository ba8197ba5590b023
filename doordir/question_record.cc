// The question files' names and the record codec: fields laid end to end at fixed offsets,
// blank-padded.
#include "doordir/question_record.h"

#include <algorithm>

#include "platform/text.h"

namespace bramwell {
namespace {

// Each offset is the previous one plus that field's width, giving 0, 75, 105, 135 and 165, so a
// changed width moves the fields after it.
constexpr size_t kQuestionOffset = 0;
constexpr size_t kAnswerAOffset = kQuestionOffset + kQuestionTextWidth;
constexpr size_t kAnswerBOffset = kAnswerAOffset + kAnswerWidth;
constexpr size_t kAnswerCOffset = kAnswerBOffset + kAnswerWidth;
constexpr size_t kLetterOffset = kAnswerCOffset + kAnswerWidth;
// The letter is the last byte: 165 + 1 = 166. A field added without changing the record size stops
// the build here.
static_assert(kLetterOffset + 1 == kQuestionRecordSize);

// Writes exactly `width` bytes: "Mars" in a 30-byte answer gives 4 letters and 26 blanks, and a
// full or cut text leaves no blanks to fill.
void PutField(QuestionRecordBytes& bytes, size_t offset, size_t width, const std::string& text) {
  size_t n = std::min(width, text.size());
  std::copy_n(text.begin(), n, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset + n), width - n, ' ');
}

// The explicit width keeps zero bytes, which would otherwise end the string early.
std::string GetField(std::span<const char, kQuestionRecordSize> bytes, size_t offset,
                     size_t width) {
  return std::string(bytes.data() + offset, width);
}

}  // namespace

std::string QuestionFileName(int number) {
  return std::string(kQuestionFilePrefix) + std::to_string(number);
}

QuestionRecordBytes EncodeQuestionRecord(const QuestionRecord& record) {
  // Starts uninitialised; the four fields and the letter together set all 166 bytes.
  QuestionRecordBytes bytes;
  PutField(bytes, kQuestionOffset, kQuestionTextWidth, record.QuestionText);
  PutField(bytes, kAnswerAOffset, kAnswerWidth, record.AnswerA);
  PutField(bytes, kAnswerBOffset, kAnswerWidth, record.AnswerB);
  PutField(bytes, kAnswerCOffset, kAnswerWidth, record.AnswerC);
  bytes[kLetterOffset] = record.CorrectLetter;
  return bytes;
}

// Texts keep their padding, so encoding the result gives the same bytes back; use TrimPadding for
// display.
QuestionRecord DecodeQuestionRecord(std::span<const char, kQuestionRecordSize> bytes) {
  QuestionRecord record;
  record.QuestionText = GetField(bytes, kQuestionOffset, kQuestionTextWidth);
  record.AnswerA = GetField(bytes, kAnswerAOffset, kAnswerWidth);
  record.AnswerB = GetField(bytes, kAnswerBOffset, kAnswerWidth);
  record.AnswerC = GetField(bytes, kAnswerCOffset, kAnswerWidth);
  record.CorrectLetter = bytes[kLetterOffset];
  return record;
}

std::string TrimPadding(const std::string& field) { return std::string(lintel::TrimEnd(field)); }

}  // namespace bramwell
