// Question files on the disk: read record by record, written through the platform's Replace.
#include "questions/question_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>

#include "platform/fault.h"
#include "platform/posix_file.h"

namespace lintel {
namespace {

// The check that Replace makes before it writes: the file, when there is one, is a regular file
// that may be written, through no link but one of its owner. Throws the fault Replace would.
void CheckWritable(Files& files, const std::string& name) {
  const std::string located = files.Locate(name);
  std::string target;
  int err = 0;
  int fd = OpenForWriting(located, O_WRONLY, target, err);
  if (fd >= 0) {
    close(fd);
  } else if (err != ENOENT) {
    ThrowFileError(err, "replace", target.empty() ? located : target);
  }
}

// Reads up to `n` bytes, fewer only at the end of the file.
size_t ReadUpTo(InputFile& in, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    size_t r = in.Read(buf + got, n - got);
    if (r == 0) break;
    got += r;
  }
  return got;
}

}  // namespace

void WriteQuestionFiles(const std::string& dir, const QuestionFiles& files,
                        const std::array<bool, kQuestionFileCount>& present) {
  PosixFiles disk(dir);
  std::vector<std::string> written;
  try {
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      if (present[n - 1]) CheckWritable(disk, QuestionFileName(n));
    }
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      if (!present[n - 1]) continue;
      std::string bytes;
      for (const QuestionRecord& record : files[n - 1]) {
        QuestionRecordBytes encoded = EncodeQuestionRecord(record);
        bytes.append(encoded.begin(), encoded.end());
      }
      disk.Replace(QuestionFileName(n), bytes);
      written.push_back(QuestionFileName(n));
    }
  } catch (const Fault& fault) {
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

std::vector<std::string> MissingQuestionFiles(const std::string& dir) {
  PosixFiles disk(dir);
  std::vector<std::string> missing;
  for (int n = 1; n <= kQuestionFileCount; ++n) {
    if (!disk.HasAttributes(QuestionFileName(n))) missing.push_back(QuestionFileName(n));
  }
  return missing;
}

QuestionFileRead ReadQuestionFile(Files& files, int number) {
  QuestionFileRead result;
  const std::string name = QuestionFileName(number);
  const std::string located = files.Locate(name);
  struct stat st;
  if (lstat(located.c_str(), &st) != 0) {
    result.problems.push_back(name + " is missing");
    return result;
  }
  if (!files.HasAttributes(name)) {
    result.problems.push_back(name + " is not a file");
    return result;
  }
  try {
    std::unique_ptr<InputFile> in = files.OpenInput(name);
    result.present = true;
    std::array<char, kQuestionRecordSize> record;
    for (;;) {
      size_t got = ReadUpTo(*in, record.data(), record.size());
      if (got == 0) break;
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

}  // namespace lintel
