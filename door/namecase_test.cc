/*
 * Checks both capitalisers, which work in place, on a copy of each input, comparing whole strings
 * so that blanks and punctuation must survive too.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/screen_ops.h"

namespace lintel {
namespace {

TEST(ProperCaseTest, CapitalisesEachRunOfLetters) {
  struct {
    std::string in, out;
  } cases[] = {
      {"AB'CD-EF", "Ab'Cd-Ef"},
      {"McXy", "Mcxy"},
      {"A1B2", "A1B2"},
      {"a1b2", "A1B2"},
      {"jOHN  dOE", "John  Doe"},
      {"", ""},
      // Accented letters are no letters: they end a run.
      {"\x82t\x82", "\x82T\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    ProperCase(text);
    EXPECT_EQ(text, c.out);
  }
}

// NameCase counts blanks, not names, so the doubled blank in "abc  ii" is enough for II. A
// trailing blank or a hyphen before the suffix prevents the match, and V is a capital from
// ProperCase alone.
TEST(NameCaseTest, WritesGenerationSuffixesInCapitalsAfterTwoNames) {
  struct {
    std::string in, out;
  } cases[] = {
      {"abc de iii", "Abc De III"}, {"abc de ii", "Abc De II"}, {"ABC DE IV", "Abc De IV"},
      {"de iii", "De Iii"},         {"abc de v", "Abc De V"},   {"abc de vi", "Abc De Vi"},
      {"a b c ii", "A B C II"},     {"abc  ii", "Abc  II"},     {"abc de iiii", "Abc De Iiii"},
      {"abc de-iii", "Abc De-Iii"}, {"bill iii ", "Bill Iii "}, {"AB'CD-EF", "Ab'Cd-Ef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string name = c.in;
    NameCase(name);
    EXPECT_EQ(name, c.out);
  }
}

}  // namespace
}  // namespace lintel
