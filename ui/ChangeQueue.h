// Changes that arrive while a binder is still mirroring an earlier one. A
// list or tree binder asks the form's handlers for pictures while it makes a
// row or node, and those handlers may change the control again: the nested
// change must wait until the one at hand is done, then run in order.
#pragma once

#include <deque>

#include "ui/Types.h"

namespace ui {

class ChangeQueue {
 public:
  // Runs handle(c) now, or, when called from inside a handle, after the
  // change being handled and every change queued before this one.
  template <typename Handle>
  void Run(const Change& c, Handle&& handle) {
    if (busy_) {
      pending_.push_back(c);
      return;
    }
    busy_ = true;
    handle(c);
    while (!pending_.empty()) {
      Change next = pending_.front();
      pending_.pop_front();
      handle(next);
    }
    busy_ = false;
  }

 private:
  bool busy_ = false;
  std::deque<Change> pending_;
};

}  // namespace ui
