/*
 * Checks the reading and writing of question sources against a generated good source of 34 files.
 * Reading is tested by small edits to that source, after which either the parsed records or the
 * whole list of messages must match. Writing is tested by looking for exact passages in the
 * formatted text, and by a round trip that puts a formatted section into the good source, parses
 * it and compares the encoded records. The tests share no state.
 */
#include "questions/question_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/source_text.h"
#include "questions/test_source.h"

namespace bramques {

using bramwell::EncodeQuestionRecord;
using bramwell::kQuestionFileCount;
using bramwell::QuestionRecord;

namespace {

// Changes the first match only, so `from` must be exact enough to name one place: the "?" in
// "Question 1.1?" keeps it apart from "Question 1.10?". A failed ASSERT leaves this helper but not
// the calling test, which goes on with the text unedited.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The number of the line on which `text` starts.
int LineOf(const std::string& source, const std::string& text) {
  size_t at = source.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  auto end = source.begin() + static_cast<long>(at);
  // Only the line ends before the match count, so `text` may begin in mid-line, after an indent or
  // a mark. With none before it the result is 1; "[quesnu1]" in the good source, below one comment
  // line, gives 2.
  return 1 + static_cast<int>(std::count(source.begin(), end, '\n'));
}

// Pass the source as edited, not the good one: an edit that adds or removes lines shifts the
// numbers of all lines after it.
std::string At(const std::string& source, const std::string& text) {
  return "q.txt:" + std::to_string(LineOf(source, text)) + ": ";
}

TEST(QuestionSourceTest, ReadsEveryFileAndMark) {
  ParsedSource parsed = ParseQuestionSource(GoodSource(), "q.txt");
  // Stops the test here on an error, because `files` holds the records only when there are no
  // errors.
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  for (int n = 1; n <= kQuestionFileCount; ++n) {
    ASSERT_EQ(parsed.files[n - 1].size(), 10u);
  }
  const QuestionRecord& record = parsed.files[6][2];  // quesnu7, question 3
  EXPECT_EQ(record.QuestionText, "Question 7.3?");
  EXPECT_EQ(record.AnswerA, "Answer 7.3A");
  EXPECT_EQ(record.AnswerC, "Answer 7.3C");
  // The good source marks letter (n + k) % 3, counted from A: for file 7, question 3, that is 10 %
  // 3 = 1, so B.
  EXPECT_EQ(record.CorrectLetter, 'B');
}

// A source saved by an editor that starts UTF-8 text with a byte-order mark, and ends its
// lines with CR LF, reads as the same source.
TEST(QuestionSourceTest, ByteOrderMarkAndCrLfLineEndsAreNoText) {
  std::string source = GoodSource();
  // The three bytes of the mark come before the "#" of the first line. Were they taken as text,
  // that line would no longer be a comment.
  std::string windows = "\xEF\xBB\xBF";
  for (char c : source) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ParsedSource parsed = ParseQuestionSource(windows, "q.txt");
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  EXPECT_EQ(parsed.files[6][2].QuestionText, "Question 7.3?");
  EXPECT_EQ(parsed.files[6][2].CorrectLetter, 'B');
}

TEST(QuestionSourceTest, TextsBecomeCodePage437AndKeepTheirInnerBlanks) {
  std::string source = GoodSource();
  // The 75 is counted in PC characters, after the escapes are read: 2 blanks, "Café" 4, a blank, 2
  // shades, a blank, the backslash, a blank and the control code make 13, and 62 more fill the
  // field exactly.
  std::string question = "  Caf\u00e9 \u2591\u2592 \\\\ \\x01" + std::string(62, 'x');  // 75
  Replace(source, "Q: Question 1.1?", "Q: " + question + "   \r");
  Replace(source, "A: Answer 1.1A", "A: \u00bd");
  Replace(source, "B: Answer 1.1B", "B: " + std::string(30, 'b'));
  // Neither the blank between mark and letter nor the one after the colon is required.
  Replace(source, "* C: Answer 1.1C", "*C:Answer");
  // Question 1.2 has A marked, as (1 + 2) % 3 = 0. This edit and the next go together: they move
  // the mark to B, so that there is still exactly one, and show that a tab may follow the "*".
  Replace(source, " * A: Answer 1.2A", "   A: Answer 1.2A");
  Replace(source, "   B: Answer 1.2B", "*\tB: Answer 1.2B");
  ParsedSource parsed = ParseQuestionSource(source, "q.txt");
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  const QuestionRecord& first = parsed.files[0][0];
  EXPECT_EQ(first.QuestionText, "  Caf\x82 \xB0\xB1 \\ \x01" + std::string(62, 'x'));
  EXPECT_EQ(first.AnswerA, "\xAB");
  EXPECT_EQ(first.AnswerB, std::string(30, 'b'));
  EXPECT_EQ(first.AnswerC, "Answer");
  EXPECT_EQ(first.CorrectLetter, 'C');
  EXPECT_EQ(parsed.files[0][1].CorrectLetter, 'B');
}

// Each case makes one edit to a good source and compares the whole list of messages, so a needless
// follow-up message fails as surely as a lacking one. A missing answer or mark is reported on the
// "Q:" line, a wrong number of questions on the "[quesnuN]" line. Reading goes on after a bad
// line: with "B)" not understood, the C line is then reported as standing where B belongs.
TEST(QuestionSourceTest, EachKindOfBadLineIsNamedWithItsLine) {
  struct Case {
    const char* what;
    std::string from, to;
    // Expected messages; "@" is replaced by "q.txt:LINE: " of the line that `at` starts.
    std::vector<std::pair<std::string, std::string>> errors;  // {at, message}
  };
  // 74 + 1 + 1 = 76 characters but 77 bytes, as the accented letter takes two in UTF-8. The
  // expected message says 76, so the limit is not applied to UTF-8 bytes.
  const std::string long_question = "Q: " + std::string(74, 'x') + "\u00e9?";
  // clang-format off
  const Case cases[] = {
      {"question too long", "Q: Question 2.1?", long_question,
       {{long_question, "the question is 76 characters long; at most 75 fit"}}},
      {"answer too long", "B: Answer 3.4B", "B: " + std::string(31, 'b'),
       {{"B: bbb", "answer B is 31 characters long; at most 30 fit"}}},
      {"character not in the code page", "A: Answer 4.1A", "A: 5 \u20ac",
       {{"A: 5 \u20ac", "the character \"\u20ac\" (U+20AC) is not in code page 437"}}},
      {"control character", "C: Answer 4.2C", "C: one\ttwo",
       {{"C: one\ttwo", "a control character (U+0009) is not text; write it as \\xHH"}}},
      {"not UTF-8", "A: Answer 4.3A", "A: caf\xe9",
       {{"A: caf\xe9", "the text is not valid UTF-8"}}},
      {"bad escape", "A: Answer 4.4A", "A: C:\\DOS",
       {{"A: C:\\DOS", "a backslash starts neither \"\\\\\" nor \"\\xHH\" (two hex digits)"}}},
      {"empty answer", "A: Answer 4.5A", "A:",
       {{"A:\n", "answer A is empty"}}},
      {"no right mark", " * A: Answer 5.1A", "   A: Answer 5.1A",
       {{"Q: Question 5.1?", "no right answer marked: put \"*\" before the right one's letter"}}},
      {"doubled right mark", "   A: Answer 5.2A", " * A: Answer 5.2A",
       {{"* B: Answer 5.2B", "a second right answer marked (the first is on line " +
                                 std::to_string(LineOf(GoodSource(), "A: Answer 5.2A")) + ")"}}},
      {"answer missing", "   C: Answer 6.1C\n", "",
       {{"Q: Question 6.1?", "the question has no answer C"}}},
      {"answers out of order", " * A: Answer 6.3A", " * C: Answer 6.3A",
       {{"C: Answer 6.3A", "answer C where answer A belongs"}}},
      {"nine questions", "Q: Question 7.10?\n   A: Answer 7.10A\n   B: Answer 7.10B\n"
                         " * C: Answer 7.10C\n", "",
       {{"[quesnu7]", "quesnu7 has 9 questions; a question file holds 10"}}},
      {"eleven questions", "Q: Question 8.1?", "Q: Extra?\n*A: a\nB: b\nC: c\nQ: Question 8.1?",
       {{"[quesnu8]", "quesnu8 has 11 questions; a question file holds 10"}}},
      {"file twice", "[quesnu10]", "[quesnu9]",
       {{"[quesnu9]\n\nQ: Question 10.1?",
         "[quesnu9] again (first on line " + std::to_string(LineOf(GoodSource(), "[quesnu9]")) +
             ")"}}},
      {"no such file", "[quesnu34]", "[quesnu35]",
       {{"[quesnu35]", "\"[quesnu35]\" names no question file: write [quesnu1] to [quesnu34]"}}},
      {"unknown line", "   B: Answer 11.1B", "   B) Answer 11.1B",
       {{"B) Answer", "not a question (\"Q:\"), an answer (\"A:\", \"B:\", \"C:\"), a "
                      "\"[quesnuN]\" line or a comment"},
        {"C: Answer 11.1C", "answer C where answer B belongs"}}},
      {"question before the first file", "[quesnu1]", "Q: Early?\n*A: a\nB: b\nC: c\n[quesnu1]",
       {{"Q: Early?", "a question before the first [quesnuN] line"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that the edits do not add up.
    std::string source = GoodSource();
    Replace(source, c.from, c.to);
    std::vector<std::string> expected;
    for (const auto& [at, message] : c.errors) {
      // The line is that of the first match in the edited source. Where a line's text occurs
      // twice, `at` must hold more: "[quesnu9]" together with the question 10.1 below it finds the
      // second heading, not the first.
      expected.push_back(at.empty() ? "q.txt: " + message : At(source, at) + message);
    }
    EXPECT_EQ(ParseQuestionSource(source, "q.txt").errors, expected);
  }
}

// `text` must not be longer than `width`: the subtraction is unsigned and would wrap round to a
// huge count.
std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

TEST(QuestionSourceTest, FormattedFilesReadBackToTheSameBytes) {
  // Records as a sysop's old files may hold them: PC graphics, leading and inner blanks,
  // control codes, a backslash, a blank field, a right letter the door cannot match.
  std::vector<QuestionRecord> records;
  for (int i = 0; i < 12; ++i) {
    // The number is joined on separately because a digit directly after "\x01" inside the literal
    // would be read as part of that escape.
    records.push_back({.QuestionText = Padded("  Q\x01" + std::to_string(i) + " \\ \xB0\xFF", 75),
                       .AnswerA = Padded("\x82t\x82", 30),
                       .AnswerB = Padded(" two  words", 30),
                       .AnswerC = Padded("C\x7F", 30),
                       .CorrectLetter = "ABC"[i % 3]});
  }
  std::vector<std::string> problems;
  std::string text = FormatQuestionFile(3, records, problems);
  // Neither control codes nor records after the tenth count as problems.
  EXPECT_EQ(problems, std::vector<std::string>());
  // Record 2, whose right letter is "ABC"[2], C. After "Q:" come the separating blank and the
  // text's own two; the padding at the end is gone. "\x012" is byte 1 and then the digit 2, since
  // an escape takes exactly two hex digits.
  EXPECT_NE(text.find("Q:   Q\\x012 \\\\ \u2591\\xFF\n   A: \u00e9t\u00e9\n   B:  two  words\n"
                      " * C: C\\x7F\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("# The door never asks the records after the tenth.\n\nQ:   Q\\x0110"),
            std::string::npos);

  // Ten of them build again, byte for byte, in a source that has all 34 files.
  records.resize(10);
  std::string source = GoodSource();
  // The closing bracket matters: without it "[quesnu3" would also fit files 30 to 34.
  size_t start = source.find("[quesnu3]");
  size_t end = source.find("[quesnu4]");
  // The cut runs up to the next heading and takes the old "[quesnu3]" line with it, as the
  // formatted text brings its own; two would be an error.
  source.replace(start, end - start, FormatQuestionFile(3, records, problems));
  ParsedSource parsed = ParseQuestionSource(source, "q.txt");
  ASSERT_EQ(parsed.errors, std::vector<std::string>());
  ASSERT_EQ(parsed.files[2].size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    // Compared in encoded form because the parsed texts have lost the blanks that pad the
    // originals, so the strings themselves differ.
    EXPECT_EQ(EncodeQuestionRecord(parsed.files[2][i]), EncodeQuestionRecord(records[i]));
  }
}

TEST(QuestionSourceTest, FormattingNotesRecordsTheDoorCannotUse) {
  auto record = [](const char* question, char letter) {
    return QuestionRecord{.QuestionText = question,
                          .AnswerA = "a",
                          .AnswerB = "b",
                          .AnswerC = "c",
                          .CorrectLetter = letter};
  };
  std::vector<QuestionRecord> records = {record("Fine?", 'A'), record("Lower?", 'b'),
                                         record("", 'C')};
  std::vector<std::string> problems;
  std::string text = FormatQuestionFile(12, records, problems);
  // Records are numbered from 1 in the notes, and a small "b" is reported, not taken for B.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "quesnu12 record 2: the right letter is \"b\", not A, B or C, so no "
                          "answer is marked",
                          "quesnu12 record 3 has an empty text"}));
  EXPECT_NE(text.find("Q: Lower?\n   A: a\n   B: b\n   C: c\n"), std::string::npos);
  // A record with a note is still written out. The empty question leaves a bare "Q:" with no blank
  // after it, and its answer C keeps the mark.
  EXPECT_NE(text.find("\nQ:\n   A: a\n   B: b\n * C: c\n"), std::string::npos);
}

}  // namespace
}  // namespace bramques
