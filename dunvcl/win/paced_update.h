// An update a window makes at most once per interval: a request soon after the last
// update waits on a timer of the window instead, so a flood of requests costs little.
#pragma once

#include <windows.h>

namespace dunvcl {

class PacedUpdate {
public:
    PacedUpdate(UINT_PTR timerId, DWORD gapMs) : timerId_(timerId), gapMs_(gapMs) {}

    // Runs `update` now, or once the interval has passed (the window's WM_TIMER with this
    // timer's id then calls `update`).
    template <class Fn>
    void Request(HWND window, Fn&& update) {
        if (waiting_) return;
        const DWORD since = GetTickCount() - last_;
        if (since < gapMs_) waiting_ = SetTimer(window, timerId_, gapMs_ - since, nullptr) != 0;
        if (!waiting_) update();
    }
    // Every update starts with this: a timer still waiting is no longer needed.
    void Starting(HWND window) {
        if (waiting_) KillTimer(window, timerId_);
        waiting_ = false;
        last_ = GetTickCount();
    }
    bool Waiting() const { return waiting_; }
    UINT_PTR TimerId() const { return timerId_; }

private:
    UINT_PTR timerId_;
    DWORD gapMs_;
    DWORD last_ = 0;
    bool waiting_ = false;
};

}  // namespace dunvcl
