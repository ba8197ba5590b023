// The write-back on exit, chosen by the format that was read.
#include "dropfile/write_back.h"

#include <string>

#include "dropfile/door_sys.h"
#include "platform/fault.h"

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

void WriteDropFile(Files& files, const CallerRecord& rec) {
  if (!HasDropFileWriter(rec.DropFileKind)) return;
  switch (rec.DropFileKind) {
    case kDropDoorSys:
      WriteDoorSys(files, rec);
      return;
    default:
      // The other formats have no reader yet, so no record of their kind can reach here.
      throw Fault(kFaultIllegalFunctionCall, 0,
                  "Illegal function call: no writer for drop-file kind " +
                      std::to_string(rec.DropFileKind) + " yet");
  }
}

}  // namespace lintel
