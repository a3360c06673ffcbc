// The zuvo-data program itself, run as a user runs it: exit codes, standard
// output and the one line on standard error.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

#ifdef ZUVO_DATA_TOOL

// One run of the program: its exit code and what it wrote to standard output and standard error,
// read back from the files Tool redirected them into.
struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Single quotes make the shell take a path with blanks as one argument.
std::string Quoted(const platform::Path& path) {
  return std::string("'").append(path.string()).append("'");
}

class ToolBinaryTest : public testing::Test {
 protected:
  // Arguments go to the shell as given, so callers quote their paths; standard input comes from
  // /dev/null so the program never waits for input, and each call overwrites the two capture files
  // of the last run.
  Outcome Tool(const std::string& arguments) {
    const platform::Path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    const std::string command = Quoted(ZUVO_DATA_TOOL) + " " + arguments + " >" + Quoted(out) +
                                " 2>" + Quoted(err) + " </dev/null";
    // The result is a wait status: WIFEXITED is false when a signal ended the program, and only
    // otherwise does WEXITSTATUS give the exit code.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return {WEXITSTATUS(status), testenv::ReadFileDirect(out), testenv::ReadFileDirect(err)};
  }
  // Writes the bytes under the test's directory and returns the path, ready to be quoted into a
  // command.
  platform::Path File(const std::string& name, const std::string& bytes) {
    testenv::WriteFileDirect(dir_ / name, bytes);
    return dir_ / name;
  }

  // Every file the tests create, the capture files included, lies under this directory.
  testenv::TempDir dir_;
};

// Counts newline characters, so a message that does not end in one counts a line short.
int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text)
    lines += c == '\n';
  return lines;
}

// The sample of the README: build, check, dump. The dump gives the fixture back
// byte for byte, and the file holds the first ingredient of the shipped
// pantry exactly as that file stores it.
TEST_F(ToolBinaryTest, SamplePantryBuildsChecksAndDumpsBack) {
  const platform::Path fixture = platform::Path(ZUVO_FIXTURES) / "sample-pantry.json";
  const platform::Path sample = dir_ / "sample.dat";

  Outcome build = Tool("build " + Quoted(fixture) + " " + Quoted(sample));
  ASSERT_EQ(build.code, 0) << build.err;
  EXPECT_EQ(build.err, "");

  Outcome check = Tool("check " + Quoted(sample));
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(check.out, sample.string() + ": whole, 6 items\n");

  Outcome dump = Tool("dump " + Quoted(sample));
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_EQ(dump.out, testenv::ReadFileDirect(fixture));

  // The 46 record bytes before the name are matched as written, which pins the stored form of the
  // item and not only the round trip.
  const std::string milk = std::string(
                               "\x10\x64\x00\x9A\x99\x99\x40\x33\x33\x53\x40\x00\x00\x60\x40"
                               "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x19\x43\x00\x00\x01\x43"
                               "\x00\x00\x80\x42\x6F\x51\x18\x4F\x83\xC7\xE3\x40\x00\x1E\x00",
                               46) +
                           "Mleko spo\xBFywcze, 3,5% t\xB3uszczu";
  const std::string bytes = testenv::ReadFileDirect(sample);
  // A build writes the header 00 03.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x03", 2));
  EXPECT_NE(bytes.find(milk), std::string::npos);
}

TEST_F(ToolBinaryTest, BadFilesGiveExitCodeOneAndOneLine) {
  // The header followed by a record cut short; the message names the byte where reading stopped.
  const platform::Path damaged = File("damaged.dat", std::string("\x00\x03\x02\x00", 4));
  Outcome dump = Tool("dump " + Quoted(damaged));
  EXPECT_EQ(dump.code, 1);
  EXPECT_EQ(dump.out, "");
  EXPECT_EQ(Lines(dump.err), 1) << dump.err;
  EXPECT_NE(dump.err.find("damaged: file cut inside an item record at byte 3"), std::string::npos)
      << dump.err;

  const platform::Path good = File("good.dat", std::string("\x00\x03", 2));
  const platform::Path refused = File("refused.dat", std::string("\x00\x02", 2));
  // Only the damaged and the refused file add a line to standard error, and their failure alone
  // makes the exit code 1.
  Outcome check = Tool("check " + Quoted(good) + " " + Quoted(damaged) + " " + Quoted(refused));
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(Lines(check.err), 2) << check.err;

  // The name holds letters outside Windows-1250, so the build fails, and neither the output nor
  // its .part file may be left behind.
  const platform::Path json = File("bad.json", R"({"Items": [{"Kind": 4, "Name": "日本"}]})");
  Outcome build = Tool("build " + Quoted(json) + " " + Quoted(dir_ / "out.dat"));
  EXPECT_EQ(build.code, 1);
  EXPECT_EQ(Lines(build.err), 1) << build.err;
  EXPECT_NE(build.err.find("Items[0].Name: U+65E5 has no Windows-1250 form"), std::string::npos)
      << build.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.dat.part"));
}

// A migration whose report cannot reach standard output (a full disk) fails,
// as a dump does; the same migration with room for its report succeeds.
TEST_F(ToolBinaryTest, MigrateFailsWhenItsReportCannotBeWritten) {
  // Every write to /dev/full fails, which makes the report unwritable.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_directories(dir_ / "found");
  std::filesystem::create_directories(dir_ / "new");
  // Each file of the new set holds only the header.
  for (const char* name : {"Skladniki.dat", "Etykiety.dat", "Zapasy.dat", "Przepisy.dat"})
    File("new/" + std::string(name), std::string("\x00\x03", 2));
  const std::string migrate = "migrate --found " + Quoted(dir_ / "found") + " --new " +
                              Quoted(dir_ / "new") + " --out " + Quoted(dir_ / "out");

  Outcome fine = Tool(migrate);
  ASSERT_EQ(fine.code, 0) << fine.err;
  // The second run then starts from the same directories as the first.
  std::filesystem::remove_all(dir_ / "out");

  const platform::Path err = dir_ / "stderr.txt";
  // Tool is not used here because standard output must go to /dev/full instead of a capture file.
  const std::string command =
      Quoted(ZUVO_DATA_TOOL) + " " + migrate + " >/dev/full 2>" + Quoted(err) + " </dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string message = testenv::ReadFileDirect(err);
  EXPECT_EQ(Lines(message), 1) << message;
  EXPECT_NE(message.find("cannot write the report"), std::string::npos) << message;
}

TEST_F(ToolBinaryTest, UsageAndHelp) {
  Outcome help = Tool("--help");
  EXPECT_EQ(help.code, 0);
  // rfind from position 0 checks that the output starts with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: zuvo-data", 0), 0u) << help.out;
  // The empty string runs the program with no arguments at all; every wrong call gives code 2 and
  // the usage on standard error.
  for (const char* wrong : {"", "frobnicate", "dump", "build only-one", "check"}) {
    SCOPED_TRACE(wrong);
    Outcome run = Tool(wrong);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("Usage: zuvo-data"), std::string::npos);
  }
}

#endif  // ZUVO_DATA_TOOL

}  // namespace
