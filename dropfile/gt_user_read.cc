// The GTUSER.BBS reader: the file's first line holds the caller's words at fixed blank
// positions. The security level is coded in its first character; the last five characters are
// the logon time. The file is never written back.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dropfile/conversions.h"
#include "dropfile/text_drop_files.h"
#include "platform/fault.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace lintel {
namespace {

constexpr int kMinutesPerDay = 1440;

[[noreturn]] void TooFewWords(const std::string& why) {
  throw Fault(kFaultIllegalFunctionCall, 0, "Illegal function call: GTUSER.BBS " + why);
}

int32_t SecurityOfCode(unsigned char c) {
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}

// Position (from 1) of the first blank of `line` at or after position `from`; 0 when none.
size_t BlankFrom(const std::string& line, size_t from) {
  if (from < 1 || from > line.size()) return 0;
  size_t at = line.find(' ', from - 1);
  return at == std::string::npos ? 0 : at + 1;
}

// The nine blank positions p1 to p9: each searched after the one before, p7 from one further
// on, so that a doubled blank after the sixth word is passed over.
std::array<size_t, 10> BlankPositions(const std::string& line) {
  std::array<size_t, 10> p{};
  p[1] = BlankFrom(line, 1);
  for (size_t k = 2; k <= 9; ++k) p[k] = BlankFrom(line, p[k - 1] + (k == 7 ? 2 : 1));
  return p;
}

// Word k (2 to 9): from blank p(k-1) up to blank p(k), blanks removed at both ends.
std::string Word(const std::string& line, const std::array<size_t, 10>& p, size_t k) {
  if (p[k - 1] == 0 || p[k] < p[k - 1]) TooFewWords("has fewer words than it needs");
  return Trim(std::string_view(line).substr(p[k - 1] - 1, p[k] - p[k - 1]));
}

}  // namespace

void ParseGtUser(const std::string& content, const LocalTime& now, CallerRecord& rec) {
  std::vector<std::string> lines = SplitLines(content, 1);
  const std::string line = lines.empty() ? std::string() : Trim(lines[0]);
  if (line.empty()) TooFewWords("has an empty first line");

  rec.SecurityLevel = SecurityOfCode(static_cast<unsigned char>(line[0]));
  const std::array<size_t, 10> p = BlankPositions(line);
  std::array<std::string, 10> word;
  for (size_t k = 2; k <= 9; ++k) word[k] = Word(line, p, k);

  rec.FirstName = word[2];
  rec.LastName = word[3] == ";" ? " " : word[3];
  rec.UserName = rec.FirstName + " " + rec.LastName;
  const std::string& speed = word[5];
  size_t comma = speed.find(',');
  if (comma != std::string::npos) {
    std::string_view port = std::string_view(speed).substr(0, comma);
    rec.LockedSpeed = std::string(TrimStart(port));
    std::string_view connect = std::string_view(speed).substr(comma + 1);
    rec.ConnectSpeed = std::string(TrimEnd(connect));
  } else {
    rec.ConnectSpeed = speed;
  }
  if (speed.find("LOCAL") != std::string::npos) {
    rec.ConnectSpeed = "LOCAL";
    rec.LocalMode = 1;
  }
  if (word[6] == "ANSI") rec.ColorMode = kTrue;
  rec.LastCallDate = word[7];
  rec.LogonTime = line.substr(line.size() > 5 ? line.size() - 5 : 0);
  rec.LogonMinute = MinuteOfDay(rec.LogonTime);

  // The smaller of the two limits, less the minutes since logon; a logon before midnight
  // counts the minutes up to it too.
  const int64_t allowed = std::min(NumberOf32(word[8]), NumberOf32(word[9]));
  int64_t since_logon = now.hour * 60 + now.minute - rec.LogonMinute;
  if (since_logon < 0) since_logon += kMinutesPerDay;
  rec.MinutesAllowed = RoundTo16(static_cast<double>(allowed - since_logon));
  rec.LocalDisplay = kTrue;
}

void ReadGtUser(Files& files, const LocalTime& now, CallerRecord& rec) {
  rec.DropFileKind = kDropGtUser;
  ParseGtUser(ReadTextHead(files, rec.DropFilePath, 1), now, rec);
}

}  // namespace lintel
