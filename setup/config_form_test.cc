#include "setup/config_form.h"

#include <cerrno>
#include <initializer_list>
#include <string>

#include "gtest/gtest.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/testing/caller_screen.h"
#include "platform/testing/fakes.h"
#include "platform/testing/faulty_files.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

namespace bramcfg {

using lintel::Attr;
using lintel::ExtendedKey;
using lintel::FakeClock;
using lintel::FakeKeyboard;
using lintel::FakeLine;
using lintel::FakeSystem;
using lintel::FakeWaiter;
using lintel::FaultyFiles;
using lintel::kAttrNormal;
using lintel::kBlack;
using lintel::kBlue;
using lintel::kBrightWhite;
using lintel::kScanLeft;
using lintel::kYellow;
using lintel::Legend;
using lintel::NullPresenter;
using lintel::Platform;
using lintel::PosixFiles;
using lintel::SameScreen;
using lintel::Screen;
using lintel::ScreenShot;
using lintel::SetRow;
using lintel::Shot;
using lintel::TempDir;

namespace {

constexpr char kPath[] = "c:\\wc40\\wcwork\\node1\\door.sys";

// Letters of the form's colours on blue: the fields' blanks, the title and what is typed in
// bright white, and the typing of the first three entries in yellow.
const Legend kFormLegend = {{'f', Attr(kBlack, kBlue)},
                            {'t', Attr(kBrightWhite, kBlue)},
                            {'e', Attr(kYellow, kBlue)}};

// The form as it opens: the title, the example and the first entry waiting.
const ScreenShot kOpenedForm = Shot(R"(

                    BRAMWELL TRIVIA CONFIGURATION PROGRAM




                                     eg. c:\wc40\wcwork\node1\door.sys
Enter Full Path to your Drop File:

















)",
                                    R"(

                   ttttttttttttttttttttttttttttttttttttttt




                                   ttttttttttttttttttttttttttttttttttttt
CCCCC CCCC CCCC CC CCCC CCCC CCCCC fffffffffffffffffffffffffffffffffffff

















)");

// The form filled in with kPath, "Bramwell BBS", "Ann", "Smith" and "15", and saved.
const ScreenShot kSavedForm = Shot(R"(

                    BRAMWELL TRIVIA CONFIGURATION PROGRAM




                                     eg. c:\wc40\wcwork\node1\door.sys
Enter Full Path to your Drop File: c:\wc40\wcwork\node1\door.sys

Enter your BBS Name              : Bramwell BBS

Enter Sysop's FIRST Name         : Ann

Enter Sysop's LAST Name          : Smith

Number of questions per day:                                         15

Thank You.  Information has been saved to BRAMWELL.CFG
Make sure to read BRAMWELL.DOC for operation instructions!






)",
                                   R"(

                   ttttttttttttttttttttttttttttttttttttttt




                                   ttttttttttttttttttttttttttttttttttttt
CCCCC CCCC CCCC CC CCCC CCCC CCCCC eeeeeeeeeeeeeeeeeeeeeeeeeeeeeffffffff

CCCCC CCCC CCC CCCC              C eeeeeeeeeeeeffffffffffffffffffffff

CCCCC CCCCCCC CCCCC CCCC         C eeeffffffffffffffffffffffffffffff

CCCCC CCCCCCC CCCC CCCC          C tttttffffffffffffffffffffffffffff

CCCCCC CC CCCCCCCCC CCC CCCC                                         ttf

BBBBB BBBB  BBBBBBBBBBB BBB BBBB BBBBB BB BBBBBBBBBBBB
BBBB BBBB BB BBBB BBBBBBBBBBBB BBB BBBBBBBBB BBBBBBBBBBBBB






)");

// kSavedForm with the questions entry as it is when Enter alone took the "20".
ScreenShot SavedWithTwenty() {
  ScreenShot shot = kSavedForm;
  SetRow(shot, 16, "Number of questions per day:                                         20",
         "CCCCCC CC CCCCCCCCC CCC CCCC                                         ttf");
  return shot;
}

// kSavedForm as it stood while row `row` was read: the rows from there on not drawn yet, and
// that row's label and field.
ScreenShot ReadingRow(int row, const char* label, const char* colours) {
  ScreenShot shot = kSavedForm;
  for (int r = row; r <= Screen::kRows; ++r) SetRow(shot, r, "", "");
  SetRow(shot, row, label, colours);
  return shot;
}

class ConfigFormTest : public ::testing::Test {
 protected:
  FormOutcome Run() { return RunConfigForm(os); }
  // Types each entry and Enter after it. When the keys run out the form reads as cancelled,
  // which leaves the screen as it stood at that moment.
  void Enter(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) {
      keyboard.Type(entry);
      keyboard.Press("\r");
    }
  }
  // The whole form as the sysop sees it.
  ScreenShot Form() const {
    return {ScreenText(screen, 1, Screen::kRows), ColourMap(screen, 1, Screen::kRows, kFormLegend)};
  }
  std::optional<std::string> Config() const {
    if (!dir.Exists("bramwell.cfg")) return std::nullopt;
    return dir.Read("bramwell.cfg");
  }

  TempDir dir;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  Screen screen;
  NullPresenter presenter;
  PosixFiles disk{dir.path()};
  FaultyFiles files{disk};
  FakeSystem system;
  FakeLine no_line{clock};
  FakeWaiter waiter{clock, no_line, keyboard};
  Platform os{clock, files, system, no_line, keyboard, screen, presenter, waiter};
};

TEST_F(ConfigFormTest, TheFormOpensOnTheDropFilePath) {
  FormOutcome outcome = Run();  // no key comes
  EXPECT_EQ(outcome.result, FormOutcome::kCancelled);
  EXPECT_TRUE(SameScreen(Form(), kOpenedForm));
  EXPECT_EQ(screen.cursor_row(), 8);
  EXPECT_EQ(screen.cursor_col(), 36);
  EXPECT_EQ(Config(), std::nullopt);
  EXPECT_TRUE(outcome.closing_lines.empty());
}

TEST_F(ConfigFormTest, ACompleteFormIsSavedAsFiveLines) {
  Enter({kPath, "Bramwell BBS", "Ann", "Smith", "15"});
  FormOutcome outcome = Run();
  EXPECT_EQ(outcome.result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n15\r\n");

  // Typing colours: yellow on blue for the first three, bright white on blue for the rest; the
  // rest of a field keeps its blanks, and the "20" went with the first key.
  EXPECT_TRUE(SameScreen(Form(), kSavedForm));
  EXPECT_EQ(screen.cursor_row(), 20);
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_EQ(screen.text_attr(), kAttrNormal);
  EXPECT_EQ(
      outcome.closing_lines,
      (std::vector<std::string>{"Thank You.  Information has been saved to BRAMWELL.CFG",
                                "Make sure to read BRAMWELL.DOC for operation instructions!"}));
}

TEST_F(ConfigFormTest, EnterOnTheQuestionsEntryWritesTwentyAndEntriesAreTrimmed) {
  keyboard.Type("   ");  // blanks only over the "20": still empty
  Enter({"  " + std::string(kPath) + "  ", " Bramwell BBS", "Ann  ", "Smith", ""});
  // The blanks typed first went into the path entry; the questions entry got Enter alone.
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n20\r\n");
  ScreenShot form = SavedWithTwenty();
  SetRow(form, 8, "Enter Full Path to your Drop File:      c:\\wc40\\wcwork\\node1\\door.sys",
         "CCCCC CCCC CCCC CC CCCC CCCC CCCCC eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef");
  SetRow(form, 10, "Enter your BBS Name              :  Bramwell BBS",
         "CCCCC CCCC CCC CCCC              C eeeeeeeeeeeeefffffffffffffffffffff");
  SetRow(form, 12, "Enter Sysop's FIRST Name         : Ann",
         "CCCCC CCCCCCC CCCCC CCCC         C eeeeeffffffffffffffffffffffffffff");
  EXPECT_TRUE(SameScreen(Form(), form));
}

TEST_F(ConfigFormTest, AMissingTextEntrySavesNothingAndKeepsTheOldFile) {
  const std::string old = "old\r\nfile\r\n";
  // The row of each missing entry: blanks typed into the first three, nothing into the last.
  const struct {
    int row;
    const char* text;
    const char* colours;
  } rows[] = {
      {8, "Enter Full Path to your Drop File:",
       "CCCCC CCCC CCCC CC CCCC CCCC CCCCC eeeffffffffffffffffffffffffffffffffff"},
      {10, "Enter your BBS Name              :",
       "CCCCC CCCC CCC CCCC              C eeefffffffffffffffffffffffffffffff"},
      {12, "Enter Sysop's FIRST Name         :",
       "CCCCC CCCCCCC CCCCC CCCC         C eeeffffffffffffffffffffffffffffff"},
      {14, "Enter Sysop's LAST Name          :",
       "CCCCC CCCCCCC CCCC CCCC          C fffffffffffffffffffffffffffffffff"},
  };
  for (int missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    dir.Write("bramwell.cfg", old);
    screen = Screen();
    std::vector<std::string> entries = {kPath, "Bramwell BBS", "Ann", "Smith", "20"};
    entries[static_cast<size_t>(missing)] = missing == 3 ? "" : "   ";
    for (const std::string& entry : entries) Enter({entry});
    FormOutcome outcome = Run();
    EXPECT_EQ(outcome.result, FormOutcome::kIncomplete);
    EXPECT_EQ(Config(), old);
    ScreenShot form = SavedWithTwenty();
    const auto& row = rows[missing];
    SetRow(form, row.row, row.text, row.colours);
    SetRow(form, 18, "ALL information MUST be completed!  Install NOT complete!",
           "RRR RRRRRRRRRRR RRRR RR RRRRRRRRRR  RRRRRRR RRR RRRRRRRRR");
    SetRow(form, 19, "", "");
    EXPECT_TRUE(SameScreen(Form(), form));
    EXPECT_EQ(screen.text_attr(), kAttrNormal);
    EXPECT_EQ(outcome.closing_lines,
              std::vector<std::string>{
                  "ALL information MUST be completed!  Install NOT complete!"});
  }
}

TEST_F(ConfigFormTest, AnEntryWithAnUnquotedCommaIsReadAgain) {
  Enter({kPath, "Bramwell, BBS"});
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);  // the keys ran out at the retry
  ScreenShot retry =
      ReadingRow(10, "Enter your BBS Name              :",
                 "CCCCC CCCC CCC CCCC              C ffffffffffffffffffffffffffffffffff");
  SetRow(retry, 11, "Redo from start", "RRRR RRRR RRRRR");
  EXPECT_TRUE(SameScreen(Form(), retry));
  EXPECT_EQ(screen.cursor_row(), 10);
  EXPECT_EQ(screen.cursor_col(), 36);

  screen = Screen();
  Enter({kPath, "Bramwell, BBS", "\"Bramwell, BBS\"", "Ann", "Smith, Jr", "Smith", "20"});
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\n\"Bramwell, BBS\"\r\nAnn\r\nSmith\r\n20\r\n");
  // The notice went with the first key of the retry.
  ScreenShot saved = SavedWithTwenty();
  SetRow(saved, 10, "Enter your BBS Name              : \"Bramwell, BBS\"",
         "CCCCC CCCC CCC CCCC              C eeeeeeeeeeeeeeefffffffffffffffffff");
  EXPECT_TRUE(SameScreen(Form(), saved));
}

TEST_F(ConfigFormTest, AQuotedPathIsSavedAsTheStartUpReadsIt) {
  // A comma in the path can never work: it is typed again, quoted or not.
  Enter({"\"/home/bbs,1/door.sys\"", "/home/bbs,1/door.sys", "\"/home/bbs/door.sys\"",
         "\"Bramwell BBS\"", "Ann", "Smith", "\"15\""});
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), "/home/bbs/door.sys\r\nBramwell BBS\r\nAnn\r\nSmith\r\n15\r\n");

  // An entry of two quotes is empty.
  dir.Write("bramwell.cfg", "old\r\n");
  screen = Screen();
  Enter({kPath, "\"\"", "Ann", "Smith", "20"});
  EXPECT_EQ(Run().result, FormOutcome::kIncomplete);
  EXPECT_EQ(Config(), "old\r\n");
  ScreenShot form = SavedWithTwenty();
  SetRow(form, 10, "Enter your BBS Name              : \"\"",
         "CCCCC CCCC CCC CCCC              C eeffffffffffffffffffffffffffffffff");
  SetRow(form, 18, "ALL information MUST be completed!  Install NOT complete!",
         "RRR RRRRRRRRRRR RRRR RR RRRRRRRRRR  RRRRRRR RRR RRRRRRRRR");
  SetRow(form, 19, "", "");
  EXPECT_TRUE(SameScreen(Form(), form));
}

TEST_F(ConfigFormTest, EscInTheQuestionsEntryShowsTwentyAgain) {
  Enter({kPath, "Bramwell BBS", "Ann", "Smith"});
  keyboard.Type("15\x1b");
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);  // the keys ran out in the entry
  ScreenShot form =
      ReadingRow(16, "Number of questions per day:                                         20",
                 "CCCCCC CC CCCCCCCCC CCC CCCC                                         ttf");
  EXPECT_TRUE(SameScreen(Form(), form));
  EXPECT_EQ(screen.cursor_col(), 70);

  // The next key takes the "20" away again, as the first one does; Enter alone writes it.
  screen = Screen();
  Enter({kPath, "Bramwell BBS", "Ann", "Smith"});
  keyboard.Type(
      "15\x1b"
      "7\x1b\r");
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n20\r\n");
  screen = Screen();
  Enter({kPath, "Bramwell BBS", "Ann", "Smith"});
  keyboard.Type(
      "15\x1b"
      "7\r");
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n7\r\n");
}

TEST_F(ConfigFormTest, BackspaceAndEscTakeTypedTextBack) {
  keyboard.Type("\b");  // nothing to take back
  keyboard.Type("abc\b\bd");
  keyboard.Press(ExtendedKey(kScanLeft));  // not an editing key here
  keyboard.Press("\r");
  keyboard.Type(
      "xyz\x1b"
      "Bramwell BBS\r");
  keyboard.Type("Ann\x01\r");  // another control key is not typed
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);
  // The taken-back "c" left a field blank.
  ScreenShot form =
      ReadingRow(14, "Enter Sysop's LAST Name          :",
                 "CCCCC CCCCCCC CCCC CCCC          C fffffffffffffffffffffffffffffffff");
  SetRow(form, 8, "Enter Full Path to your Drop File: ad",
         "CCCCC CCCC CCCC CC CCCC CCCC CCCCC eefffffffffffffffffffffffffffffffffff");
  EXPECT_TRUE(SameScreen(Form(), form));
  EXPECT_EQ(screen.cursor_row(), 14);
  EXPECT_EQ(screen.cursor_col(), 36);
}

TEST_F(ConfigFormTest, TextLongerThanTheFieldIsTakenWhole) {
  std::string long_path = "/home/bbs/" + std::string(50, 'n') + "/door.sys";  // 69 characters
  Enter({long_path, std::string(300, 'B'), "Ann", "Smith", "20"});
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  // The path runs on from row 8, column 36 to the end of the row and on into row 9; the name
  // runs on to row 13, and the next label and field are drawn over it.
  ScreenShot form = SavedWithTwenty();
  const std::string b45(45, 'B'), b80(80, 'B'), e45(45, 'e'), e80(80, 'e');
  SetRow(form, 8, "Enter Full Path to your Drop File: " + long_path.substr(0, 45),
         "CCCCC CCCC CCCC CC CCCC CCCC CCCCC " + e45);
  SetRow(form, 9, long_path.substr(45), std::string(24, 'e'));
  SetRow(form, 10, "Enter your BBS Name              : " + b45,
         "CCCCC CCCC CCC CCCC              C " + e45);
  SetRow(form, 11, b80, e80);
  SetRow(form, 12,
         "Enter Sysop's FIRST Name         :BAnn" + std::string(30, ' ') + b80.substr(0, 12),
         "CCCCC CCCCCCC CCCCC CCCC         Ceeee" + std::string(30, 'f') + e80.substr(0, 12));
  SetRow(form, 13, b80.substr(0, 50), e80.substr(0, 50));
  EXPECT_TRUE(SameScreen(Form(), form));
  // An entry stops at 255 characters; each key beyond sounds the bell.
  EXPECT_EQ(screen.bells(), 300 - 255);
  EXPECT_EQ(Config(), long_path + "\r\n" + std::string(255, 'B') + "\r\nAnn\r\nSmith\r\n20\r\n");
}

TEST_F(ConfigFormTest, AWriteFaultIsToldAfterTheSavedLinesAndKeepsTheOldFile) {
  dir.Write("bramwell.cfg", "old\r\n");
  files.FailEvery(FaultyFiles::Op::kReplace, EACCES);
  Enter({kPath, "Bramwell BBS", "Ann", "Smith", "20"});
  FormOutcome outcome = Run();
  EXPECT_EQ(outcome.result, FormOutcome::kSaveFailed);
  EXPECT_FALSE(outcome.error.empty());
  EXPECT_EQ(Config(), "old\r\n");
  ScreenShot form = SavedWithTwenty();
  SetRow(form, 20, "ERROR: BRAMWELL.CFG was NOT saved (Permission denied)!",
         "RRRRRR RRRRRRRRRRRR RRR RRR RRRRR RRRRRRRRRRR RRRRRRRR");
  EXPECT_TRUE(SameScreen(Form(), form));
  ASSERT_EQ(outcome.closing_lines.size(), 3u);
  EXPECT_EQ(outcome.closing_lines[2], "ERROR: BRAMWELL.CFG was NOT saved (Permission denied)!");
}

TEST_F(ConfigFormTest, CtrlCCancelsTheForm) {
  dir.Write("bramwell.cfg", "old\r\n");
  Enter({kPath, "Bramwell BBS"});
  keyboard.Type(
      "An\x03"
      "n\r");
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);
  EXPECT_EQ(Config(), "old\r\n");
  ScreenShot form =
      ReadingRow(12, "Enter Sysop's FIRST Name         : An",
                 "CCCCC CCCCCCC CCCCC CCCC         C eefffffffffffffffffffffffffffffff");
  EXPECT_TRUE(SameScreen(Form(), form));
  EXPECT_EQ(screen.text_attr(), kAttrNormal);
  EXPECT_EQ(keyboard.ReadKey(), "n");  // nothing read after the Ctrl-C
}

}  // namespace
}  // namespace bramcfg
