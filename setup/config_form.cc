/*
 * Walks the kEntries table from top to bottom: RunConfigForm draws each label, ReadItem has the
 * one EntryEditor read the field until SavedEntry accepts the text, and the item goes into
 * ConfigEntries through the row's member pointer. The file is not touched until the last entry is
 * in, so a cancel at any entry leaves it alone. The end messages go through PrintLine, which puts
 * the same text on the screen and into the outcome's closing_lines.
 */
#include "setup/config_form.h"

#include <optional>

#include "platform/fault.h"
#include "setup/config_entries.h"
#include "setup/entry_editor.h"

namespace bramcfg {

using lintel::Attr;
using lintel::Fault;
using lintel::FaultMessage;
using lintel::kAttrNormal;
using lintel::kBlack;
using lintel::kBlue;
using lintel::kBrightWhite;
using lintel::kLightBlue;
using lintel::kLightCyan;
using lintel::kLightRed;
using lintel::kYellow;
using lintel::Platform;
using lintel::Presenter;
using lintel::Screen;

namespace {

using bramwell::ConfigEntries;
using bramwell::ConfigFileText;
using bramwell::kConfigFileName;
using bramwell::kDefaultQuestionsEntry;

constexpr char kTitle[] = " BRAMWELL TRIVIA CONFIGURATION PROGRAM ";
constexpr char kExample[] = "  eg. c:\\wc40\\wcwork\\node1\\door.sys  ";
constexpr char kRedo[] = "Redo from start";
constexpr char kIncomplete[] = "ALL information MUST be completed!  Install NOT complete!";
constexpr char kSaved[] = "Thank You.  Information has been saved to BRAMWELL.CFG";
constexpr char kReadDoc[] = "Make sure to read BRAMWELL.DOC for operation instructions!";

constexpr uint8_t kBrightOnBlue = Attr(kBrightWhite, kBlue);
constexpr uint8_t kLabelAttr = Attr(kLightCyan, kBlack);
constexpr int kEndRow = 18;

struct FormEntry {
  const char* label;  // at column 1 of the entry's row
  int row;
  int col;    // of the field
  int width;  // blanks of the field
  uint8_t typing_attr;
  std::string ConfigEntries::*value;
  const char* shown;   // shown in the field before typing
  bool comma_allowed;  // in double quotes; never in the drop-file path
};

// Table order is reading order. The rows lie two apart, which leaves the row below each entry free
// for the "Redo from start" notice. The width sizes the blanks and does not limit the text: a
// 69-character path typed at column 36 fills the 45 columns to the edge and puts its last 24
// characters on row 9.
constexpr FormEntry kEntries[] = {
    {"Enter Full Path to your Drop File:", 8, 36, 37, Attr(kYellow, kBlue),
     &ConfigEntries::drop_file_path, "", false},
    {"Enter your BBS Name              :", 10, 36, 34, Attr(kYellow, kBlue),
     &ConfigEntries::bbs_name, "", true},
    {"Enter Sysop's FIRST Name         :", 12, 36, 33, Attr(kYellow, kBlue),
     &ConfigEntries::sysop_first_name, "", true},
    {"Enter Sysop's LAST Name          :", 14, 36, 33, Attr(kBrightWhite, kBlue),
     &ConfigEntries::sysop_last_name, "", true},
    {"Number of questions per day:", 16, 70, 3, Attr(kBrightWhite, kBlue),
     &ConfigEntries::questions_per_day, kDefaultQuestionsEntry, true},
};

// One entry, read again after "Redo from start" until it can be saved (SavedEntry).
std::optional<std::string> ReadItem(EntryEditor& editor, const FormEntry& entry) {
  EntryField field{entry.row,         entry.col,   entry.width,
                   entry.typing_attr, entry.shown, kBrightOnBlue};
  for (;;) {
    std::optional<std::string> typed = editor.Read(field);
    if (!typed) return std::nullopt;
    std::optional<std::string> item = SavedEntry(*typed, entry.comma_allowed);
    if (item) return item;
    // Erase must come first: it puts back the cells under the typed text, which may reach into the
    // row below. Notice then saves that restored row. The other way round, long text would be
    // saved as the notice's background and come back with the next key.
    editor.Erase();
    editor.Notice(entry.row + 1, 1, kRedo, Attr(kLightRed, kBlack));
  }
}

// Prints a line at the cursor in `attr` and ends it, as a program's text output does.
void PrintLine(Screen& screen, uint8_t attr, const std::string& text, FormOutcome& outcome) {
  screen.SetTextAttr(attr);
  for (char c : text) screen.Teletype(static_cast<uint8_t>(c));
  screen.Teletype('\r');
  screen.Teletype('\n');
  outcome.closing_lines.push_back(text);
}

}  // namespace

FormOutcome RunConfigForm(Platform& os) {
  Screen& screen = os.screen;
  Presenter& presenter = os.presenter;
  FormOutcome outcome;
  screen.SetWindow(1, Screen::kRows);
  screen.ClearRows(1, Screen::kRows, kAttrNormal);
  screen.SetCursor(1, 1);
  screen.PutText(2, 20, kTitle, kBrightOnBlue);
  screen.PutText(7, 36, kExample, kBrightOnBlue);

  EntryEditor editor(os);
  ConfigEntries entries;
  for (const FormEntry& entry : kEntries) {
    screen.PutText(entry.row, 1, entry.label, kLabelAttr);
    std::optional<std::string> item = ReadItem(editor, entry);
    if (!item) {
      // The result still holds its initial kCancelled, and what was typed stays on the screen.
      screen.SetTextAttr(kAttrNormal);
      return outcome;  // cancelled
    }
    // Parsed as entries.*(entry.value): the row's pointer picks the member to fill.
    entries.*entry.value = *item;
  }
  // Enter alone gives an empty item, because the "20" shown in the field is not part of the typed
  // text.
  if (entries.questions_per_day.empty()) entries.questions_per_day = kDefaultQuestionsEntry;

  screen.SetCursor(kEndRow, 1);
  if (!TextEntriesComplete(entries)) {
    PrintLine(screen, Attr(kLightRed, kBlack), kIncomplete, outcome);
    outcome.result = FormOutcome::kIncomplete;
  } else {
    // Both lines are printed and presented before the write, so when it fails they stay and the
    // error follows as a third line, on row 20.
    PrintLine(screen, Attr(kLightBlue, kBlack), kSaved, outcome);
    PrintLine(screen, Attr(kLightBlue, kBlack), kReadDoc, outcome);
    presenter.Present(screen);
    try {
      os.files.Replace(kConfigFileName, ConfigFileText(entries));
      // Reached only when Replace has not thrown.
      outcome.result = FormOutcome::kSaved;
    } catch (const Fault& fault) {
      PrintLine(screen, Attr(kLightRed, kBlack),
                std::string("ERROR: BRAMWELL.CFG was NOT saved (") + FaultMessage(fault.number()) +
                    ")!",
                outcome);
      outcome.result = FormOutcome::kSaveFailed;
      outcome.error = fault.what();
    }
  }
  screen.SetTextAttr(kAttrNormal);
  presenter.Present(screen);
  return outcome;
}

}  // namespace bramcfg
