// The Windows Env over real files under Wine: names with Polish letters and
// spaces, rename that never replaces, copies that never overwrite and leave no
// partial file, and the folder list of the drives service.
#include <windows.h>
// windows.h first.
#include <gtest/gtest.h>

#include "platform/Env.h"
#include "platform/PathText.h"
#include "platform/win/WinServices.h"
#include "support/TempDir.h"

namespace {

using platform::Path;
using platform::PathFromUtf8;

// Two path levels joined by a backslash. The fixture creates both, and the first test checks each
// level by its wide name.
constexpr const char* kPolishFolder = "Moje programy\\Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";

// A failed open returns the error message in angle brackets, so it shows up as a mismatch in
// EXPECT_EQ instead of aborting the test. Only one Read of at most 4096 bytes is made, and a
// negative count gives an empty string.
std::string ReadAll(platform::Env& env, const Path& path) {
  auto file = env.OpenRead(path);
  if (!file.ok()) return "<" + file.status().message() + ">";
  std::string out(4096, '\0');
  const int64_t n = file.value()->Read(out.data(), out.size());
  out.resize(n < 0 ? 0 : size_t(n));
  return out;
}

// ASSERT inside a void helper returns only from this helper, so the calling test carries on after
// a failure here.
void WriteAll(platform::Env& env, const Path& path, const std::string& bytes) {
  auto file = env.Create(path);
  ASSERT_TRUE(file.ok()) << file.status().message();
  ASSERT_TRUE(file.value()->Write(bytes.data(), bytes.size()).ok());
  ASSERT_TRUE(file.value()->Close().ok());
}

// Members initialize in declaration order: temp must exist before folder is built from
// temp.path().
class WinEnvTest : public ::testing::Test {
 protected:
  platform::Env& env = platform::DefaultEnv();
  testenv::TempDir temp;
  Path folder = temp.path() / PathFromUtf8(kPolishFolder);

  // CreateDirectories has to make both levels of kPolishFolder under the temporary folder.
  void SetUp() override { ASSERT_TRUE(env.CreateDirectories(folder).ok()); }
};

TEST_F(WinEnvTest, PolishNamesReachTheDiskAsUtf16AndComeBack) {
  // The folder is made with its wide name, not the ANSI code page's guess.
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / L"Moje programy" /
                                            L"Zuvo \u017C\u00F3\u0142\u0107"));
  const Path file = folder / PathFromUtf8(
                                 "Sk\xC5\x82"
                                 "adniki.dat");
  // The explicit length 8 keeps the embedded NUL. CR LF, a lone LF and 0x1A would be altered or
  // cut short by a text-mode write or read, so matching bytes prove binary I/O.
  WriteAll(env, file, std::string("a\r\nb\n\x1A\0z", 8));
  EXPECT_EQ(ReadAll(env, file), std::string("a\r\nb\n\x1A\0z", 8));  // binary, whole
  EXPECT_EQ(env.FileSize(file), 8);
  EXPECT_TRUE(env.FileExists(file));
  EXPECT_FALSE(env.DirectoryExists(file));
  EXPECT_TRUE(env.DirectoryExists(folder));
  EXPECT_EQ(platform::Utf8FromPath(folder.filename()), "Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
  // Broken UTF-8 names no file it did not mean, and throws nothing.
  EXPECT_EQ(PathFromUtf8("a\xC5").native(), L"a\uFFFD");

  // Subfolders returns bare names as UTF-8. The first level has exactly one child, so the vector
  // holds one name.
  auto drives = platform::win::NewWinDrives();
  auto names = drives->Subfolders(temp.path() / L"Moje programy");
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(names.value(), std::vector<std::string>{"Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"});
  EXPECT_FALSE(drives->List().empty());
}

// Rename onto an existing name must fail and leave both files as they were. Replacing therefore
// takes two steps: move the old file aside to .bak, then rename the new one into its place.
TEST_F(WinEnvTest, RenameNeverReplaces) {
  WriteAll(env, folder / "Zapasy.tmp", "new");
  WriteAll(env, folder / "Zapasy.dat", "old");
  EXPECT_FALSE(env.Rename(folder / "Zapasy.tmp", folder / "Zapasy.dat").ok());
  EXPECT_EQ(ReadAll(env, folder / "Zapasy.dat"), "old");
  EXPECT_EQ(ReadAll(env, folder / "Zapasy.tmp"), "new");

  ASSERT_TRUE(env.Rename(folder / "Zapasy.dat", folder / "Zapasy.bak").ok());
  ASSERT_TRUE(env.Rename(folder / "Zapasy.tmp", folder / "Zapasy.dat").ok());
  EXPECT_EQ(ReadAll(env, folder / "Zapasy.dat"), "new");
  EXPECT_EQ(ReadAll(env, folder / "Zapasy.bak"), "old");
  EXPECT_FALSE(env.FileExists(folder / "Zapasy.tmp"));
}

// CopyNoOverwrite fails on an existing target without touching it. Copying a missing source also
// fails, and must leave no target file behind.
TEST_F(WinEnvTest, CopyIsExclusiveAndLeavesNothingWhenItFails) {
  WriteAll(env, folder / "Przepisy.dat", "recipes");
  WriteAll(env, folder / "Przepisy.bak", "older");
  EXPECT_FALSE(env.CopyNoOverwrite(folder / "Przepisy.dat", folder / "Przepisy.bak").ok());
  EXPECT_EQ(ReadAll(env, folder / "Przepisy.bak"), "older");

  ASSERT_TRUE(env.CopyNoOverwrite(folder / "Przepisy.dat", folder / "Przepisy.cpy").ok());
  EXPECT_EQ(ReadAll(env, folder / "Przepisy.cpy"), "recipes");

  EXPECT_FALSE(env.CopyNoOverwrite(folder / "Brak.dat", folder / "Brak.cpy").ok());
  EXPECT_FALSE(env.FileExists(folder / "Brak.cpy"));
}

// With the read-only attribute set, OpenRead still works, but Write through the reader fails. The
// reader is reset to close its handle before the attribute is cleared, so Delete below can remove
// the file.
TEST_F(WinEnvTest, ReadOnlyFilesOpenForReadingAndFoldersAreSpecial) {
  const Path file = folder / "Etykiety.dat";
  WriteAll(env, file, "labels");
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReadAll(env, file), "labels");
  auto reader = env.OpenRead(file);
  ASSERT_TRUE(reader.ok());
  EXPECT_FALSE(reader.value()->Write("x", 1).ok());
  reader.value().reset();
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

  // IsSpecial is true for a directory and false for a regular file, and OpenRead refuses a
  // directory.
  EXPECT_TRUE(env.IsSpecial(folder));
  EXPECT_FALSE(env.IsSpecial(file));
  EXPECT_FALSE(env.OpenRead(folder).ok());
  EXPECT_TRUE(env.Delete(file).ok());
  EXPECT_FALSE(env.FileExists(file));
  EXPECT_EQ(env.FileSize(file), -1);
}

}  // namespace
