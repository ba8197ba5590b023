/*
 * Checks how typed set-up entries become saved ones, and what the finished file holds. Most cases
 * go through SavedEntry, whose result is either the text to save, possibly empty, or nothing when
 * the entry must be typed again. The last test takes a full set of entries to the file's text and
 * to the test for completeness.
 */
#include "setup/config_entries.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"

namespace bramcfg {
namespace {

TEST(ConfigEntriesTest, EntriesAreTrimmedOfBlanksOnly) {
  EXPECT_EQ(SavedEntry("  Bramwell BBS  ", true), "Bramwell BBS");
  // Blank input is a saved entry that is empty, not a refused one; that it is missing is for
  // TextEntriesComplete to find.
  EXPECT_EQ(SavedEntry("   ", true), "");
  EXPECT_EQ(SavedEntry("", true), "");
  // A tab is not a blank here and stays at both ends.
  EXPECT_EQ(SavedEntry("\tx\t", true), "\tx\t");
}

// An entry that starts with a quote is trimmed, loses its quotes if it holds no comma, and is
// trimmed again, so blanks just inside the quotes go too. A quote further in, as in Joe's "Trivia"
// Board, is plain text.
TEST(ConfigEntriesTest, QuotesAreKeptOnlyWhereTheGameNeedsThem) {
  struct Case {
    const char* typed;
    bool comma_allowed;
    std::optional<std::string> saved;  // nothing: typed again
  } cases[] = {
      {"  /home/bbs/door.sys ", false, "/home/bbs/door.sys"},
      {"\"/home/bbs/door.sys\"", false, "/home/bbs/door.sys"},
      {" \" /home/bbs/door.sys \" ", false, "/home/bbs/door.sys"},
      {"\"/home/bbs,1/door.sys\"", false, std::nullopt},  // the start-up would keep the quotes
      {"/home/bbs,1/door.sys", false, std::nullopt},
      {"\"Bramwell BBS\"", true, "Bramwell BBS"},
      {"\"Bramwell, BBS\"", true, "\"Bramwell, BBS\""},
      {"Bramwell, BBS", true, std::nullopt},
      {"Joe's \"Trivia\" Board", true, "Joe's \"Trivia\" Board"},
      {"\"15\"", true, "15"},
      {"\"\"", true, ""},  // empty, as if nothing was typed
      {"\"  \"", false, ""},
      {"\"Smith", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Comparing the optional itself keeps an empty entry apart from a refused one.
    EXPECT_EQ(SavedEntry(c.typed, c.comma_allowed), c.saved);
  }
}

TEST(ConfigEntriesTest, TheFileIsTheFiveEntriesEachEndedByCrLf) {
  bramwell::ConfigEntries entries{"c:\\wc40\\wcwork\\node1\\door.sys", "Bramwell BBS", "Ann",
                                  "Smith", "20"};
  EXPECT_TRUE(TextEntriesComplete(entries));
  // The last line ends in CR LF as well.
  EXPECT_EQ(bramwell::ConfigFileText(entries),
            "c:\\wc40\\wcwork\\node1\\door.sys\r\nBramwell BBS\r\nAnn\r\nSmith\r\n20\r\n");
  using bramwell::ConfigEntries;
  // Empties each of the four text entries in turn, in a fresh copy, so that one missing entry
  // alone must make the set incomplete.
  for (std::string ConfigEntries::*text :
       {&ConfigEntries::drop_file_path, &ConfigEntries::bbs_name, &ConfigEntries::sysop_first_name,
        &ConfigEntries::sysop_last_name}) {
    ConfigEntries missing = entries;
    missing.*text = "";
    EXPECT_FALSE(TextEntriesComplete(missing));
  }
}

}  // namespace
}  // namespace bramcfg
