// Stand-ins for the messenger window and the inbox until they are built: the messenger
// runs hidden, holds its inbox entries and keeps no log.
#include "messenger_window_hooks.h"

namespace fernwhit {

namespace {
constexpr std::size_t kMaxHeldEntries = 500;
}

HACCEL CreateMessengerAccelerators() { return nullptr; }
void CreateMessengerWindow(MessengerState&) {}
void AddInboxEntry(MessengerState& state, const InboxEntry& entry) {
    if (state.heldEntries.size() < kMaxHeldEntries) state.heldEntries.push_back(entry);
}
void ApplyOptionsToWindow(MessengerState&) {}
void RefreshUsersView(MessengerState&, const UsersSnapshot&) {}
void ShowClockText(MessengerState&, const wire::LocalTime&, bool) {}
void RememberFocusedControl(MessengerState&) {}
std::string AddressBoxText(MessengerState&) { return {}; }
void SetAddressBoxText(MessengerState&, const std::string&) {}
void WriteDebugLog(MessengerState&, const std::string&) {}
void SaveWindowFilesForExit(MessengerState&) {}
void DestroyMessengerWindow(MessengerState& state) { state.window = nullptr; }

}  // namespace fernwhit
