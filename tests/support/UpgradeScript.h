// The scripted upgrade over a family's earlier installation, shared by the
// Linux and Windows programs' tests so that both systems play the same clicks
// and keys and must leave the same data: the script's parts from the licence
// to the merge window, each merge stage with the family's choices, the end,
// and an abort in any stage; and the checks of the folder afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace testenv {

// From the licence to the merge window: accept, switch off the launch
// (option 7), install into the proposed folder.
extern const char* const kToTheMergeWindow;
extern const char* const kStage1;
extern const char* const kStage2;
extern const char* const kStage3;
extern const char* const kEnd;

// Aborting in a stage: its cancel button, the question accepted, the end.
std::string AbortIn(const char* button);

// The data file as zuvo-data dumps it.
using DumpFunction = std::function<std::string(const std::filesystem::path&)>;

// Every file of folder by name, with its bytes.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder);

// After the three stages with their choices: the family's items kept where
// they chose, and every replaced data file kept as it was (before) as ".bak".
void ExpectUpgradedAsScripted(const std::filesystem::path& dest,
                              const std::map<std::string, std::string>& before,
                              const DumpFunction& dump);

// After an abort: every data file as it was and no ".bak"; besides the files
// there before, only unpacked ".tmp" files, the program and Naczynia.dat.
void ExpectLeftAsItWas(const std::filesystem::path& dest,
                       const std::map<std::string, std::string>& before,
                       const std::string& programFileName);

}  // namespace testenv
