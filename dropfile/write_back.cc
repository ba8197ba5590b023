// The write-back on exit, by the row of the format that was read.
#include "dropfile/write_back.h"

#include "dropfile/dispatch.h"

namespace lintel {

bool HasDropFileWriter(int16_t kind) { return DropFormatOfKind(kind).write != nullptr; }

void WriteDropFile(Files& files, const LocalTime& now, const CallerRecord& rec) {
  const DropFormat format = DropFormatOfKind(rec.DropFileKind);
  // GTUSER.BBS, DOOR32.SYS and a visit without a drop file write nothing.
  if (format.write != nullptr) format.write(files, now, rec);
}

}  // namespace lintel
