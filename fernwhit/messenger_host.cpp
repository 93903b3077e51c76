/*
 * Carries out on Windows what the messenger core asks of the system, by forwarding each request of
 * the core's host interface to the messenger's free functions on one shared state record.
 * WindowsHost keeps only a reference to that record, so the record must outlive it. Calls that
 * touch the messenger window check that the window exists first, and do nothing or return an empty
 * result while it is closed. Sound requests fall back to default files in the install folder when
 * the chosen file is missing.
 */
#include "messenger_host.h"

#include "control/control.hpp"
#include "messenger_agent_link.h"
#include "messenger_network.h"
#include "messenger_users.h"
#include "messenger_window_hooks.h"
#include "window/messenger_language.h"

#include <mmsystem.h>

namespace fernwhit {

namespace {

// Default sounds of the install folder, used when the options name none that exists.
constexpr const char* kDefaultMessageSound = "Sound\\call.wav";
constexpr const char* kDefaultJoinSound = "Sound\\login.wav";
constexpr const char* kDefaultLeaveSound = "Sound\\logout.wav";

// True only for a non-empty path that names an existing file. A directory or a missing path gives
// false, which sends the sound choice to the default file.
bool FileThere(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return !path.empty() && a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

class WindowsHost : public CoreHost {
public:
    // Stores a reference and copies nothing, so every call sees the state as it is at that moment.
    explicit WindowsHost(MessengerState& state) : state_(state) {}

    bool SendTo(uint32_t address, const std::vector<uint8_t>& datagram) override {
        return SendDatagram(state_, address, datagram);
    }
    std::optional<uint32_t> ResolveHost(const std::string& name) override { return ResolveHostName(name); }
    // Narrows day, month, hour, minute and second to 8 bits, which their ranges fit, and keeps the
    // year whole.
    wire::LocalTime Now() override {
        SYSTEMTIME t;
        GetLocalTime(&t);
        return wire::LocalTime{static_cast<uint8_t>(t.wDay),  static_cast<uint8_t>(t.wMonth),
                               t.wYear,                        static_cast<uint8_t>(t.wHour),
                               static_cast<uint8_t>(t.wMinute), static_cast<uint8_t>(t.wSecond)};
    }
    // Builds the language from the state on each call, so it uses the name and text loaded at
    // start.
    std::string Text(int number) override {
        ctl::Language language;
        language.name = state_.language;
        language.text = state_.languageText;
        return MessengerText(language, number);
    }
    void DebugLog(const std::string& line) override { WriteDebugLog(state_, line); }
    // The idle text below goes to the same part 3, so whichever call comes later replaces the
    // other.
    void ShowStatusText(const std::string& text) override { SetStatusBarText(state_, 3, text); }
    void ShowIdleText(const std::string& text) override { SetStatusBarText(state_, 3, text); }
    void ShowClock(const wire::LocalTime& time, bool separator) override {
        if (state_.window) ShowClockText(state_, time, separator);
    }
    void RememberFocus() override {
        if (state_.window) RememberFocusedControl(state_);
    }
    bool WindowExists() override { return state_.window != nullptr; }
    void AddInboxEntry(const InboxEntry& entry) override { fernwhit::AddInboxEntry(state_, entry); }
    // Picks the option for the kind and falls back to the install folder's default. Example: with
    // soundJoin empty, FileThere fails and the path becomes baseFolder + "Sound\\login.wav". If
    // that is missing too, no sound plays.
    void PlayMessengerSound(SoundKind kind) override {
        const MessengerOptions& o = state_.core->options;
        const std::string& chosen =
            kind == SoundKind::Message ? o.soundMessage : kind == SoundKind::Join ? o.soundJoin : o.soundLeave;
        std::string path = chosen;
        if (!FileThere(path)) {
            path = state_.baseFolder + (kind == SoundKind::Message ? kDefaultMessageSound
                                        : kind == SoundKind::Join  ? kDefaultJoinSound
                                                                   : kDefaultLeaveSound);
            if (!FileThere(path)) return;
        }
        // SND_ASYNC returns at once. SND_NODEFAULT keeps the system's default sound from playing
        // if the file cannot be played.
        PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_NODEFAULT | SND_FILENAME);
    }
    // StartUsersThread may only mark a pass as owed while a pass runs or one ran too recently.
    void UsersChanged() override { StartUsersThread(state_); }
    bool AgentPresent() override { return state_.agent != nullptr; }
    void DeliverToAgent(const std::string& text, const std::string& addressee, const std::string& sender) override {
        fernwhit::DeliverToAgent(state_, text, addressee, sender);
    }
    std::string AddressBoxText() override { return state_.window ? fernwhit::AddressBoxText(state_) : std::string(); }
    void SetAddressBoxText(const std::string& text) override {
        if (state_.window) fernwhit::SetAddressBoxText(state_, text);
    }

private:
    MessengerState& state_;
};

}  // namespace

std::unique_ptr<CoreHost> MakeWindowsHost(MessengerState& state) { return std::make_unique<WindowsHost>(state); }

// Does nothing unless both the window and its status bar exist. SendMessage is synchronous, so the
// text only needs to live for the call.
void SetStatusBarText(MessengerState& state, int part, const std::string& text) {
    if (state.window && state.statusBar)
        SendMessageA(state.statusBar, SB_SETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace fernwhit
