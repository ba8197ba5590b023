// Which drop-file format a path names. The tests run in a fixed order on the upper-cased path;
// the first that holds chooses the reader.
#ifndef DROPFILE_DISPATCH_H_
#define DROPFILE_DISPATCH_H_

#include <cstdint>
#include <string_view>

#include "dropfile/caller_record.h"

namespace lintel {

struct DropFormat {
  int16_t kind = kDropNone;  // kDropNone: no rule matched (a configuration error)
  int fault_code = 0;        // the reader's code for a drop file that cannot be opened
};

// The fault code of USERINFO.DAT itself; the dispatch row gives 30, the code of the DOOR.SYS
// that is read before it.
inline constexpr int kUserInfoFaultCode = 75;

// The format of the drop file that `upper_path` (already upper-cased) names.
DropFormat ChooseDropFormat(std::string_view upper_path);

}  // namespace lintel

#endif  // DROPFILE_DISPATCH_H_
