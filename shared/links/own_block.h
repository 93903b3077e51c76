// A named block this process creates to hand over one message (PhraseBlock or
// MessageBlock). The agent and the messenger use the same name for each direction, so a
// block of that name that already exists belongs to the other side, which is handing one
// over this very moment: this side waits until it has gone, then makes its own. Closed
// when the owner goes.
#pragma once

#include "handles/owned_handle.h"

#include <windows.h>

namespace links {

enum class WhileWaiting {
    Sleep,              // a thread without windows
    ServeSentMessages,  // a window thread: the other side's send may be the one holding it
};

class OwnBlock {
public:
    // Tries for up to `waitMs`; view() is null when the name stayed taken or the block
    // could not be made.
    OwnBlock(const char* name, DWORD size, DWORD waitMs, WhileWaiting waiting) {
        const DWORD started = GetTickCount();
        for (;;) {
            SetLastError(ERROR_SUCCESS);
            suite::OwnedHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name));
            if (!mapping) return;
            if (GetLastError() != ERROR_ALREADY_EXISTS) {
                view_ = MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, size);
                if (view_ != nullptr) mapping_ = std::move(mapping);
                return;
            }
            mapping.Reset();  // the other side's: let it go at once
            if (GetTickCount() - started >= waitMs) return;
            Wait(waiting);
        }
    }
    ~OwnBlock() {
        if (view_ != nullptr) UnmapViewOfFile(view_);
    }
    OwnBlock(const OwnBlock&) = delete;
    OwnBlock& operator=(const OwnBlock&) = delete;

    void* view() const { return view_; }

private:
    static void Wait(WhileWaiting waiting) {
        constexpr DWORD kRetryMs = 5;
        if (waiting == WhileWaiting::Sleep) {
            Sleep(kRetryMs);
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kRetryMs, QS_SENDMESSAGE);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }

    suite::OwnedHandle mapping_;
    void* view_ = nullptr;
};

}  // namespace links
