// Feeds any bytes to the PCBoard reader of kind 2: the first 128 as the PCBOARD.SYS beside
// USERS.SYS and the rest as USERS.SYS. Faults are expected answers. The record the writer makes
// is never longer than what was read, and is made the same again from what it holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dropfile/pcboard.h"
#include "platform/fault.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const lintel::LocalTime kNow = {1995, 12, 23, 10, 4, 9};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  lintel::CallerRecord rec;
  rec.DropFileKind = lintel::kDropUsersSys;
  if (lintel::DecodePcboardSys(input, rec) != lintel::PcboardRead::kRead) return 0;
  try {
    lintel::DecodeUsersSys(input.subspan(lintel::kPcboardSysSize), rec);
  } catch (const lintel::Fault&) {
    return 0;
  }
  Check(rec.Pcboard.users_length == lintel::kUsersSysSize ||
        rec.Pcboard.users_length <=
            std::min(size - lintel::kPcboardSysSize, lintel::kUsersSysAliasSize));
  lintel::UsersSysRecord users;
  try {
    users = lintel::EncodeUsersSys(rec, kNow);
  } catch (const lintel::Fault&) {
    return 0;  // a page length that does not fit its byte cannot come from a byte
  }
  lintel::CallerRecord again;
  again.DropFileKind = lintel::kDropUsersSys;
  again.Pcboard.sys = rec.Pcboard.sys;
  lintel::DecodeUsersSys(std::span<const uint8_t>(users.data(), rec.Pcboard.users_length), again);
  Check(again.UserName == rec.UserName && again.SecurityLevel == rec.SecurityLevel &&
        again.Alias == rec.Alias && again.Pcboard.users_length == rec.Pcboard.users_length);
  Check(lintel::EncodeUsersSys(again, kNow) == users);
  return 0;
}
