// The write-back on exit, chosen by the format that was read.
#include "dropfile/write_back.h"

#include "dropfile/door_sys.h"
#include "dropfile/pcboard.h"
#include "dropfile/text_drop_files.h"

namespace lintel {

bool HasDropFileWriter(int16_t kind) {
  switch (kind) {
    case kDropPcboardSys:
    case kDropUsersSys:
    case kDropDoorSys:
    case kDropCallInfo:
    case kDropDorInfo:
    case kDropSfDoors:
    case kDropUserInfo:
    case kDropTriBbs:
      return true;
    default:
      return false;
  }
}

void WriteDropFile(Files& files, const LocalTime& now, const CallerRecord& rec) {
  switch (rec.DropFileKind) {
    case kDropPcboardSys:
    case kDropUsersSys:
      return WritePcboard(files, now, rec);
    case kDropDoorSys:
      return WriteDoorSys(files, rec);
    case kDropCallInfo:
      return WriteCallInfo(files, rec);
    case kDropDorInfo:
      return WriteDorInfo(files, rec);
    case kDropSfDoors:
      return WriteSfDoors(files, rec);
    case kDropUserInfo:
      return WriteUserInfo(files, rec);
    case kDropTriBbs:
      return WriteTriBbs(files, rec);
    default:
      return;  // GTUSER.BBS and a visit without a drop file
  }
}

}  // namespace lintel
