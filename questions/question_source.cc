// The question source read line by line into records, and records written back as source.
#include "questions/question_source.h"

#include <optional>

#include "platform/text.h"
#include "questions/source_text.h"

namespace bramques {

using bramwell::kAnswerWidth;
using bramwell::kQuestionFileCount;
using bramwell::kQuestionFilePrefix;
using bramwell::kQuestionsPerFile;
using bramwell::kQuestionTextWidth;
using bramwell::QuestionFileName;
using bramwell::QuestionRecord;
using bramwell::TrimPadding;

using lintel::TrimEnd;
using lintel::TrimStart;

namespace {

constexpr std::string_view kBlanks = " \t";
// A line of a source written on DOS or Windows ends in CR LF: the CR goes with the blanks.
constexpr std::string_view kBlanksAndCr = " \t\r";

// The file number of a "[quesnuN]" line, or nullopt when the line is not one.
std::optional<int> SectionNumber(std::string_view line) {
  // One character cannot be both brackets, so a line that passes has at least two and the length
  // below cannot wrap around.
  if (!line.starts_with('[') || !line.ends_with(']')) return std::nullopt;
  std::string_view name = line.substr(1, line.size() - 2);
  if (!name.starts_with(kQuestionFilePrefix)) return std::nullopt;
  std::string_view digits = name.substr(kQuestionFilePrefix.size());
  // Two digits at most keep the sum small, and refusing a leading zero leaves one spelling for
  // each file: "quesnu1" is taken, "quesnu01" is not.
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > kQuestionFileCount) return std::nullopt;
  return number;
}

// Takes the source a line at a time and keeps at most one section and one question open. An error
// is noted and reading goes on, so one run reports the errors of the whole source. Call Line for
// each line in order, then Finish once.
class SourceReader {
 public:
  explicit SourceReader(std::string_view name) : name_(name) {}

  void Line(std::string_view raw) {
    // Blank and comment lines are counted as well, so the numbers in the messages match the file.
    ++line_;
    std::string_view line = TrimEnd(TrimStart(raw, kBlanks), kBlanksAndCr);
    if (line.empty() || line[0] == '#') return;
    if (line[0] == '[') return Section(line);
    bool marked = false;
    std::string_view rest = line;
    // Blanks may stand before and after the star, so "*A:" and the " * A:" of a dump read the
    // same.
    if (rest[0] == '*') {
      marked = true;
      rest = TrimStart(rest.substr(1), kBlanks);
    }
    if (rest.size() < 2 || rest[1] != ':' || (rest[0] != 'Q' && (rest[0] < 'A' || rest[0] > 'C'))) {
      return Error(line_,
                   "not a question (\"Q:\"), an answer (\"A:\", \"B:\", \"C:\"), a "
                   "\"[quesnuN]\" line or a comment");
    }
    char key = rest[0];
    std::string_view text = rest.substr(2);
    // Only one blank is dropped; more of them belong to the text. "Q:  x" gives a text of a blank
    // and an x.
    if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
    if (key == 'Q') return Question(marked, text);
    Answer(key, marked, text);
  }

  ParsedSource Finish() {
    CloseQuestion();
    CloseSection();
    bool any = false;
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      // A section with errors is marked present too, so the errors have to be looked at before the
      // files are used.
      result_.present[n - 1] = section_line_[n - 1] != 0;
      any = any || result_.present[n - 1];
    }
    if (!any) {
      result_.errors.push_back(std::string(name_) +
                               ": no [quesnuN] line: the source holds no question file");
    }
    return std::move(result_);
  }

 private:
  void Error(int line, const std::string& problem) {
    result_.errors.push_back(std::string(name_) + ":" + std::to_string(line) + ": " + problem);
  }

  void Section(std::string_view line) {
    // The question goes first: if it is unfinished it adds to bad_questions_, which CloseSection
    // reads and then resets.
    CloseQuestion();
    CloseSection();
    std::optional<int> number = SectionNumber(line);
    lost_section_ = !number;
    if (!number) {
      return Error(line_, "\"" + std::string(line) +
                              "\" names no question file: write [quesnu1] to [quesnu34]");
    }
    int& first = section_line_[*number - 1];
    // For a repeated heading section_ stays 0, so its questions are passed over and not added to
    // the file's first ones.
    if (first != 0) {
      lost_section_ = true;
      return Error(line_, "[" + QuestionFileName(*number) + "] again (first on line " +
                              std::to_string(first) + ")");
    }
    first = line_;
    section_ = *number;
  }

  void CloseSection() {
    if (section_ == 0) return;
    // Refused questions count too, so nine good ones and one bad one make ten, and a single
    // mistake does not bring a second message about the number.
    size_t count = result_.files[section_ - 1].size() + bad_questions_;
    if (count != kQuestionsPerFile) {
      Error(section_line_[section_ - 1],
            QuestionFileName(section_) + " has " + std::to_string(count) +
                (count == 1 ? " question" : " questions") + "; a question file holds 10");
    }
    section_ = 0;
    bad_questions_ = 0;
  }

  void Question(bool marked, std::string_view text) {
    CloseQuestion();
    if (marked) Error(line_, "a question line cannot be marked right: mark one of its answers");
    if (section_ == 0) {
      // CloseQuestion has just cleared this flag. It is set again so that the answers of a
      // question outside any section are not reported one by one.
      skipping_ = true;
      if (lost_section_) return;  // its questions belong to no file; the line is reported
      return Error(line_, "a question before the first [quesnuN] line");
    }
    open_ = true;
    question_line_ = line_;
    next_answer_ = 'A';
    mark_line_ = 0;
    // A marked question is already lost, but it stays open so that its answers are still checked.
    bad_ = marked;
    current_ = QuestionRecord{};
    Text(text, "the question", kQuestionTextWidth, current_.QuestionText);
  }

  void Answer(char key, bool marked, std::string_view text) {
    if (!open_) {
      if (!skipping_) {
        Error(line_, std::string("answer ") + key + " without a \"Q:\" line before it");
      }
      return;
    }
    // After "A:" a "C:" line gives "answer C where answer B belongs". The question is dropped and
    // counted once, and its remaining answers are skipped in silence.
    if (key != next_answer_) {
      Error(line_, std::string("answer ") + key + " where answer " + next_answer_ + " belongs");
      open_ = false;
      skipping_ = true;
      ++bad_questions_;
      return;
    }
    std::string what = std::string("answer ") + key;
    std::string& field = key == 'A'   ? current_.AnswerA
                         : key == 'B' ? current_.AnswerB
                                      : current_.AnswerC;
    Text(text, what, kAnswerWidth, field);
    if (marked) {
      if (mark_line_ != 0) {
        Error(line_, "a second right answer marked (the first is on line " +
                         std::to_string(mark_line_) + ")");
        bad_ = true;
      } else {
        mark_line_ = line_;
        current_.CorrectLetter = key;
      }
    }
    if (key == 'C') {
      // Only at the last answer is it certain that no mark will come. The error names the
      // question's line, since no one answer is at fault.
      if (mark_line_ == 0) {
        Error(question_line_, "no right answer marked: put \"*\" before the right one's letter");
        bad_ = true;
      }
      open_ = false;
      if (bad_) {
        ++bad_questions_;
      } else {
        // Just a question with three answers, one mark and no error gets this far, so the records
        // in `files` are complete.
        result_.files[section_ - 1].push_back(current_);
      }
      return;
    }
    ++next_answer_;
  }

  // A question left without all three answers.
  void CloseQuestion() {
    // Each new question, each heading and the end of the source pass through here, which ends the
    // silence after a refused question.
    skipping_ = false;
    if (!open_) return;
    // next_answer_ is the first answer not yet seen: a question with only "A:" is told to have no
    // answer B.
    Error(question_line_, std::string("the question has no answer ") + next_answer_);
    open_ = false;
    ++bad_questions_;
  }

  void Text(std::string_view text, const std::string& what, size_t width, std::string& field) {
    std::string problem;
    if (!SourceTextToCp437(text, field, problem)) {
      Error(line_, problem);
      bad_ = true;
    } else if (field.empty()) {
      Error(line_, what + " is empty");
      // A bad text does not end the question: the flag is remembered until answer C, so further
      // errors in the same question are found as well.
      bad_ = true;
    } else if (field.size() > width) {
      Error(line_, what + " is " + std::to_string(field.size()) + " characters long; at most " +
                       std::to_string(width) + " fit");
      bad_ = true;
    }
  }

  // A view only: the caller's name must live as long as the reader.
  std::string_view name_;
  ParsedSource result_;
  int line_ = 0;
  // The line of each file's heading, by file number less one. Lines count from 1, so 0 means not
  // seen yet.
  std::array<int, kQuestionFileCount> section_line_{};
  int section_ = 0;            // file whose questions follow; 0 before the first or a bad one
  size_t bad_questions_ = 0;   // questions of this file that were refused, for the count
  bool open_ = false;          // a "Q:" line waits for its answers
  bool skipping_ = false;      // answers of a refused question are not reported again
  bool lost_section_ = false;  // the latest "[" line named no file or a file again
  bool bad_ = false;
  int question_line_ = 0;
  int mark_line_ = 0;
  char next_answer_ = 'A';
  QuestionRecord current_;
};

void AppendLine(std::string& out, std::string_view key, const std::string& field) {
  out += key;
  std::string text = Cp437ToSourceText(TrimPadding(field));
  // An empty text leaves the bare key, with no blank at the end of the line.
  if (!text.empty()) {
    out += ' ';
    out += text;
  }
  out += '\n';
}

}  // namespace

ParsedSource ParseQuestionSource(std::string_view text, std::string_view name) {
  SourceReader reader(name);
  // The byte-order mark that some editors put before UTF-8 text (Notepad on Windows, for one)
  // is no character of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline. A newline at the very end starts no further line, since
    // `start` then equals the size.
    if (end == std::string_view::npos) end = text.size();
    reader.Line(text.substr(start, end - start));
    start = end + 1;
  }
  return reader.Finish();
}

std::string FormatQuestionFile(int number, const std::vector<QuestionRecord>& records,
                               std::vector<std::string>& problems) {
  std::string name = QuestionFileName(number);
  std::string out = "[" + name + "]\n";
  for (size_t i = 0; i < records.size(); ++i) {
    const QuestionRecord& record = records[i];
    // Index 10 is the eleventh record, so the remark is written once and only when there are such
    // records.
    if (i == kQuestionsPerFile) out += "\n# The door never asks the records after the tenth.\n";
    char letter = record.CorrectLetter;
    if (letter != 'A' && letter != 'B' && letter != 'C') {
      problems.push_back(name + " record " + std::to_string(i + 1) + ": the right letter is \"" +
                         Cp437ToSourceText(std::string(1, letter)) +
                         "\", not A, B or C, so no answer is marked");
    }
    // One note for a record is enough, however many of its texts are empty.
    for (const std::string* field :
         {&record.QuestionText, &record.AnswerA, &record.AnswerB, &record.AnswerC}) {
      if (TrimPadding(*field).empty()) {
        problems.push_back(name + " record " + std::to_string(i + 1) + " has an empty text");
        break;
      }
    }
    out += '\n';
    AppendLine(out, "Q:", record.QuestionText);
    // The marked and unmarked keys are equally wide, so the answers line up, and Line reads both
    // forms back.
    AppendLine(out, letter == 'A' ? " * A:" : "   A:", record.AnswerA);
    AppendLine(out, letter == 'B' ? " * B:" : "   B:", record.AnswerB);
    AppendLine(out, letter == 'C' ? " * C:" : "   C:", record.AnswerC);
  }
  return out;
}

}  // namespace bramques
