// Question files on the disk: read record by record, written through the platform's Replace.
#include "questions/question_files.h"

#include <array>
#include <memory>

#include "platform/fault.h"

namespace bramques {

using bramwell::DecodeQuestionRecord;
using bramwell::kQuestionFileCount;
using bramwell::kQuestionRecordSize;
using bramwell::QuestionFileName;
using bramwell::QuestionRecord;
using bramwell::QuestionRecordBytes;

using lintel::Fault;
using lintel::Files;
using lintel::InputFile;
using lintel::NameKind;

namespace {

// Reads up to `n` bytes, fewer only at the end of the file.
size_t ReadUpTo(InputFile& in, char* buf, size_t n) {
  // One Read may return less than was asked for, and only 0 means the end. If 166 bytes come as
  // 100 and 66, the loop joins them, so that a short read is not taken for a cut-off record.
  size_t got = 0;
  while (got < n) {
    size_t r = in.Read(buf + got, n - got);
    if (r == 0) break;
    got += r;
  }
  return got;
}

}  // namespace

void WriteQuestionFiles(Files& disk, const QuestionFiles& files,
                        const std::array<bool, kQuestionFileCount>& present) {
  std::vector<std::string> written;
  try {
    // This must stay a loop of its own: checking and writing file by file would leave earlier
    // files new when a later one is refused.
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      if (present[n - 1]) disk.CheckReplace(QuestionFileName(n));
    }
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      if (!present[n - 1]) continue;
      std::string bytes;
      // The whole file is put together in memory, so Replace gets all its bytes in one call.
      for (const QuestionRecord& record : files[n - 1]) {
        QuestionRecordBytes encoded = EncodeQuestionRecord(record);
        bytes.append(encoded.begin(), encoded.end());
      }
      disk.Replace(QuestionFileName(n), bytes);
      // The name is added only after Replace has returned, so the file that failed is never
      // reported as new.
      written.push_back(QuestionFileName(n));
    }
  } catch (const Fault& fault) {
    // The fault's text starts with the verb, as in "replace quesnu2", and so continues "cannot ".
    std::string message = std::string("cannot ") + fault.what() + "; ";
    if (written.empty()) {
      message += "no question file was written";
    } else {
      message += written.size() == 1 ? written[0] + " is new"
                                     : written.front() + " to " + written.back() + " are new";
      message += ", the others are as they were";
    }
    throw QuestionFileError(message);
  }
}

std::vector<std::string> MissingQuestionFiles(Files& disk) {
  std::vector<std::string> missing;
  for (int n = 1; n <= kQuestionFileCount; ++n) {
    if (!disk.HasAttributes(QuestionFileName(n))) missing.push_back(QuestionFileName(n));
  }
  return missing;
}

QuestionFileRead ReadQuestionFile(Files& files, int number) {
  QuestionFileRead result;
  const std::string name = QuestionFileName(number);
  if (files.KindOf(name) == NameKind::kMissing) {
    result.problems.push_back(name + " is missing");
    return result;
  }
  // The name exists but is no regular file. This has to be settled before the open, which on a
  // pipe could wait without end.
  if (!files.HasAttributes(name)) {
    result.problems.push_back(name + " is not a file");
    return result;
  }
  try {
    std::unique_ptr<InputFile> in = files.OpenInput(name);
    // An empty file is present too: it has no records and gives no problem.
    result.present = true;
    std::array<char, kQuestionRecordSize> record;
    for (;;) {
      size_t got = ReadUpTo(*in, record.data(), record.size());
      if (got == 0) break;
      // The limit is tested after a read has found more bytes. A file of exactly kMostRecordsRead
      // records ends at the test above without a note, while even one byte more is reported here
      // and not as a broken record.
      if (result.records.size() == kMostRecordsRead) {
        result.problems.push_back(name + " holds more than " + std::to_string(kMostRecordsRead) +
                                  " records; the ones after them are left out");
        break;
      }
      if (got < record.size()) {
        result.problems.push_back(name + " ends in " + std::to_string(got) +
                                  " bytes that make no whole record; they are left out");
        break;
      }
      result.records.push_back(DecodeQuestionRecord(record));
    }
  } catch (const Fault& fault) {
    throw QuestionFileError(std::string("cannot ") + fault.what());
  }
  return result;
}

}  // namespace bramques
