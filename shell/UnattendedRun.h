// What makes a run that nobody watches end by itself: `--silent`, and a
// window on Qt's offscreen platform, which nobody can see or answer. At each
// idle moment of the driver's loops it
//  - answers a modal window the safe way when no script does (the cancel
//    result: nothing of the user's is replaced) and remembers what needed a
//    person: the merge stage with its pending items, or the question;
//  - ends the application once an attempt has ended (in the result view or
//    at the question about the found data) and the script, if any, is used up;
//  - gives up when the automatic start has waited too long for a running
//    copy of the program to end.
// With `--silent` it also writes the progress lines to standard output as
// they appear. The windows must outlive it.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shell/InstallerMain.h"

class UnattendedRun {
 public:
  struct Options {
    bool answerQuestions = true;                 // false: a script answers them
    FILE* progress = nullptr;                    // where the progress lines go; null: nowhere
    std::chrono::milliseconds startWait{10000};  // for a running copy to end
    // Whether the script has played all its steps; null: there is none.
    std::function<bool()> scriptUsedUp;
  };

  UnattendedRun(ui::Application& app, InstallerWindows& windows, Options options);
  ~UnattendedRun();
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;

  // One idle moment of the driver.
  void Idle();

  // What needed a person and ended the attempt unfinished, for the one line
  // on standard error; empty when nothing did.
  const std::string& NeedsPerson() const { return needsPerson_; }

 private:
  void Answer(ui::Form& form);
  // Writes the progress lines not yet written; whole: also an unfinished one.
  void PrintProgress(bool whole);

  ui::Application& app_;
  InstallerWindows& windows_;
  Options options_;
  int subscription_ = 0;
  std::vector<std::string> printed_;  // the progress lines written so far
  bool resultPrinted_ = false;
  std::string needsPerson_;
  std::chrono::steady_clock::time_point started_;
};
