// InitDoor: the command line, the configuration file's first lines, the drop file, the status
// lines and the caller's line, in that order.
#include "door/startup.h"

#include <optional>
#include <string>

#include "door/caller_line.h"
#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/status_line.h"
#include "dropfile/dispatch.h"
#include "dropfile/local_caller.h"
#include "platform/fault.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace lintel {

namespace {

constexpr uint8_t kBannerAttr = 207;  // MakeAttr(31, 4): blinking bright white on red

bool Holds(const std::string& text, std::string_view word) {
  return text.find(word) != std::string::npos;
}

// The leading decimal number of a text, blanks before it skipped; 0 without one.
int16_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 32767) {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  return static_cast<int16_t>(value > 32767 ? 32767 : value);
}

// True when the upper-cased command line holds `word` as a whole word (between blanks).
bool HoldsWord(std::string_view cmd, std::string_view word) {
  for (size_t at = cmd.find(word); at != std::string_view::npos; at = cmd.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || cmd[at - 1] == ' ') && (end == cmd.size() || cmd[end] == ' ')) return true;
  }
  return false;
}

// IrqNumber, FossilMode and the line's descriptor and filters from the upper-cased command
// line.
void ReadLineOptions(Door& door) {
  const std::string& cmd = door.st.CommandLine;
  if (Holds(cmd, "/FD")) door.st.FossilMode = 1;
  door.st.LineDescriptor = LineDescriptorOption(cmd);
  if (HoldsWord(cmd, "/TELNET")) door.st.TelnetLine = 1;
  if (HoldsWord(cmd, "/UTF8")) door.st.Utf8Line = 1;
  if (!Holds(cmd, "/") && !Holds(cmd, "*")) return;
  if (Holds(cmd, "%IRQ%")) {
    door.st.IrqNumber = LeadingNumber(door.os.system.GetEnv("IRQ"));
    return;
  }
  size_t slash = cmd.find('/');
  std::string_view after =
      slash == std::string::npos ? std::string_view(cmd) : std::string_view(cmd).substr(slash + 1);
  door.st.IrqNumber = LeadingNumber(after.substr(0, 2));
}

// Ends the program at once: nothing written back, no exit processing. `what` goes to the
// error log and the system log, and to standard error at the program's end (with the usage
// when the command line was at fault).
[[noreturn]] void EndAtOnce(Door& door, const std::string& what, bool usage = false) {
  door.st.Ending = true;
  NoteStartFailure(door, what, usage);
  LogStartFailure(door.os.files, door.os.system, door.os.clock.Now(), what);
  door.os.presenter.Present(door.os.screen);
  throw DoorEnd{kExitFailure};
}

// "/FD:n" names a descriptor that cannot be the caller's line: the door ends before anything
// reaches a caller, writing nothing back. The notice is logged once, by EndAtOnce.
[[noreturn]] void NoLineAtDescriptor(Door& door, const std::string& why) {
  const std::string n = std::to_string(door.st.LineDescriptor);
  const std::string notice = "The caller's line, descriptor " + n + " (/FD:" + n + "), " + why;
  door.os.screen.Bell();
  LocalMessage(door, "");
  LocalWrite(door, notice + "\r\n", Attr(kBrightWhite, kBlack));
  Delay(door, 3);
  EndAtOnce(door, notice);
}

// The caller's line: the descriptor of "/FD:n"; else the socket that a DOOR32.SYS of comm
// type 2 names; else, with "/FD", standard input and output; else the serial line. A line on
// a descriptor goes through the driver, as "/FD" does. The socket of a DOOR32.SYS carries the
// telnet protocol; any other line does when "/TELNET" says so (a socket named by "/FD:n" too,
// so that a BBS which decodes telnet itself can hand its socket over). "/UTF8" applies to
// every line.
void ChooseCallerLine(Door& door) {
  FrameworkState& st = door.st;
  const CallerRecord& rec = door.caller;
  System& system = door.os.system;
  LineChoice choice{.telnet = st.TelnetLine == 1, .utf8 = st.Utf8Line == 1};
  if (st.LineDescriptor >= 0) {
    switch (system.KindOfDescriptor(st.LineDescriptor)) {
      case DescriptorKind::kClosed:
        NoLineAtDescriptor(door, "is not open");
      case DescriptorKind::kOther:
        NoLineAtDescriptor(door, "is not a socket, pipe or terminal");
      default:
        break;
    }
    choice.fd = st.LineDescriptor;
  } else if (rec.CommType == 2 && rec.CommHandle >= 0 &&
             system.KindOfDescriptor(rec.CommHandle) == DescriptorKind::kSocket) {
    choice.fd = rec.CommHandle;
    choice.telnet = true;
  }
  if (choice.fd >= 0) st.FossilMode = 1;
  door.os.line.Choose(choice);
}

void RequireDosThree(Door& door) {
  int major = 0, minor = 0;
  DosVersion(door, major, minor);
  if (major >= 3) return;
  Screen& screen = door.os.screen;
  screen.Bell();
  screen.ClearRows(screen.window_top(), screen.window_bottom(), kAttrNormal);
  screen.SetCursor(screen.window_top(), 1);
  LocalMessage(door, "");
  LocalMessage(door, "This program requires the use of DOS 3.x and above!!");
  screen.Bell();
  Delay(door, 3);
  ExitDoor(door, "N");
}

[[noreturn]] void NoConfigurationPath(Door& door) {
  ErrorBanner(door, kBannerAttr);
  LocalMessageAt(door, 20, 20, "No Configuration file has been specified!", kAttrNormal);
  Delay(door, 3);
  EndAtOnce(door, "no configuration file was named on the command line", true);
}

// The most lines of the configuration file that start-up takes: four, and two more for a
// GTUSER.BBS drop file.
constexpr size_t kConfigLinesRead = 6;

// Reads the configuration file's first four lines; the next two stay for the dispatch.
void ReadConfiguration(Door& door) {
  std::string content;
  try {
    content = ReadTextHead(door.os.files, door.st.ConfigPath, kConfigLinesRead);
  } catch (const Fault& fault) {
    NoteStartFailure(door,
                     "the configuration file " + door.st.ConfigPath +
                         " cannot be read: " + FaultMessage(fault.number()),
                     true);
    throw;
  }
  door.st.ConfigLines = SplitLines(content);
  door.st.ConfigNextLine = 0;
  std::string* targets[] = {&door.caller.DropFilePath, &door.caller.BbsName,
                            &door.caller.SysopFirstName, &door.caller.SysopLastName};
  for (std::string* target : targets) {
    if (door.st.ConfigNextLine >= door.st.ConfigLines.size()) {
      NoteStartFailure(door,
                       "the configuration file " + door.st.ConfigPath +
                           " has fewer than four lines",
                       false);
      throw Fault(kFaultInputPastEnd, 0, "configuration file has fewer than four lines");
    }
    *target = Trim(door.st.ConfigLines[door.st.ConfigNextLine++]);
  }
}

// Replaces the first occurrence of each place-holder by its environment variable.
void ExpandPlaceHolders(Door& door, std::string& path) {
  static const char* const kNames[] = {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"};
  for (const char* name : kNames) {
    std::string marker = std::string("%") + name + "%";
    size_t at = path.find(marker);
    if (at != std::string::npos) path.replace(at, marker.size(), door.os.system.GetEnv(name));
  }
}

[[noreturn]] void ConfigurationError(Door& door) {
  door.os.screen.Bell();
  LocalMessage(door, "");
  LocalMessage(door, "Configuration error!  You must specify the path to one of the following:");
  LocalMessage(door, "DOOR32.SYS, USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
  LocalMessage(door, "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS");
  Delay(door, 3);
  EndAtOnce(door, "Configuration error: line 1 of " + door.st.ConfigPath + " names " +
                      door.caller.DropFilePath + ", which is no drop file the door reads");
}

// The next configuration line, if the file is not at its end.
std::optional<std::string> NextConfigLine(Door& door) {
  if (door.st.ConfigNextLine >= door.st.ConfigLines.size()) return std::nullopt;
  return door.st.ConfigLines[door.st.ConfigNextLine++];
}

// A reader that found nothing to go on ends the door at once, writing nothing back: silently
// (a PCBoard caller who has already gone), or after its word to the sysop.
void EndUnlessRead(Door& door, const DropRead& read) {
  if (read.read) return;
  if (!read.sysop_message.empty()) {
    door.os.screen.Bell();
    LocalMessage(door, std::string(read.sysop_message));
    DelayOrKey(door, 4);
    EndAtOnce(door, std::string(read.sysop_message) + " (" + door.caller.DropFilePath + ")");
  }
  EndAtOnce(door, "the caller was gone before the door started: the drop file " +
                      door.caller.DropFilePath + " has no connect speed");
}

}  // namespace

int32_t LineDescriptorOption(std::string_view command_line) {
  constexpr std::string_view kWord = "/FD:";
  for (size_t at = command_line.find(kWord); at != std::string_view::npos;
       at = command_line.find(kWord, at + 1)) {
    if (at > 0 && command_line[at - 1] != ' ') continue;
    size_t end = at + kWord.size();
    int64_t fd = 0;
    while (end < command_line.size() && command_line[end] >= '0' && command_line[end] <= '9') {
      fd = fd * 10 + (command_line[end] - '0');
      if (fd > INT32_MAX) fd = INT32_MAX;  // no such descriptor: it is found not open
      ++end;
    }
    if (end > at + kWord.size() && (end == command_line.size() || command_line[end] == ' ')) {
      return static_cast<int32_t>(fd);
    }
  }
  return -1;
}

void SetCommandLine(Door& door, int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  line = std::string(TrimStart(line));
  door.st.RawCommandLine = line;
  door.st.CommandLine = UpperCase(line);
}

void CheckDropFile(Door& door, const std::string& path, int fault_code) {
  if (FileExists(door, path)) return;
  NoteStartFailure(door, "the drop file " + path + " cannot be read", false);
  Screen& screen = door.os.screen;
  screen.ClearRows(screen.window_top(), screen.window_bottom(), kAttrNormal);
  screen.Bell();
  LocalMessageAt(door, 19, 20, "Error reading System File!!", Attr(kLightRed, kBlack));
  DelayOrKey(door, 4);
  ReportError(door, kFaultFileNotFound, fault_code);
}

void ReadDropFile(Door& door) {
  CallerRecord& rec = door.caller;
  // The path was upper-cased before the place-holders went in; the test is case-blind.
  const DropFormat format = ChooseDropFormat(UpperCase(rec.DropFilePath));
  const DropReadContext context{
      .files = door.os.files,
      .now = door.os.clock.Now(),
      .pcbdat = door.os.system.GetEnv("PCBDAT"),
      .require_file = [&door](const std::string& path,
                              int fault_code) { CheckDropFile(door, path, fault_code); },
      .next_config_line = [&door] { return NextConfigLine(door); },
  };
  if (format.read == nullptr) ConfigurationError(door);
  EndUnlessRead(door, format.read(context, format.fault_code, rec));
}

void InitDoor(Door& door) {
  FrameworkState& st = door.st;
  CallerRecord& rec = door.caller;
  Platform& os = door.os;

  RequireDosThree(door);
  rec.SysopTimeAdjust = 0;
  LocalTime now = os.clock.Now();
  st.DoorStartMinute = static_cast<int16_t>(now.hour * 60 + now.minute);
  st.LastKeyTime = SecondsNow(door);
  st.CurRow = 1;
  st.CurCol = 1;
  st.ConfigPath = st.RawCommandLine;
  ReadLineOptions(door);
  size_t blank = st.ConfigPath.find(' ');
  if (blank != std::string::npos) st.ConfigPath.resize(blank + 1);

  if (Holds(st.CommandLine, "LOCAL")) {
    SetLocalCaller(now, rec);
  } else {
    st.ConfigPath = Trim(st.ConfigPath);
    if (st.ConfigPath.empty()) NoConfigurationPath(door);
    ReadConfiguration(door);
    rec.DropFilePath = UpperCase(Trim(rec.DropFilePath));
    ExpandPlaceHolders(door, rec.DropFilePath);
    rec.SysopName = rec.SysopFirstName + " " + rec.SysopLastName;
    // A write-back killed in the middle by an earlier visit may have left its temporary file.
    os.files.RemoveStaleTemporaries(rec.DropFilePath);
    ReadDropFile(door);
  }

  ApplyFinishingRules(rec);
  if (!Holds(st.CommandLine, "LOCAL")) ChooseCallerLine(door);
  // Through the driver the caller is always on the line (the door's standard input and output,
  // or the connection of a descriptor), even when the drop file marks the call local (hosts do
  // so for a login at their own console).
  if (st.FossilMode == 1 && !Holds(st.CommandLine, "LOCAL")) rec.LocalMode = 0;

  // A caller at the door's own keyboard with no keyboard there: a host that runs the door on
  // its standard input and output, with a drop file that marks the call local, and no "/FD".
  // Nobody could play; the sysop learns why instead of finding a door waiting for 4 minutes.
  if (rec.LocalMode == 1 && door.Headless && !Holds(st.CommandLine, "LOCAL")) {
    EndAtOnce(door,
              "no caller line and no sysop screen: the drop file marks the call local and the "
              "command line has no /FD (a BBS that runs the door on standard input and output "
              "needs /FD, one that hands over a socket /FD:n)");
  }

  StatusLine(door);
  st.CurRow = static_cast<int16_t>(os.screen.cursor_row());
  st.CurCol = static_cast<int16_t>(os.screen.cursor_col());
  if (rec.LocalMode != 1) OpenCallerLine(door);
}

}  // namespace lintel
