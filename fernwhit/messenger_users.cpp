#include "messenger_users.h"

#include "links/links.h"
#include "messenger_window_hooks.h"

#include <cstring>

namespace fernwhit {

namespace {

// Passes start at most this often: a crowd of peers changes the table many times a
// second, and the window need not redraw the tree more than a few times a second.
constexpr DWORD kPassGapMilliseconds = 250;

struct PassInput {
    UsersSnapshot snapshot;
    void* view;
    HWND agent;
    HWND hidden;
};

DWORD WINAPI UsersPass(void* parameter) {
    PassInput* input = static_cast<PassInput*>(parameter);
    const UsersOnlineText online = BuildUsersOnlineText(input->snapshot.users);
    if (input->view) {
        // Readers in other processes see either the old list or the new one: the text
        // goes in at once. A growing count goes first and a shrinking one last, so a
        // reader never finds more names than the count says.
        auto* block = static_cast<links::UsersOnlineBlock*>(input->view);
        char names[sizeof block->names] = {};
        std::memcpy(names, online.names.data(), online.names.size());
        auto* count = reinterpret_cast<volatile LONG*>(&block->count);
        const bool growing = online.count > *count;
        if (growing) InterlockedExchange(count, online.count);
        std::memcpy(block->names, names, sizeof names);
        if (!growing) InterlockedExchange(count, online.count);
    }
    if (input->agent)
        PostMessageA(input->agent, links::WM_LINKCOMMAND, links::CmdUsersChanged, 0);
    PostMessageA(input->hidden, WM_USERSPUBLISHED, 0, 0);
    delete input;
    return 0;
}

}  // namespace

bool OpenUsersOnlineBlock(MessengerState& state) {
    state.usersOnlineMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                  links::kUsersOnlineMappingSize, links::kUsersOnlineBlockName);
    if (!state.usersOnlineMapping) return false;
    state.usersOnlineView = MapViewOfFile(state.usersOnlineMapping, FILE_MAP_WRITE, 0, 0, 0);
    MEMORY_BASIC_INFORMATION info{};
    if (state.usersOnlineView &&
        (VirtualQuery(state.usersOnlineView, &info, sizeof info) == 0 || info.RegionSize < sizeof(links::UsersOnlineBlock))) {
        UnmapViewOfFile(state.usersOnlineView);
        state.usersOnlineView = nullptr;
    }
    return state.usersOnlineView != nullptr;
}

void CloseUsersOnlineBlock(MessengerState& state) {
    if (state.usersOnlineView) UnmapViewOfFile(state.usersOnlineView);
    if (state.usersOnlineMapping) CloseHandle(state.usersOnlineMapping);
    state.usersOnlineView = nullptr;
    state.usersOnlineMapping = nullptr;
}

UsersSnapshot TakeUsersSnapshot(const MessengerState& state) {
    UsersSnapshot s;
    s.users = state.core->users.Users();
    s.blockList = state.core->blockList;
    s.ownAddress = state.core->ownAddress;
    return s;
}

void StartUsersThread(MessengerState& state) {
    if (state.cleanedUp || !state.core) return;
    if (state.usersThread || state.usersPassTimer) {
        state.usersDirty = true;
        return;
    }
    const DWORD sinceLast = GetTickCount() - state.lastUsersPass;
    if (state.lastUsersPass != 0 && sinceLast < kPassGapMilliseconds) {
        state.usersDirty = true;
        state.usersPassTimer = SetTimer(state.hidden, kUsersPassTimerId, kPassGapMilliseconds - sinceLast, nullptr) != 0;
        if (state.usersPassTimer) return;
    }
    state.usersDirty = false;
    state.lastUsersPass = GetTickCount() | 1;
    auto* input = new PassInput{TakeUsersSnapshot(state), state.usersOnlineView, state.agent, state.hidden};
    DWORD id = 0;
    state.usersThread = CreateThread(nullptr, 0, UsersPass, input, CREATE_SUSPENDED, &id);
    if (!state.usersThread) {
        delete input;
        return;
    }
    SetThreadPriority(state.usersThread, THREAD_PRIORITY_ABOVE_NORMAL);
    ResumeThread(state.usersThread);
}

void OnUsersPublished(MessengerState& state) {
    if (state.usersThread) {
        WaitForSingleObject(state.usersThread, 1000);
        CloseHandle(state.usersThread);
        state.usersThread = nullptr;
    }
    if (state.cleanedUp) return;
    if (state.window) {
        WriteDebugLog(state, "Begin usersmenu");
        RefreshUsersView(state, TakeUsersSnapshot(state));
        WriteDebugLog(state, "Done usersmenu");
    }
    if (state.usersDirty) StartUsersThread(state);
}

void OnUsersPassTimer(MessengerState& state) {
    KillTimer(state.hidden, kUsersPassTimerId);
    state.usersPassTimer = false;
    if (state.usersDirty) StartUsersThread(state);
}

void WaitForUsersThread(MessengerState& state) {
    if (state.usersPassTimer) OnUsersPassTimer(state);
    if (!state.usersThread) return;
    // The pass only posts messages, never waits on this thread, so a plain wait is safe.
    WaitForSingleObject(state.usersThread, 5000);
    CloseHandle(state.usersThread);
    state.usersThread = nullptr;
}

}  // namespace fernwhit
