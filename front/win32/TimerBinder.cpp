// The binder of a timer: a thread timer that ticks every Interval
// milliseconds while the ui timer is enabled, each tick handed to
// Timer::Fire. Thread timers tick in every message loop of the thread, the
// modal ones too, whether or not the timer's form is shown.
#include <map>

#include "front/win32/KindBinders.h"

namespace front_win32 {

namespace {

class TimerBinder;

std::map<UINT_PTR, TimerBinder*>& Running() {
  static std::map<UINT_PTR, TimerBinder*> running;
  return running;
}

class TimerBinder : public Binder {
 public:
  TimerBinder(ui::Timer& t, BindContext& ctx) : Binder(t, nullptr, ctx), timer_(t) {}
  ~TimerBinder() override { Stop(); }

 protected:
  void Mirror(const ui::Change& c) override {
    if (c.property == ui::Property::Value) {
      if (id_ != 0) Start();  // a new interval
    } else if (c.property == ui::Property::Enabled) {
      if (timer_.Enabled() && id_ == 0) Start();
      if (!timer_.Enabled()) Stop();
    }
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Running().find(id);
    if (it != Running().end()) it->second->Fired();
  }
  void Fired() {
    Forward([this] { timer_.Fire(); });
  }
  void Start() {
    Stop();
    id_ = SetTimer(nullptr, 0, UINT(std::max(timer_.Interval(), 1)), &Tick);
    if (id_ != 0) Running()[id_] = this;
  }
  void Stop() {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    Running().erase(id_);
    id_ = 0;
  }

  ui::Timer& timer_;
  UINT_PTR id_ = 0;
};

}  // namespace

std::unique_ptr<Binder> BindTimer(ui::Timer& c, BindContext& ctx) {
  return std::make_unique<TimerBinder>(c, ctx);
}

}  // namespace front_win32
