// The question files and the two logs of asked questions.
//
// Question files: "quesnu1" to "quesnu34" in the door's directory, each a file of 166-byte
// question records (their names and records: doordir/question_record.h) of which records 1 to
// 10 are asked, so 340 questions in all. A pick is a file number and a record number.
//
// AskedLog ("qask" + node + ".dat", one per node) lists the picks asked in this visit; the
// bonus-question log "qasked.dat", shared by all nodes, gets the pick of every bonus question.
// Both hold one pick a line: file number, comma, record number, CR LF ("12,7").
#ifndef GAME_QUESTION_FILES_H_
#define GAME_QUESTION_FILES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/door.h"
#include "game/game_state.h"

namespace bramwell {

inline constexpr char kBonusLogName[] = "qasked.dat";

// This node's asked-question log: "qask" and the node number, ".dat" (node 1: qask1.dat).
std::string AskedLogName(int node);
// A log line: "12,7" and CR LF.
std::string PickLine(const Pick& pick);
// The picks of a log's content, read two whole numbers at a time (numbers separated by commas,
// blanks or line ends); pairs that name no pick are left out.
std::vector<Pick> ReadPicks(std::string_view content);

// The pick of two successive draws of [0, 1): file whole part of (r1 x 34) + 1, record whole
// part of (r2 x 10) + 1.
Pick PickOf(double r1, double r2);

// True when a draw would give a pick (DrawPick below).
bool PickRemains(lintel::Door& door, const GameState& game);
// Draws a pick that is neither listed in the game's AskedLog nor known to be unreadable;
// nullopt when every pick is one or the other, so a draw never waits for ever.
std::optional<Pick> DrawPick(lintel::Door& door, GameState& game);

// Fetch of a regular question: reads the pick's record into game.question and appends the pick
// to AskedLog. A question file that is missing, or too short for the record, is not created: the
// caller is told "Notify SYSOP that Question file # n is MISSING" and pauses, the pick (the
// whole file when it is missing) is marked unreadable, and the result is false.
bool FetchRegular(lintel::Door& door, GameState& game, const Pick& pick);
// Fetch of the bonus question: as FetchRegular, but the pick goes to the bonus-question log.
bool FetchBonus(lintel::Door& door, GameState& game, const Pick& pick);

}  // namespace bramwell

#endif  // GAME_QUESTION_FILES_H_
