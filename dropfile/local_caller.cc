// The caller record of a local visit, and the two rules that finish every record.
#include "dropfile/local_caller.h"

#include "dropfile/conversions.h"

namespace lintel {

void SetLocalCaller(const LocalTime& now, CallerRecord& rec) {
  rec.UserName = "SysOp";
  rec.FirstName = "SysOp";
  rec.MinutesAllowed = 999;
  rec.TimesOn = 1;
  rec.BbsName = "Local";
  rec.ComPort = 1;
  rec.LocalMode = 1;
  rec.NodeNumber = 1;
  rec.LocalDisplay = kTrue;
  rec.LogonTime = TimeText(now).substr(0, 5);
  rec.LogonMinute = MinuteOfDay(rec.LogonTime);
  // Today as MMDDYY, without the separators that the readers put in.
  const std::string date = DateText(now);  // mm-dd-yyyy
  rec.LastCallDate = date.substr(0, 2) + date.substr(3, 2) + date.substr(date.size() - 2);
  rec.ConnectSpeed = "LOCAL";
  rec.LockedSpeed = "LOCAL";
  rec.AnsiMode = kTrue;
  rec.ColorMode = kTrue;
}

void ApplyFinishingRules(CallerRecord& rec) {
  if (rec.FirstName.empty()) {
    size_t blank = rec.UserName.find(' ');
    if (blank != std::string::npos) rec.FirstName = rec.UserName.substr(0, blank);
  }
  // Only the exact upper-case text marks a caller at the keyboard.
  rec.LocalMode = rec.ConnectSpeed == "LOCAL" ? 1 : 0;
}

}  // namespace lintel
