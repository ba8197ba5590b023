// The PCBoard records: PCBOARD.SYS (one 128-byte record about the caller and the node), the
// 400-byte records of the PCBoard user file and USERS.SYS (record 1, 258 bytes, or 285 with the
// alias from version 1500 on). Numbers are little-endian, 16-bit ones signed; texts are fixed
// fields padded with blanks, or with NUL by hosts written in C, and a NUL counts as a blank.
// Every field is read and written here by offset and width; the tables below are checked
// against their record's size when the program is compiled.
#ifndef DROPFILE_PCBOARD_RECORDS_H_
#define DROPFILE_PCBOARD_RECORDS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lintel {

inline constexpr size_t kPcboardSysSize = 128;
inline constexpr size_t kUserFileRecordSize = 400;
inline constexpr size_t kUsersSysSize = 258;
inline constexpr size_t kUsersSysAliasSize = 285;  // version 1500 and later
inline constexpr int16_t kUsersSysAliasVersion = 1500;

struct Field {
  size_t offset;
  size_t width;
};

constexpr bool FieldsFit(std::initializer_list<Field> fields, size_t size) {
  for (Field f : fields) {
    if (f.width == 0 || f.offset + f.width > size) return false;
  }
  return true;
}

namespace pcbsys {
inline constexpr Field kDisplay{0, 2}, kPrinter{2, 2}, kPageBell{4, 2}, kCallerAlarm{6, 2};
inline constexpr Field kSysopNext{8, 1}, kErrorCorrected{9, 2}, kGraphics{11, 1};
inline constexpr Field kChatStatus{12, 1}, kPortSpeed{13, 5}, kConnectSpeed{18, 5};
inline constexpr Field kUserRecord{23, 2}, kFirstName{25, 15}, kPassword{40, 12};
inline constexpr Field kLogonMinute{52, 2}, kMinutesUsed{54, 2}, kLogonTime{56, 5};
inline constexpr Field kTimeAllowed{61, 2}, kDownloadLimitK{63, 2}, kConference{65, 1};
inline constexpr Field kLanguage{80, 4}, kFullName{84, 25}, kMinutesLeft{109, 2};
inline constexpr Field kNode{111, 1}, kComPort{125, 1};
static_assert(FieldsFit({kDisplay,     kPrinter,        kPageBell,    kCallerAlarm,
                         kSysopNext,   kErrorCorrected, kGraphics,    kChatStatus,
                         kPortSpeed,   kConnectSpeed,   kUserRecord,  kFirstName,
                         kPassword,    kLogonMinute,    kMinutesUsed, kLogonTime,
                         kTimeAllowed, kDownloadLimitK, kConference,  kLanguage,
                         kFullName,    kMinutesLeft,    kNode,        kComPort},
                        kPcboardSysSize));
}  // namespace pcbsys

namespace userfile {
inline constexpr Field kCity{25, 24}, kDataPhone{61, 13}, kHomePhone{74, 13};
inline constexpr Field kLastCallDate{87, 6}, kExpertMode{98, 1}, kProtocol{99, 1};
inline constexpr Field kLastScanDate{101, 6}, kSecurityLevel{107, 1}, kTimesOn{108, 2};
inline constexpr Field kPageLength{110, 1}, kUploads{111, 2}, kDownloads{113, 2};
inline constexpr Field kComment{123, 30}, kElapsedTimeOn{183, 2}, kExpirationDate{185, 6};
static_assert(FieldsFit({kCity, kDataPhone, kHomePhone, kLastCallDate, kExpertMode, kProtocol,
                         kLastScanDate, kSecurityLevel, kTimesOn, kPageLength, kUploads, kDownloads,
                         kComment, kElapsedTimeOn, kExpirationDate},
                        kUserFileRecordSize));
}  // namespace userfile

namespace userssys {
inline constexpr Field kVersion{0, 2}, kUpdated{39, 1}, kName{40, 26}, kCity{66, 25};
inline constexpr Field kPassword{91, 13}, kDataPhone{104, 14}, kHomePhone{118, 14};
inline constexpr Field kLastCallTime{134, 6}, kExpertMode{140, 1}, kProtocol{141, 1};
inline constexpr Field kSecurityLevel{145, 2}, kTimesOn{147, 2}, kPageLength{149, 1};
inline constexpr Field kUploads{150, 2}, kDownloads{152, 2}, kComment{158, 31};
inline constexpr Field kElapsedTimeOn{220, 2}, kExpiryDay{222, 2}, kLastConference{226, 2};
inline constexpr Field kMessagesRead{250, 4}, kMessagesLeft{254, 4};
static_assert(
    FieldsFit({kVersion,        kUpdated,      kName,        kCity,     kPassword,      kDataPhone,
               kHomePhone,      kLastCallTime, kExpertMode,  kProtocol, kSecurityLevel, kTimesOn,
               kPageLength,     kUploads,      kDownloads,   kComment,  kElapsedTimeOn, kExpiryDay,
               kLastConference, kMessagesRead, kMessagesLeft},
              kUsersSysSize));
// Only in the 285-byte record.
inline constexpr Field kAliasMarker{258, 1}, kAlias{259, 26};
static_assert(FieldsFit({kAliasMarker, kAlias}, kUsersSysAliasSize));
static_assert(kAlias.offset + kAlias.width == kUsersSysAliasSize);
}  // namespace userssys

using PcboardSysRecord = std::array<uint8_t, kPcboardSysSize>;
using UserFileRecord = std::array<uint8_t, kUserFileRecordSize>;
using UsersSysRecord = std::array<uint8_t, kUsersSysAliasSize>;

// The records as the readers found them, kept for the write-back.
struct PcboardImages {
  PcboardSysRecord sys{};
  // False when the host wrote no PCBOARD.DAT: there is no user file to read or write back.
  bool has_user_file = false;
  UserFileRecord user{};
  // How many bytes of USERS.SYS record 1 were read and go back: 258, or 285 with the alias
  // (less when a version-1500 file holds only the shorter record).
  size_t users_length = 0;
  UsersSysRecord users{};
};

// Field codecs. A record is a span of at least the field's end (the tables above make sure).
int16_t Int16At(std::span<const uint8_t> rec, Field f);
int32_t Int32At(std::span<const uint8_t> rec, Field f);
uint8_t ByteAt(std::span<const uint8_t> rec, Field f);
// The field's bytes as text, NUL bytes as blanks.
std::string TextAt(std::span<const uint8_t> rec, Field f);
// The low 16 or 32 bits of `value`, little-endian.
void PutInt16(std::span<uint8_t> rec, Field f, int64_t value);
void PutInt32(std::span<uint8_t> rec, Field f, int64_t value);
void PutByte(std::span<uint8_t> rec, Field f, uint8_t value);
// `text` cut to the field's width or padded on the right with blanks.
void PutText(std::span<uint8_t> rec, Field f, std::string_view text);

}  // namespace lintel

#endif  // DROPFILE_PCBOARD_RECORDS_H_
