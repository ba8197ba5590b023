// Feeds any bytes to the PCBoard readers of kind 1: the first 128 as PCBOARD.SYS, the next 400
// as the caller's user record and the rest as PCBOARD.DAT. Faults are expected answers. The
// records the writer makes read back to the same fields and are made the same again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "dropfile/pcboard.h"
#include "platform/fault.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The fields the writer sets, as the readers take them.
bool SameFields(const lintel::CallerRecord& a, const lintel::CallerRecord& b) {
  return a.LocalDisplay == b.LocalDisplay && a.PrinterOn == b.PrinterOn &&
         a.PageBell == b.PageBell && a.CallerAlarm == b.CallerAlarm && a.City == b.City &&
         a.LastCallDate == b.LastCallDate && a.SecurityLevel == b.SecurityLevel &&
         a.TimesOn == b.TimesOn && a.Comment == b.Comment && a.MinutesAllowed == b.MinutesAllowed &&
         a.ExpirationDate == b.ExpirationDate && a.GraphicsText == b.GraphicsText;
}

// The fields of written records, read into a fresh record of kind 1 with a user file.
lintel::CallerRecord Decoded(const lintel::PcboardSysRecord& sys,
                             const lintel::UserFileRecord& user) {
  lintel::CallerRecord rec;
  rec.DropFileKind = lintel::kDropPcboardSys;
  if (lintel::DecodePcboardSys(sys, rec) != lintel::PcboardRead::kRead) std::abort();
  rec.Pcboard.user = user;
  rec.Pcboard.has_user_file = true;
  lintel::DecodeUserRecord(rec);
  return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  lintel::CallerRecord rec;
  rec.DropFileKind = lintel::kDropPcboardSys;
  if (lintel::DecodePcboardSys(input, rec) != lintel::PcboardRead::kRead) return 0;
  const size_t after_sys = std::min(size, lintel::kPcboardSysSize);
  const size_t user_end = std::min(size, after_sys + lintel::kUserFileRecordSize);
  std::copy(data + after_sys, data + user_end, rec.Pcboard.user.begin());
  rec.Pcboard.has_user_file = true;
  lintel::DecodeUserRecord(rec);
  try {
    lintel::ParsePcboardDat(std::string(data + user_end, data + size), rec);
  } catch (const lintel::Fault&) {
  }
  rec.TimeLeft = rec.MinutesAllowed;  // as a visit of no minutes leaves it

  const lintel::PcboardSysRecord sys = lintel::EncodePcboardSys(rec);
  const lintel::UserFileRecord user = lintel::EncodeUserRecord(rec);
  lintel::CallerRecord again = Decoded(sys, user);
  Check(SameFields(rec, again));
  again.TimeLeft = again.MinutesAllowed;
  Check(lintel::EncodePcboardSys(again) == sys);
  Check(lintel::EncodeUserRecord(again) == user);
  return 0;
}
