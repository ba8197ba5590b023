// Feeds any bytes to the question program twice over: as a question source a sysop edited, and
// as the records of a question file. A source must read without a crash; ten records the door
// can use must come back byte for byte from the source that the dump writes for them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "doordir/question_record.h"
#include "questions/question_source.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bramques::ParsedSource parsed = bramques::ParseQuestionSource(bytes, "fuzz.txt");
  if (parsed.errors.empty()) {
    // Ten questions for each file the source holds, none for the others.
    for (size_t n = 0; n < parsed.files.size(); ++n) {
      Check(parsed.files[n].size() == (parsed.present[n] ? 10u : 0u));
    }
  }

  std::vector<bramwell::QuestionRecord> records;
  for (size_t i = 0; i < 10; ++i) {
    bramwell::QuestionRecordBytes record;
    record.fill(' ');
    for (size_t j = 0; j < record.size(); ++j) {
      size_t at = i * record.size() + j;
      if (at < size) record[j] = bytes[at];
    }
    records.push_back(bramwell::DecodeQuestionRecord(record));
  }
  std::vector<std::string> problems;
  std::string source = bramques::FormatQuestionFile(7, records, problems);
  bramques::ParsedSource again = bramques::ParseQuestionSource(source, "dump.txt");
  // A source of one file is a whole source: nothing may be wrong with it.
  if (problems.empty()) {
    Check(again.errors.empty());
    Check(again.present[6] && again.files[6].size() == 10);
    for (size_t i = 0; i < 10; ++i) {
      Check(bramwell::EncodeQuestionRecord(again.files[6][i]) ==
            bramwell::EncodeQuestionRecord(records[i]));
    }
  }
  return 0;
}
