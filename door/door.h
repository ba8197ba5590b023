// The door's one context: the platform it runs on, the game's identity texts, the caller record
// and the framework's state. Exactly one Door exists for a visit; it is created by main() and
// handed to every routine, which read and write its fields directly.
#ifndef DOOR_DOOR_H_
#define DOOR_DOOR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "door/caller_keys.h"
#include "dropfile/caller_record.h"
#include "platform/platform.h"

namespace lintel {

// Exit statuses of the program. The ordinary end through ExitDoor reports success to the BBS;
// a fault end and the immediate ends of start-up report failure.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;

// Thrown by ExitDoor and ReportError once their work is done: it unwinds to main(), which
// returns the status, so that every guard on the way restores what it holds. Not derived from
// std::exception, so no fault trap catches it.
struct DoorEnd {
  int status;
};

// The door's identity, set by the game before InitDoor.
struct Identity {
  std::string ProgramName;     // "BRAMQUIZ"
  std::string ProgramVersion;  // " v2.5"
  std::string BulletinBase;    // "BRAMWEL"
  int16_t IdleLimit = 0;       // keyboard inactivity limit in seconds
};

// Framework state shared by the door's routines.
struct FrameworkState {
  // The command line as DOS passes it: argv[1..] joined with single blanks, leading blanks
  // removed. CommandLine is its upper-cased copy, which every test runs on; RawCommandLine
  // keeps the letters as typed for ConfigPath (Linux file names are case-sensitive).
  std::string CommandLine;
  std::string RawCommandLine;
  std::string ConfigPath;

  int16_t FossilMode = 0;  // 1: the caller's line is the door's standard input and output
  // "/FD:n": the descriptor n, which is the caller's line instead; -1 without it.
  int32_t LineDescriptor = -1;
  int16_t TelnetLine = 0;  // 1: "/TELNET", the caller's line carries the telnet protocol
  int16_t Utf8Line = 0;    // 1: "/UTF8", the caller's terminal speaks UTF-8
  int16_t IrqNumber = 0;
  int16_t FossilAnswer = 0;
  int16_t DoorStartMinute = 0;
  int32_t LastKeyTime = 0;
  // Where the caller's byte stream stands: inside a key's control sequence or not, after a CR
  // or not. Kept from one input to the next, since a sequence or a CR LF may be read in two.
  CallerKeyDecoder CallerKeys;
  int16_t DoorMinutes = 0;

  // Tracked cursor of the caller's screen, rows 1-23 and columns 1-80.
  int16_t CurRow = 1;
  int16_t CurCol = 1;
  int16_t MarkupOff = 0;
  int16_t PauseShown = 0;
  int16_t HelpShown = 0;
  int16_t ChatActive = 0;
  // Minute of the day at which the running chat began.
  int16_t ChatStartMinute = 0;
  std::string LastInput;

  // The configuration file's lines, read whole at start-up, and the next one the dispatch
  // takes after line 4 (GTUSER.BBS reads lines 5 and 6).
  std::vector<std::string> ConfigLines;
  size_t ConfigNextLine = 0;

  // Carrier-loss event of the serial layer: raised while sending or testing the line, taken up
  // at the door's poll points (TakeUpEvents, door/serial.h).
  bool CarrierEventEnabled = false;
  bool CarrierEventRaised = false;
  // What the door sent to the caller since it last waited: it goes out in one write when the
  // door next waits, when the line closes, or once a block is full (door/serial.h).
  std::string SendBuffer;
  // Set once ExitDoor or ReportError runs: no event is taken up after that.
  bool Ending = false;
  // SecondsNow of the last 30-second status refresh, or -1.
  int32_t LastStatusRefresh = -1;
  // The plain top-ten bulletin's path as the latest ReadTopTen found it.
  std::string BulletinPath;
  // What start-up ended on, in one line for the sysop, and whether the command line was at
  // fault (the usage follows it); empty while start-up has not failed.
  std::string StartFailure;
  bool StartFailureShowsUsage = false;
};

struct Door {
  explicit Door(Platform& platform) : os(platform) {}
  Platform& os;
  Identity id;
  CallerRecord caller;
  FrameworkState st;
  // True when no sysop terminal shows the local screen (a door running headless under a BBS):
  // sysop-only messages then also go to the system log.
  bool Headless = false;
};

// Sysop-only messages on the local screen, by teletype output; nothing reaches the caller.
// LocalMessage and LocalMessageAt also put the text in the system log when the door runs
// headless, so that a sysop can find out why a door under a BBS ended.
// Writes at the cursor in the current colour; `newline` ends the line with CR LF.
void LocalMessage(Door& door, const std::string& text, bool newline = true);
// Writes from (row, col) in `attr`, then puts the colour back to bright white on black.
void LocalMessageAt(Door& door, int row, int col, const std::string& text, uint8_t attr,
                    bool newline = false);
// Writes a piece of a message at the cursor in `attr`, without logging it.
void LocalWrite(Door& door, const std::string& text, uint8_t attr);

}  // namespace lintel

#endif  // DOOR_DOOR_H_
