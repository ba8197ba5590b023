#include "setup/config_form.h"

#include <cerrno>
#include <initializer_list>
#include <string>

#include "gtest/gtest.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/testing/fakes.h"
#include "platform/testing/faulty_files.h"
#include "platform/testing/temp_dir.h"

namespace lintel {
namespace {

constexpr uint8_t kField = Attr(kBlack, kBlue);
constexpr char kPath[] = "c:\\wc40\\wcwork\\node1\\door.sys";

class ConfigFormTest : public ::testing::Test {
 protected:
  FormOutcome Run() { return RunConfigForm(screen, presenter, keyboard, files); }
  // Types each entry and Enter after it. When the keys run out the form reads as cancelled,
  // which leaves the screen as it stood at that moment.
  void Enter(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) {
      keyboard.Type(entry);
      keyboard.Press("\r");
    }
  }
  // A row's text without the blanks at its end.
  std::string Row(int row) const {
    std::string text = screen.RowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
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
};

TEST_F(ConfigFormTest, TheFormOpensOnTheDropFilePath) {
  FormOutcome outcome = Run();  // no key comes
  EXPECT_EQ(outcome.result, FormOutcome::kCancelled);
  for (int row = 1; row <= Screen::kRows; ++row) {
    SCOPED_TRACE(row);
    switch (row) {
      case 2:
        EXPECT_EQ(Row(row), "                    BRAMWELL TRIVIA CONFIGURATION PROGRAM");
        break;
      case 7:
        EXPECT_EQ(Row(row), "                                     eg. c:\\wc40\\wcwork\\node1\\door.sys");
        break;
      case 8:
        EXPECT_EQ(Row(row), "Enter Full Path to your Drop File:");
        break;
      default:
        EXPECT_EQ(Row(row), "");
    }
  }
  EXPECT_EQ(screen.at(2, 19).attr, kAttrNormal);
  EXPECT_EQ(screen.at(2, 20).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(2, 58).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(2, 59).attr, kAttrNormal);
  EXPECT_EQ(screen.at(7, 36).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(7, 72).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(8, 1).attr, Attr(kLightCyan, kBlack));
  EXPECT_EQ(screen.at(8, 34).attr, Attr(kLightCyan, kBlack));
  EXPECT_EQ(screen.at(8, 35).attr, kAttrNormal);
  EXPECT_EQ(screen.at(8, 36).attr, kField);
  EXPECT_EQ(screen.at(8, 72).attr, kField);
  EXPECT_EQ(screen.at(8, 73).attr, kAttrNormal);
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

  EXPECT_EQ(Row(8), std::string("Enter Full Path to your Drop File: ") + kPath);
  EXPECT_EQ(Row(10), "Enter your BBS Name              : Bramwell BBS");
  EXPECT_EQ(Row(12), "Enter Sysop's FIRST Name         : Ann");
  EXPECT_EQ(Row(14), "Enter Sysop's LAST Name          : Smith");
  EXPECT_EQ(Row(16), "Number of questions per day:                                         15");
  EXPECT_EQ(Row(17), "");
  EXPECT_EQ(Row(18), "Thank You.  Information has been saved to BRAMWELL.CFG");
  EXPECT_EQ(Row(19), "Make sure to read BRAMWELL.DOC for operation instructions!");
  EXPECT_EQ(Row(20), "");
  // Typing colours: yellow on blue for the first three, bright white on blue for the rest; the
  // rest of a field keeps its blanks.
  EXPECT_EQ(screen.at(8, 36).attr, Attr(kYellow, kBlue));
  EXPECT_EQ(screen.at(10, 47).attr, Attr(kYellow, kBlue));
  EXPECT_EQ(screen.at(10, 48).attr, kField);
  EXPECT_EQ(screen.at(12, 36).attr, Attr(kYellow, kBlue));
  EXPECT_EQ(screen.at(14, 36).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(16, 70).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(16, 72).attr, kField);  // the "20" went with the first key
  EXPECT_EQ(screen.at(18, 1).attr, Attr(kLightBlue, kBlack));
  EXPECT_EQ(screen.at(19, 1).attr, Attr(kLightBlue, kBlack));
  EXPECT_EQ(screen.cursor_row(), 20);
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_EQ(screen.text_attr(), kAttrNormal);
  EXPECT_EQ(outcome.closing_lines,
            (std::vector<std::string>{"Thank You.  Information has been saved to BRAMWELL.CFG",
                                      "Make sure to read BRAMWELL.DOC for operation instructions!"}));
}

TEST_F(ConfigFormTest, EnterOnTheQuestionsEntryWritesTwentyAndEntriesAreTrimmed) {
  keyboard.Type("   ");  // blanks only over the "20": still empty
  Enter({"  " + std::string(kPath) + "  ", " Bramwell BBS", "Ann  ", "Smith", ""});
  // The blanks typed first went into the path entry; the questions entry got Enter alone.
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n20\r\n");
  EXPECT_EQ(Row(16), "Number of questions per day:                                         20");
  EXPECT_EQ(screen.at(16, 70).attr, Attr(kBrightWhite, kBlue));
}

TEST_F(ConfigFormTest, AMissingTextEntrySavesNothingAndKeepsTheOldFile) {
  const std::string old = "old\r\nfile\r\n";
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
    EXPECT_EQ(Row(18), "ALL information MUST be completed!  Install NOT complete!");
    EXPECT_EQ(screen.at(18, 1).attr, Attr(kLightRed, kBlack));
    EXPECT_EQ(Row(19), "");
    EXPECT_EQ(screen.text_attr(), kAttrNormal);
    EXPECT_EQ(outcome.closing_lines,
              std::vector<std::string>{"ALL information MUST be completed!  Install NOT complete!"});
  }
}

TEST_F(ConfigFormTest, AnEntryWithAnUnquotedCommaIsReadAgain) {
  Enter({kPath, "Bramwell, BBS"});
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);  // the keys ran out at the retry
  EXPECT_EQ(Row(10), "Enter your BBS Name              :");
  EXPECT_EQ(screen.at(10, 36).attr, kField);
  EXPECT_EQ(Row(11), "Redo from start");
  EXPECT_EQ(screen.at(11, 1).attr, Attr(kLightRed, kBlack));
  EXPECT_EQ(screen.cursor_row(), 10);
  EXPECT_EQ(screen.cursor_col(), 36);

  screen = Screen();
  Enter({kPath, "Bramwell, BBS", "\"Bramwell, BBS\"", "Ann", "Smith, Jr", "Smith", "20"});
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(),
            std::string(kPath) + "\r\n\"Bramwell, BBS\"\r\nAnn\r\nSmith\r\n20\r\n");
  EXPECT_EQ(Row(11), "");  // the notice went with the first key of the retry
  EXPECT_EQ(Row(15), "");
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
  EXPECT_EQ(Row(18), "ALL information MUST be completed!  Install NOT complete!");
}

TEST_F(ConfigFormTest, EscInTheQuestionsEntryShowsTwentyAgain) {
  Enter({kPath, "Bramwell BBS", "Ann", "Smith"});
  keyboard.Type("15\x1b");
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);  // the keys ran out in the entry
  EXPECT_EQ(Row(16), "Number of questions per day:                                         20");
  EXPECT_EQ(screen.at(16, 70).attr, Attr(kBrightWhite, kBlue));
  EXPECT_EQ(screen.at(16, 72).attr, kField);
  EXPECT_EQ(screen.cursor_col(), 70);

  // The next key takes the "20" away again, as the first one does; Enter alone writes it.
  screen = Screen();
  Enter({kPath, "Bramwell BBS", "Ann", "Smith"});
  keyboard.Type("15\x1b" "7\x1b\r");
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n20\r\n");
  screen = Screen();
  Enter({kPath, "Bramwell BBS", "Ann", "Smith"});
  keyboard.Type("15\x1b" "7\r");
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  EXPECT_EQ(Config(), std::string(kPath) + "\r\nBramwell BBS\r\nAnn\r\nSmith\r\n7\r\n");
}

TEST_F(ConfigFormTest, BackspaceAndEscTakeTypedTextBack) {
  keyboard.Type("\b");  // nothing to take back
  keyboard.Type("abc\b\bd");
  keyboard.Press(ExtendedKey(kScanLeft));  // not an editing key here
  keyboard.Press("\r");
  keyboard.Type("xyz\x1b" "Bramwell BBS\r");
  keyboard.Type("Ann\x01\r");  // another control key is not typed
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);
  EXPECT_EQ(Row(8), "Enter Full Path to your Drop File: ad");
  EXPECT_EQ(screen.at(8, 38).attr, kField);  // the taken-back "c" left a field blank
  EXPECT_EQ(Row(10), "Enter your BBS Name              : Bramwell BBS");
  EXPECT_EQ(Row(12), "Enter Sysop's FIRST Name         : Ann");
  EXPECT_EQ(screen.cursor_row(), 14);
  EXPECT_EQ(screen.cursor_col(), 36);
}

TEST_F(ConfigFormTest, TextLongerThanTheFieldIsTakenWhole) {
  std::string long_path = "/home/bbs/" + std::string(50, 'n') + "/door.sys";  // 69 characters
  Enter({long_path, std::string(300, 'B'), "Ann", "Smith", "20"});
  EXPECT_EQ(Run().result, FormOutcome::kSaved);
  // The path runs on from row 8, column 36 to the end of the row and on into row 9.
  EXPECT_EQ(screen.RowText(8).substr(35), long_path.substr(0, 45));
  EXPECT_EQ(Row(9), long_path.substr(45));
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
  EXPECT_EQ(Row(20), "ERROR: BRAMWELL.CFG was NOT saved (Permission denied)!");
  EXPECT_EQ(screen.at(20, 1).attr, Attr(kLightRed, kBlack));
  ASSERT_EQ(outcome.closing_lines.size(), 3u);
  EXPECT_EQ(outcome.closing_lines[2], "ERROR: BRAMWELL.CFG was NOT saved (Permission denied)!");
}

TEST_F(ConfigFormTest, CtrlCCancelsTheForm) {
  dir.Write("bramwell.cfg", "old\r\n");
  Enter({kPath, "Bramwell BBS"});
  keyboard.Type("An\x03" "n\r");
  EXPECT_EQ(Run().result, FormOutcome::kCancelled);
  EXPECT_EQ(Config(), "old\r\n");
  EXPECT_EQ(screen.text_attr(), kAttrNormal);
  EXPECT_EQ(keyboard.ReadKey(), "n");  // nothing read after the Ctrl-C
}

}  // namespace
}  // namespace lintel
