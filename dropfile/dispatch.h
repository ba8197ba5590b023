// The drop-file formats, one row each: the name test that chooses the format (the tests run in
// a fixed order on the upper-cased path; the first that holds wins), its kind, the fault code of
// a file that cannot be opened, its reader and its writer (or none). Door start-up reads by the
// row that the path chooses; the write-back on exit writes by the row of the kind that was read.
#ifndef DROPFILE_DISPATCH_H_
#define DROPFILE_DISPATCH_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dropfile/caller_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace lintel {

// What a reader is given besides the record: the door's files and clock, the PCBDAT
// environment variable, and two services of the door around it.
struct DropReadContext {
  Files& files;
  LocalTime now;
  std::string pcbdat;
  // Returns when `path` can be opened for reading; otherwise the door shows its missing-file
  // screen and ends with the fault report, `fault_code` as its line value.
  std::function<void(const std::string& path, int fault_code)> require_file;
  // The configuration file's next line after the four that start-up read; nullopt at its end.
  std::function<std::optional<std::string>()> next_config_line;
};

// How a reader ended. A reader that found nothing to go on ends the door at once, writing
// nothing back, after `sysop_message` on the sysop's screen when it is not empty.
struct DropRead {
  bool read = true;
  std::string_view sysop_message;
};

// A reader fills the record from the drop file at rec.DropFilePath and sets DropFileKind; it
// checks its own files through the context, `fault_code` being its row's. Faults propagate.
using DropReader = DropRead (*)(const DropReadContext& context, int fault_code, CallerRecord& rec);
// A writer writes the record back into the drop file it was read from; `now` is the time of the
// visit's end. Faults propagate.
using DropWriter = void (*)(Files& files, const LocalTime& now, const CallerRecord& rec);

struct DropFormat {
  int16_t kind = kDropNone;  // kDropNone: no row matched (a configuration error)
  int fault_code = 0;        // the reader's code for a drop file that cannot be opened
  DropReader read = nullptr;
  DropWriter write = nullptr;  // nullptr: the file is never written back
};

// The fault code of USERINFO.DAT itself; the dispatch row gives 30, the code of the DOOR.SYS
// that is read before it.
inline constexpr int kUserInfoFaultCode = 75;

// The format of the drop file that `upper_path` (already upper-cased) names.
DropFormat ChooseDropFormat(std::string_view upper_path);
// The format of a DropFileKind; kind kDropNone for a kind that no row has.
DropFormat DropFormatOfKind(int16_t kind);

}  // namespace lintel

#endif  // DROPFILE_DISPATCH_H_
