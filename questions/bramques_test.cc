// The question program as a sysop runs it: build, dump and build again, and bad sources.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "questions/test_source.h"

namespace bramques {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string and no failure, so a test sees a missing file
// as missing text. Binary mode keeps the bytes as they are on the disk.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every regular file of a directory by name, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // A directory gets a marker in place of bytes, so a test can put a directory under a question
    // file's name and still compare the contents before and after.
    files[entry.path().filename().string()] =
        entry.is_directory() ? "<directory>" : ReadFile(entry.path());
  }
  return files;
}

// The names of the files that differ between two directories' contents (too long to print).
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
  // The first pass finds names that `b` lacks or holds with other bytes, the second only those
  // that `a` lacks, so a changed file is listed once. With a = {x: 1, y: 2} and b = {y: 3, z: 4}
  // the result is x, y, z.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a) {
    if (!b.contains(name) || b.at(name) != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.contains(name)) names.push_back(name);
  }
  return names;
}

// Each test gets its own temporary directory with an empty "door" in it. Sources and captured
// output lie beside "door", not in it, so Contents of the door sees just what the build or the
// test put there.
class BramquesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it made over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bramques_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "door");
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Result {
    int status;
    std::string out, err;
  };

  // Runs bramques with `args` (words without shell characters).
  Result Run(const std::string& args) {
    // The shell splits this command into words and does the redirections, hence the rule that
    // `args` holds no shell characters.
    std::string command = std::string(BRAMQUES_PATH) + " " + args + " >" + (dir_ / "out").string() +
                          " 2>" + (dir_ / "err").string();
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. A command
    // that did not exit normally gives -1, which equals none of the statuses the tests expect.
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out"),
                  ReadFile(dir_ / "err")};
    fs::remove(dir_ / "out");
    fs::remove(dir_ / "err");
    return result;
  }

  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  // Builds `source`, dumps the files, builds the dump: every byte of the 34 files must stay.
  void ExpectRoundTrip(const std::string& source_path) {
    // Both directories must be there before the builds, because the program does not make a
    // directory that is missing.
    fs::create_directory(dir_ / "one");
    fs::create_directory(dir_ / "two");
    Result built = Run("build " + source_path + " " + Path("one"));
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.err, "");
    std::map<std::string, std::string> one = Contents(dir_ / "one");
    ASSERT_EQ(one.size(), 34u);
    // Ten records of 166 bytes make 1660.
    for (const auto& [name, bytes] : one) EXPECT_EQ(bytes.size(), 1660u) << name;

    Result dumped = Run("dump " + Path("one"));
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    // The dump is itself a source, so what it printed is built again without any change by hand.
    WriteFile(dir_ / "dumped.txt", dumped.out);
    Result again = Run("build " + Path("dumped.txt") + " " + Path("two"));
    ASSERT_EQ(again.status, 0) << again.err;
    // Comparing the lists of names covers changed, lost and additional files at once, and a
    // failure prints a few names instead of binary records.
    EXPECT_EQ(Differences(Contents(dir_ / "two"), one), std::vector<std::string>());
    // Equal files must also give equal text, whichever directory they were dumped from.
    EXPECT_EQ(Run("dump " + Path("two")).out, dumped.out);
  }

  fs::path dir_;
};

TEST_F(BramquesTest, TheShippedQuestionsSurviveARoundTrip) { ExpectRoundTrip(QUESTIONS_SOURCE); }

TEST_F(BramquesTest, PcCharactersAndEscapesSurviveARoundTrip) {
  std::string source = GoodSource();
  // One blank after "Q:" belongs to the syntax, so the two further blanks are the start of the
  // text and must survive. In the source file the end reads as two backslashes and then \x07, so
  // both an escaped backslash and an escaped control byte are tried.
  source.replace(source.find("Question 2.2?"), 13,
                 "  \u00bfQu\u00e9? \u2554\u2550\u2557 \\\\ \\x07");
  // The two blanks in the middle check that runs of blanks inside a text are kept too.
  source.replace(source.find("Answer 9.9B"), 11, "\u00a3 5  \u00bd");
  WriteFile(dir_ / "q.txt", source);
  ExpectRoundTrip(Path("q.txt"));
}

// A source of some files replaces just those; the rest of the directory stays as it was, and a
// question file that neither has is told as missing. A source of no file builds nothing.
TEST_F(BramquesTest, ASourceOfSomeFilesReplacesOnlyThose) {
  WriteFile(dir_ / "good.txt", GoodSource());
  ASSERT_EQ(Run("build " + Path("good.txt") + " " + Path("door")).status, 0);
  // With quesnu9 gone from the door and absent from the partial source, the build has a missing
  // file to tell of.
  fs::remove(dir_ / "door" / "quesnu9");
  std::map<std::string, std::string> before = Contents(dir_ / "door");

  std::string good = GoodSource();
  // The closing bracket in the search text matters: "[quesnu3" alone would also fit the headings
  // of quesnu30 to quesnu34. The cut runs up to the next heading and so takes one whole section.
  size_t from = good.find("[quesnu3]"), to = good.find("[quesnu4]");
  std::string third = good.substr(from, to - from);
  third.replace(third.find("Question 3.1?"), 13, "Changed 3.1?");
  WriteFile(dir_ / "part.txt", "# only the third file\n" + third);
  Result result = Run("build " + Path("part.txt") + " " + Path("door"));
  EXPECT_EQ(result.status, 0);
  const std::string ninth = Path("door") + "/quesnu9";
  // The missing file is only a notice: it goes to the error stream while the status stays 0.
  EXPECT_EQ(result.err,
            "bramques: " + ninth + " is missing (the source has no [quesnu9] either)\n");
  // The snapshot was taken after quesnu9 was removed, so that file is absent on both sides and
  // does not count as a difference.
  EXPECT_EQ(Differences(Contents(dir_ / "door"), before), std::vector<std::string>{"quesnu3"});
  EXPECT_NE(ReadFile(dir_ / "door" / "quesnu3").find("Changed 3.1?"), std::string::npos);

  WriteFile(dir_ / "none.txt", "# nothing yet\n");
  Result none = Run("build " + Path("none.txt") + " " + Path("door"));
  EXPECT_EQ(none.status, 1);
  // This error belongs to no line, so no line number follows the source's name, yet it counts in
  // the total.
  EXPECT_EQ(none.err, Path("none.txt") +
                          ": no [quesnuN] line: the source holds no question file\n"
                          "bramques: 1 bad line; no question file written\n");
}

TEST_F(BramquesTest, ABadSourceWritesNoFile) {
  WriteFile(dir_ / "good.txt", GoodSource());
  ASSERT_EQ(Run("build " + Path("good.txt") + " " + Path("door")).status, 0);
  std::map<std::string, std::string> before = Contents(dir_ / "door");

  std::string source = GoodSource();
  // The widest question is 75 characters, so 76 is the smallest length that is refused.
  source.replace(source.find("Question 34.10?"), 15, std::string(76, 'x'));
  // This puts an additional question before the ten of quesnu1, with a character that code page
  // 437 lacks. It is refused but still counted, which gives the 11 questions of the second
  // message.
  source.replace(source.find("[quesnu1]"), 9, "[quesnu1]\nQ: first\n*A:\u20ac\nB: b\nC: c");
  WriteFile(dir_ / "bad.txt", source);
  auto long_question = source.begin() + static_cast<long>(source.find("xxxx"));
  // The line is counted after both replacements, since the question added to quesnu1 moves all
  // later lines down.
  std::string long_line = std::to_string(1 + std::count(source.begin(), long_question, '\n'));
  Result result = Run("build " + Path("bad.txt") + " " + Path("door"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  std::string name = Path("bad.txt");
  EXPECT_EQ(result.err, name + ":4: the character \"\u20ac\" (U+20AC) is not in code page 437\n" +
                            name + ":2: quesnu1 has 11 questions; a question file holds 10\n" +
                            name + ":" + long_line +
                            ": the question is 76 characters long; at most 75 fit\n" +
                            "bramques: 3 bad lines; no question file written\n");
  EXPECT_EQ(Differences(Contents(dir_ / "door"), before), std::vector<std::string>());

  // Nor into a directory that is not there yet.
  EXPECT_EQ(Run("build " + Path("bad.txt") + " " + Path("new")).status, 1);
  EXPECT_FALSE(fs::exists(dir_ / "new"));
}

TEST_F(BramquesTest, AWriteFaultLeavesTheOldFilesWhole) {
  WriteFile(dir_ / "good.txt", GoodSource());
  ASSERT_EQ(Run("build " + Path("good.txt") + " " + Path("door")).status, 0);
  std::string source = GoodSource();
  // The change is in quesnu1, which is written before quesnu20. A build that began to write before
  // it had checked all files would show up as a difference here.
  source.replace(source.find("Question 1.1?"), 13, "Changed?");
  WriteFile(dir_ / "changed.txt", source);
  // The new quesnu20 cannot be written: a directory holds its place.
  fs::remove(dir_ / "door" / "quesnu20");
  fs::create_directory(dir_ / "door" / "quesnu20");
  std::map<std::string, std::string> before = Contents(dir_ / "door");

  Result result = Run("build " + Path("changed.txt") + " " + Path("door"));
  EXPECT_EQ(result.status, 1);
  // The refusal comes from the checks before the first write, so the message can say that nothing
  // was written.
  EXPECT_EQ(result.err, "bramques: cannot replace " + Path("door") +
                            "/quesnu20: a directory; no question file was written\n");
  EXPECT_EQ(Differences(Contents(dir_ / "door"), before), std::vector<std::string>());
}

// Links that someone else planted in the door directory lead the build nowhere: a link at a
// name of the build's own choosing is never used, and a question file that is a link of another
// owner is not written through.
TEST_F(BramquesTest, PlantedLinksAreNotFollowed) {
  WriteFile(dir_ / "good.txt", GoodSource());
  WriteFile(dir_ / "victim", "another user's file");
  // SetUp has made this directory already; for an existing directory the call does nothing.
  fs::create_directory(dir_ / "door");
  fs::create_symlink(dir_ / "victim", dir_ / "door" / ".quesnu1.new");
  Result built = Run("build " + Path("good.txt") + " " + Path("door"));
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(ReadFile(dir_ / "victim"), "another user's file");
  EXPECT_TRUE(fs::is_symlink(dir_ / "door" / ".quesnu1.new"));
  // symlink_status looks at the name itself and does not follow a link, so this shows that quesnu1
  // is a real file and not a link to one.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "door" / "quesnu1")));
  EXPECT_EQ(ReadFile(dir_ / "door" / "quesnu1").size(), 1660u);

  // Giving a link to another user needs root. The checks above have run by now, so a plain user
  // still gets that part of the test.
  if (geteuid() != 0) GTEST_SKIP() << "a link of another owner can only be made as root";
  fs::remove(dir_ / "door" / "quesnu7");
  fs::create_symlink(dir_ / "victim", dir_ / "door" / "quesnu7");
  // lchown changes the owner of the link and leaves its target alone, so the two owners now
  // differ.
  ASSERT_EQ(lchown((dir_ / "door" / "quesnu7").c_str(), 65534, 65534), 0);
  std::map<std::string, std::string> before = Contents(dir_ / "door");
  std::string source = GoodSource();
  // quesnu1 comes before quesnu7, so the comparison at the end also proves that no earlier file
  // was written before the refusal.
  source.replace(source.find("Question 1.1?"), 13, "Changed?");
  WriteFile(dir_ / "changed.txt", source);
  Result refused = Run("build " + Path("changed.txt") + " " + Path("door"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "bramques: cannot replace " + Path("door") +
                             "/quesnu7: a symbolic link whose owner is not its target's; no "
                             "question file was written\n");
  EXPECT_EQ(ReadFile(dir_ / "victim"), "another user's file");
  EXPECT_TRUE(fs::is_symlink(dir_ / "door" / "quesnu7"));
  EXPECT_EQ(Differences(Contents(dir_ / "door"), before), std::vector<std::string>());
}

// A huge question file (a sparse one of 4 GiB) is read no further than the door's whole question
// set, and the dump goes on with the other files.
TEST_F(BramquesTest, DumpReadsAHugeFileOnlySoFar) {
  WriteFile(dir_ / "good.txt", GoodSource());
  ASSERT_EQ(Run("build " + Path("good.txt") + " " + Path("door")).status, 0);
  // The ten real records stay at the front and zeros follow, so records 11 to 340 decode to a
  // right letter that is none of A, B and C.
  fs::resize_file(dir_ / "door" / "quesnu3", uintmax_t{4} << 30);
  fs::remove(dir_ / "door" / "quesnu4");
  // Opening a pipe for reading waits until someone writes to it, so a dump that opened this name
  // would hang.
  ASSERT_EQ(mkfifo((dir_ / "door" / "quesnu4").c_str(), 0644), 0);  // never waited on
  Result result = Run("dump " + Path("door"));
  EXPECT_EQ(result.status, 1);
  std::string prefix = "bramques: " + Path("door") + ": ";
  // The limit is 34 files of 10 questions, 340 records.
  const std::string cut = "quesnu3 holds more than 340 records; the ones after them are left out\n";
  // rfind with position 0 tests whether the text starts with this line. On a failure only the
  // first 200 characters are shown, as the bad records give hundreds of lines.
  EXPECT_EQ(result.err.rfind(prefix + cut, 0), 0u) << result.err.substr(0, 200);
  EXPECT_NE(result.err.find(prefix + "quesnu3 record 340: the right letter"), std::string::npos);
  EXPECT_EQ(result.err.find("quesnu3 record 341"), std::string::npos);
  EXPECT_NE(result.err.find(prefix + "quesnu4 is not a file\n"), std::string::npos);
  EXPECT_NE(result.out.find("[quesnu34]\n\nQ: Question 34.1?"), std::string::npos);
  EXPECT_LT(result.out.size(), size_t{1} << 20);
}

TEST_F(BramquesTest, DumpShowsEveryRecordAndNamesWhatTheDoorCannotUse) {
  WriteFile(dir_ / "good.txt", GoodSource());
  ASSERT_EQ(Run("build " + Path("good.txt") + " " + Path("door")).status, 0);
  // quesnu2 gets two records more and a piece of one; quesnu5 goes; QUESNU6 as an archive
  // from a DOS disk might name it.
  std::string two = ReadFile(dir_ / "door" / "quesnu2");
  // The file now holds 12 whole records, the last two being copies of the first two, and 3 bytes
  // over.
  WriteFile(dir_ / "door" / "quesnu2", two + two.substr(0, 2 * 166) + "xyz");
  fs::remove(dir_ / "door" / "quesnu5");
  fs::rename(dir_ / "door" / "quesnu6", dir_ / "door" / "QUESNU6");

  Result result = Run("dump " + Path("door"));
  EXPECT_EQ(result.status, 1);
  std::string prefix = "bramques: " + Path("door") + ": ";
  EXPECT_EQ(result.err,
            prefix + "quesnu2 ends in 3 bytes that make no whole record; they are left out\n" +
                prefix + "quesnu5 is missing\n");
  // The remark stands between the tenth and the eleventh record, and the eleventh is the copy of
  // the first.
  EXPECT_NE(result.out.find("   C: Answer 2.10C\n\n# The door never asks the records after the "
                            "tenth.\n\nQ: Question 2.1?\n"),
            std::string::npos);
  // The twelfth record runs straight on to the next heading, so nothing of "xyz" got into the
  // dump.
  EXPECT_NE(result.out.find("Q: Question 2.2?\n   A: Answer 2.2A\n * B: Answer 2.2B\n"
                            "   C: Answer 2.2C\n\n[quesnu3]"),
            std::string::npos);
  // A missing file gets no heading, since an empty section would be refused when the dump is built
  // again.
  EXPECT_EQ(result.out.find("[quesnu5]"), std::string::npos);
  // The heading has the usual small letters whatever the case of the name on the disk, so the dump
  // stays a valid source.
  EXPECT_NE(result.out.find("[quesnu6]\n\nQ: Question 6.1?"), std::string::npos);
}

TEST_F(BramquesTest, AWrongCommandLineShowsTheUsage) {
  for (const char* args : {"", "build only-one", "dump", "list x", "dump a b"}) {
    SCOPED_TRACE(args);
    Result result = Run(args);
    // Status 2 is for a wrong command line; faults in the source or on the disk give 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: bramques build SOURCE DIR"), std::string::npos);
  }
  Result missing = Run("build " + Path("none.txt") + " " + Path("door"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "bramques: cannot open " + Path("none.txt") + ": No such file or directory\n");

  // A mistyped door directory is not made anew.
  WriteFile(dir_ / "good.txt", GoodSource());
  // The source is good here, so only the directory can stop the build.
  Result typo = Run("build " + Path("good.txt") + " " + Path("dor"));
  EXPECT_EQ(typo.status, 1);
  EXPECT_EQ(typo.err, "bramques: " + Path("dor") + ": not a directory\n");
  EXPECT_FALSE(fs::exists(dir_ / "dor"));
}

}  // namespace
}  // namespace bramques
