// The write-back on exit: the record goes back into the drop file that was read, in its format.
#ifndef DROPFILE_WRITE_BACK_H_
#define DROPFILE_WRITE_BACK_H_

#include "dropfile/caller_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace lintel {

// True when the record's DropFileKind has a writer (GTUSER.BBS and DOOR32.SYS have none by
// design, and a record that no drop file filled has none either).
bool HasDropFileWriter(int16_t kind);
// Writes the record back by its DropFileKind; a kind without a writer writes nothing. `now` is
// the time of the visit's end that USERS.SYS records. Faults propagate.
void WriteDropFile(Files& files, const LocalTime& now, const CallerRecord& rec);

}  // namespace lintel

#endif  // DROPFILE_WRITE_BACK_H_
