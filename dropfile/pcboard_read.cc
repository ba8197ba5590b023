// The PCBoard readers. PCBOARD.SYS is one record of 128 bytes (hosts that write 144 have their
// first 128 read); PCBOARD.DAT is read for lines 29, 78 and 90; the caller's record of the user
// file is read whole and kept, like the other records, for the write-back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dropfile/conversions.h"
#include "dropfile/pcboard.h"
#include "platform/fault.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace lintel {
namespace {

// Fills a caller record from fixed-layout binary records and the text of PCBOARD.DAT. Both entry
// points set the drop-file kind, then decode PCBOARD.SYS, which supplies the user record number
// that ReadUserFile needs; any result but kRead ends the reading there. The kind decides where a
// field comes from: with PCBOARD.SYS the name, city and security level come from it and the user
// file, with USERS.SYS from that file's own record. A short PCBOARD.SYS is a return value, while
// other short files are faults.
constexpr size_t kPcboardDatLines = 119;

// The text must be exactly "-1"; anything else counts as off.
bool IsOn(std::span<const uint8_t> rec, Field f) { return TextAt(rec, f) == "-1"; }
std::string TrimmedAt(std::span<const uint8_t> rec, Field f) { return Trim(TextAt(rec, f)); }
std::string RawByteAt(std::span<const uint8_t> rec, Field f) {
  return std::string(1, static_cast<char>(ByteAt(rec, f)));
}

// Up to `n` bytes from byte `offset` of a file opened for reading.
std::vector<uint8_t> ReadBytes(Files& files, const std::string& path, int64_t offset, size_t n) {
  std::unique_ptr<InputFile> in = files.OpenInput(path);
  std::vector<uint8_t> bytes;
  // An offset at or past the end gives no bytes, which the caller sees as a short record.
  if (offset >= in->Size()) return bytes;
  char buf[8192];
  // Skipping 20,000 bytes takes reads of at most 8192, 8192 and 3616, so the last one stops
  // exactly at the offset.
  for (int64_t skip = offset; skip > 0;) {  // the file is read forward only
    size_t got = in->Read(buf, static_cast<size_t>(std::min<int64_t>(skip, sizeof buf)));
    if (got == 0) return bytes;
    skip -= static_cast<int64_t>(got);
  }
  bytes.resize(n);
  size_t have = 0;
  // One read may deliver less than was asked, so reading goes on until n bytes are there or a read
  // gives 0.
  while (have < n) {
    size_t got = in->Read(reinterpret_cast<char*>(bytes.data()) + have, n - have);
    if (got == 0) break;
    have += got;
  }
  // Cut to what arrived, so that callers can tell a partial record by its size.
  bytes.resize(have);
  return bytes;
}

// PCBOARD.DAT: from PCBDAT when it is set, else beside the drop file.
std::string PcboardDatPath(const CallerRecord& rec, const std::string& pcbdat) {
  if (!pcbdat.empty()) return pcbdat;
  const std::string& path = rec.DropFilePath;
  if (rec.DropFileKind == kDropPcboardSys) {
    // Only the extension changes: the last three characters, SYS, give way to DAT. The min keeps a
    // path shorter than that from wrapping the length.
    return path.substr(0, path.size() - std::min<size_t>(3, path.size())) + "DAT";
  }
  // Nine is the length of "USERS.SYS", so the directory in front of it stays.
  return path.substr(0, path.size() - std::min<size_t>(9, path.size())) + "PCBOARD.DAT";
}

// PCBOARD.DAT and the caller's user record. Without a PCBOARD.DAT beside the drop file (a host
// that keeps no PCBoard user file) there is nothing to read: the user-file fields stay empty. A
// PCBOARD.DAT that PCBDAT names must be there.
void ReadUserFile(Files& files, const std::string& pcbdat, CallerRecord& rec) {
  const std::string dat = PcboardDatPath(rec, pcbdat);
  // Cleared first, so that an early return or a fault does not leave the user image marked as
  // present.
  rec.Pcboard.has_user_file = false;
  if (pcbdat.empty() && !files.HasAttributes(dat)) return;
  // This must come before the record is read, since it sets UserFilePath.
  ParsePcboardDat(ReadTextHead(files, dat, kPcboardDatLines), rec);

  // Records count from 1. Record 0 would give offset -400, which ReadBytes neither rejects nor
  // skips, so the first record would be taken for the caller's.
  if (rec.UserRecord < 1) {
    throw Fault(kFaultBadRecordNumber, 0,
                "Bad record number: user record " + std::to_string(rec.UserRecord));
  }
  // Record 51 starts at 50 * 400 = 20,000.
  const int64_t offset = (int64_t{rec.UserRecord} - 1) * int64_t{kUserFileRecordSize};
  std::vector<uint8_t> bytes = ReadBytes(files, rec.UserFilePath, offset, kUserFileRecordSize);
  if (bytes.size() < kUserFileRecordSize) {
    throw Fault(kFaultInputPastEnd, 0,
                "Input past end: user record " + std::to_string(rec.UserRecord) +
                    " is beyond the end of " + rec.UserFilePath);
  }
  std::copy(bytes.begin(), bytes.end(), rec.Pcboard.user.begin());
  rec.Pcboard.has_user_file = true;
  DecodeUserRecord(rec);
}

}  // namespace

std::string UserLastCallDate(std::span<const uint8_t> user) {
  std::string date = Trim(TextAt(user, userfile::kLastCallDate));
  // Starts count from 0: in "960715" the month is at 2, the day at 4 and the year at 0.
  std::string out(PartOf(date, 2, 2));
  out += '-';
  out += PartOf(date, 4, 2);
  out += '-';
  out += PartOf(date, 0, 2);
  return out;
}

std::string PcboardSysBeside(const std::string& users_sys_path) {
  // Drops the nine characters of "USERS.SYS"; a shorter path leaves just the bare file name.
  const size_t keep = users_sys_path.size() - std::min<size_t>(9, users_sys_path.size());
  return users_sys_path.substr(0, keep) + "PCBOARD.SYS";
}

PcboardRead DecodePcboardSys(std::span<const uint8_t> file, CallerRecord& rec) {
  if (file.size() < kPcboardSysSize) return PcboardRead::kShortPcboardSys;
  PcboardSysRecord& sys = rec.Pcboard.sys;
  // The fields are decoded from this copy, so they and the kept image agree.
  std::copy(file.begin(), file.begin() + kPcboardSysSize, sys.begin());
  const bool kind1 = rec.DropFileKind == kDropPcboardSys;

  // Upper case matters because ApplyFinishingRules takes only the exact text LOCAL for a local
  // caller.
  rec.ConnectSpeed = UpperCase(TrimmedAt(sys, pcbsys::kConnectSpeed));
  rec.LockedSpeed = TrimmedAt(sys, pcbsys::kPortSpeed);
  // Only the image and the two speeds are set at this point.
  if (rec.ConnectSpeed.empty()) return PcboardRead::kNoConnectSpeed;

  rec.LocalDisplay = IsOn(sys, pcbsys::kDisplay) ? kTrue : kFalse;
  rec.PrinterOn = IsOn(sys, pcbsys::kPrinter) ? kTrue : kFalse;
  rec.PageBell = IsOn(sys, pcbsys::kPageBell) ? kTrue : kFalse;
  rec.CallerAlarm = IsOn(sys, pcbsys::kCallerAlarm) ? kTrue : kFalse;
  rec.SysopNextFlag = TrimmedAt(sys, pcbsys::kSysopNext);
  rec.ErrorCorrected = IsOn(sys, pcbsys::kErrorCorrected) ? 1 : 0;
  // Only a capital Y turns colour on.
  const bool colour = ByteAt(sys, pcbsys::kGraphics) == 'Y';
  rec.GraphicsText = colour ? "Y" : "N";
  rec.ColorMode = colour ? kTrue : kFalse;
  rec.ChatStatus = RawByteAt(sys, pcbsys::kChatStatus);
  rec.UserRecord = Int16At(sys, pcbsys::kUserRecord);
  rec.FirstName = TrimmedAt(sys, pcbsys::kFirstName);
  // For USERS.SYS the password comes from DecodeUsersSys instead.
  if (kind1) rec.Password = TrimmedAt(sys, pcbsys::kPassword);
  rec.LogonMinute = Int16At(sys, pcbsys::kLogonMinute);
  if (kind1) rec.MinutesUsed = Int16At(sys, pcbsys::kMinutesUsed);
  rec.LogonTime = TextAt(sys, pcbsys::kLogonTime);
  rec.DailyTimeLimit = Int16At(sys, pcbsys::kTimeAllowed);
  // The limit is in K: 100 becomes 102,400 bytes, more than 16 bits can hold.
  rec.DownloadLimitBytes = int32_t{Int16At(sys, pcbsys::kDownloadLimitK)} * 1024;
  rec.Conference = RawByteAt(sys, pcbsys::kConference);
  if (kind1) {
    rec.Language = TextAt(sys, pcbsys::kLanguage);
    rec.UserName = TrimmedAt(sys, pcbsys::kFullName);
  }
  rec.MinutesAllowed = Int16At(sys, pcbsys::kMinutesLeft);
  rec.NodeNumber = ByteAt(sys, pcbsys::kNode);
  rec.ComPort = NumberOf16(TextAt(sys, pcbsys::kComPort));
  return PcboardRead::kRead;
}

void ParsePcboardDat(const std::string& content, CallerRecord& rec) {
  std::vector<std::string> lines = SplitLines(content, kPcboardDatLines);
  if (lines.size() < kPcboardDatLines) {
    throw Fault(kFaultInputPastEnd, 0,
                "Input past end: PCBOARD.DAT has " + std::to_string(lines.size()) + " lines, not " +
                    std::to_string(kPcboardDatLines));
  }
  rec.UserFilePath = lines[28];
  // The switch fills only an empty flag, so a value from PCBOARD.SYS wins; that file must be
  // decoded first.
  if (NumberOf16(lines[77]) == -1 && rec.SysopNextFlag.empty()) rec.SysopNextFlag = "X";
  rec.NetworkFlag = lines[89] == "-1" ? 1 : 0;
}

void DecodeUserRecord(CallerRecord& rec) {
  const UserFileRecord& user = rec.Pcboard.user;
  rec.LastCallDate = UserLastCallDate(user);
  rec.LastScanDate = TextAt(user, userfile::kLastScanDate);
  rec.ExpirationDate = TextAt(user, userfile::kExpirationDate);
  // For USERS.SYS the remaining fields come from its own record.
  if (rec.DropFileKind != kDropPcboardSys) return;
  rec.City = TextAt(user, userfile::kCity);
  rec.DataPhone = TextAt(user, userfile::kDataPhone);
  rec.HomePhone = TextAt(user, userfile::kHomePhone);
  rec.ExpertMode = TextAt(user, userfile::kExpertMode);
  rec.Protocol = TextAt(user, userfile::kProtocol);
  rec.SecurityLevel = ByteAt(user, userfile::kSecurityLevel);
  rec.TimesOn = Int16At(user, userfile::kTimesOn);
  rec.PageLength = ByteAt(user, userfile::kPageLength);
  rec.Uploads = Int16At(user, userfile::kUploads);
  rec.Downloads = Int16At(user, userfile::kDownloads);
  rec.Comment = TextAt(user, userfile::kComment);
  rec.ElapsedTimeOn = Int16At(user, userfile::kElapsedTimeOn);
}

void DecodeUsersSys(std::span<const uint8_t> file, CallerRecord& rec) {
  // Checked before the version field is read from the same bytes.
  if (file.size() < kUsersSysSize) {
    throw Fault(kFaultInputPastEnd, 0,
                "Input past end: USERS.SYS holds " + std::to_string(file.size()) +
                    " bytes, less than its record of " + std::to_string(kUsersSysSize));
  }
  UsersSysRecord& users = rec.Pcboard.users;
  // Clears what an earlier read may have left beyond users_length.
  users.fill(0);
  // Version 1500 and later add the alias; a file of that version that holds only the shorter
  // record gives what it has, and gets no more back.
  const bool alias_version = Int16At(file, userssys::kVersion) >= kUsersSysAliasVersion;
  // An alias-version file of 270 bytes keeps 270, one of 300 is cut to 285, and an older version
  // always counts 258.
  rec.Pcboard.users_length =
      alias_version ? std::min(file.size(), kUsersSysAliasSize) : kUsersSysSize;
  std::copy(file.begin(), file.begin() + static_cast<ptrdiff_t>(rec.Pcboard.users_length),
            users.begin());

  rec.UserName = TrimmedAt(users, userssys::kName);
  rec.City = TrimmedAt(users, userssys::kCity);
  rec.Password = TrimmedAt(users, userssys::kPassword);
  rec.DataPhone = TrimmedAt(users, userssys::kDataPhone);
  rec.HomePhone = TrimmedAt(users, userssys::kHomePhone);
  // This is the byte value 1, not the character '1' or a Y.
  rec.ExpertMode = ByteAt(users, userssys::kExpertMode) == 1 ? "Y" : "N";
  rec.Protocol = TextAt(users, userssys::kProtocol);
  rec.SecurityLevel = Int16At(users, userssys::kSecurityLevel);
  rec.TimesOn = Int16At(users, userssys::kTimesOn);
  rec.PageLength = ByteAt(users, userssys::kPageLength);
  rec.Uploads = Int16At(users, userssys::kUploads);
  rec.Downloads = Int16At(users, userssys::kDownloads);
  rec.Comment = TrimmedAt(users, userssys::kComment);
  rec.ElapsedTimeOn = Int16At(users, userssys::kElapsedTimeOn);
  rec.LastConference = Int16At(users, userssys::kLastConference);
  rec.MessagesLeft = Int32At(users, userssys::kMessagesLeft);
  rec.Alias = UsersSysHasAlias(rec.Pcboard) ? TrimmedAt(users, userssys::kAlias) : std::string();
}

bool UsersSysHasAlias(const PcboardImages& images) {
  // The length test is needed because a marker left at the zero fill is not the character '0' and
  // would pass as an alias.
  return images.users_length == kUsersSysAliasSize &&
         ByteAt(images.users, userssys::kAliasMarker) != '0';
}

PcboardRead ReadPcboardSys(Files& files, const std::string& pcbdat, CallerRecord& rec) {
  rec.DropFileKind = kDropPcboardSys;
  std::vector<uint8_t> file = ReadBytes(files, rec.DropFilePath, 0, kPcboardSysSize);
  PcboardRead read = DecodePcboardSys(file, rec);
  // Returning here leaves PCBOARD.DAT and the user file unopened, so neither can raise a fault for
  // a caller who has hung up.
  if (read != PcboardRead::kRead) return read;
  ReadUserFile(files, pcbdat, rec);
  return PcboardRead::kRead;
}

PcboardRead ReadUsersSys(Files& files, const std::string& pcbdat, CallerRecord& rec) {
  rec.DropFileKind = kDropUsersSys;
  std::vector<uint8_t> sys =
      ReadBytes(files, PcboardSysBeside(rec.DropFilePath), 0, kPcboardSysSize);
  PcboardRead read = DecodePcboardSys(sys, rec);
  if (read != PcboardRead::kRead) return read;
  ReadUserFile(files, pcbdat, rec);
  // Asks for the longer form; a 258-byte file simply comes back shorter, and DecodeUsersSys
  // settles the length by version.
  DecodeUsersSys(ReadBytes(files, rec.DropFilePath, 0, kUsersSysAliasSize), rec);
  return PcboardRead::kRead;
}

}  // namespace lintel
