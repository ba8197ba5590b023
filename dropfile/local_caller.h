// The caller record of a local visit, and the rules that finish every record after reading.
#ifndef DROPFILE_LOCAL_CALLER_H_
#define DROPFILE_LOCAL_CALLER_H_

#include "dropfile/caller_record.h"
#include "platform/clock.h"

namespace lintel {

// The local defaults: the sysop plays at the console.
void SetLocalCaller(const LocalTime& now, CallerRecord& rec);
// First name from the user name when empty; LocalMode from the connect speed.
void ApplyFinishingRules(CallerRecord& rec);

}  // namespace lintel

#endif  // DROPFILE_LOCAL_CALLER_H_
