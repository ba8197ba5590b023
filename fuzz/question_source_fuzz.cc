// Feeds any bytes to the question program twice over: as a question source a sysop edited, and
// as the records of a question file. A source must read without a crash; ten records the door
// can use must come back byte for byte from the source that the dump writes for them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/question_record.h"
#include "questions/question_source.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lintel::ParsedSource parsed = lintel::ParseQuestionSource(bytes, "fuzz.txt");
  if (parsed.errors.empty()) {
    for (const auto& file : parsed.files) Check(file.size() == 10);
  }

  std::vector<lintel::QuestionRecord> records;
  for (size_t i = 0; i < 10; ++i) {
    lintel::QuestionRecordBytes record;
    record.fill(' ');
    for (size_t j = 0; j < record.size(); ++j) {
      size_t at = i * record.size() + j;
      if (at < size) record[j] = bytes[at];
    }
    records.push_back(lintel::DecodeQuestionRecord(record));
  }
  std::vector<std::string> problems;
  std::string source = lintel::FormatQuestionFile(7, records, problems);
  lintel::ParsedSource again = lintel::ParseQuestionSource(source, "dump.txt");
  // The other 33 files are missing from this source; nothing else may be wrong with it.
  if (problems.empty()) {
    Check(again.errors.size() == 33);
    Check(again.files[6].size() == 10);
    for (size_t i = 0; i < 10; ++i) {
      Check(lintel::EncodeQuestionRecord(again.files[6][i]) ==
            lintel::EncodeQuestionRecord(records[i]));
    }
  }
  return 0;
}
