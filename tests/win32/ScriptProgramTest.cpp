// ZuvoSetup.exe run with --script, as an administrator or a test runs it:
// the script plays through the Win32 driver (its loops and idle hook) and
// ends the program with the installation's exit code, or with code 3 and
// one line on standard error when it cannot be played.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win/CommandLine.h"
#include "platform/win/WideText.h"
#include "tests/support/TempDir.h"

namespace win32_test {
namespace {

namespace fs = std::filesystem;

struct Finished {
  long code = -1;
  std::string errors;
};

// Runs the program with `arguments`, its standard error into a file.
Finished RunSetup(const fs::path& folder, const std::vector<std::wstring>& arguments) {
  const std::wstring program = platform::win::WideFromUtf8(ZUVO_SETUP_EXE);
  std::wstring line = platform::win::QuotedArgument(program);
  for (const std::wstring& a : arguments)
    line += L" " + platform::win::QuotedArgument(a);
  const fs::path errorsFile = folder / "errors.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE errors = CreateFileW(errorsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = errors;
  startup.hStdOutput = errors;
  PROCESS_INFORMATION process{};
  Finished run;
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     folder.c_str(), &startup, &process)) {
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      run.code = long(code);
    } else {
      TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(errors);
  std::ifstream in(errorsFile, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

TEST(ScriptProgram, ScriptsPlayThroughTheWindowsAndEndWithTheirCode) {
  struct Case {
    const char* name;
    const char* script;
    long code;
    const char* line;  // expected on standard error; null: nothing
  } cases[] = {
      {"exit at the licence",
       R"({"steps": [{"window": "MainForm", "expect": {"caption": "Zuvo_Instalacja 1.10r01 [PKU]"}},
                     {"window": "MainForm", "click": "exitButton"}]})",
       2, nullptr},
      // The expectation waits for the windows (the idle hook runs meanwhile),
      // then fails.
      {"expectation not met",
       R"({"steps": [{"window": "MainForm", "expect": {"caption": "Zuvo"}}]})", 3,
       "script step 1: expected caption \"Zuvo\", found \"Zuvo_Instalacja 1.10r01 [PKU]\""},
      {"unknown control", R"({"steps": [{"window": "MainForm", "click": "NoSuchButton"}]})", 3,
       "script step 1: MainForm has no control NoSuchButton"},
  };
  for (const Case& c : cases) {
    testenv::TempDir dir;
    const fs::path folder = dir.path();
    std::ofstream(folder / "s.json", std::ios::binary) << c.script;
    Finished run = RunSetup(folder, {L"--script", L"s.json"});
    EXPECT_EQ(run.code, c.code) << c.name << ": " << run.errors;
    if (c.line == nullptr) {
      EXPECT_EQ(run.errors, "") << c.name;
    } else {
      EXPECT_NE(run.errors.find(c.line), std::string::npos) << c.name << ": " << run.errors;
    }
  }
}

}  // namespace
}  // namespace win32_test
