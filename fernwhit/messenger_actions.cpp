/*
 * Turns the messenger window's commands into calls on the core, the block list and the address
 * book. Every function first checks that a core exists and does nothing, or returns false, without
 * one. Those that change the users table, the block list or the own record then start the users
 * thread again.
 */
#include "messenger_actions.h"

#include "core/user_info.h"
#include "messenger_users.h"
#include "messenger_window_hooks.h"

namespace fernwhit {

bool SendTextMessage(MessengerState& state, const std::string& text, const std::string& address, bool phrase) {
    // False with no core; otherwise whatever BuildAndSendPacket reports.
    return state.core && state.core->BuildAndSendPacket(wire::kPacketText, text, address, phrase);
}

void BlockAndDropUser(MessengerState& state, const std::string& name) {
    // An empty name is ignored, so nothing gets blocked.
    if (!state.core || name.empty()) return;
    BlockUser(state.keys, state.core->blockList, name);
    state.core->ExpireUser(name);
    StartUsersThread(state);
}

void UnblockUserName(MessengerState& state, const std::string& name) {
    if (!state.core) return;
    UnblockUser(state.keys, state.core->blockList, name);
    StartUsersThread(state);
}

void CheckUser(MessengerState& state, const std::string& name) {
    if (state.core) state.core->StartUserCheck(name);
}

void ShowUserInfo(MessengerState& state, const std::string& name) {
    if (!state.core) return;
    const int i = state.core->users.Find(name);
    // Find gives a negative index for a name not in the table, and no box is shown then.
    if (i < 0) return;
    const std::string text = UserInfoText(state.core->users[static_cast<std::size_t>(i)], state.core->ownAddress,
                                          state.core->hostName);
    UINT flags = MB_OK | MB_ICONINFORMATION;
    // With stay-on-top set, the box is system-modal so it is not left behind the window.
    if (state.core->options.settings.StayOnTop) flags |= MB_SYSTEMMODAL;
    MessageBoxA(GetActiveWindow(), text.c_str(), kUserInfoTitle, flags);
}

void RenameOwnUser(MessengerState& state, const std::string& name) {
    if (!state.core) return;
    messenger::SetFieldText(state.core->options.settings.UserName, name);
    state.core->RefreshOwnRecord();
    StartUsersThread(state);
    // Without a window there is no address box, so an empty text is saved in its place.
    SaveAddressBook(state.keys, state.core->options.settings, state.addressList,
                    state.window ? AddressBoxText(state) : std::string());
}

bool FindUser(MessengerState& state, const std::string& name, bool& own) {
    own = false;
    if (!state.core) return false;
    const int i = state.core->users.Find(name);
    if (i < 0) return false;
    // Index 0 always counts as own; any other entry counts only when its address equals the own
    // address.
    own = i == 0 || state.core->users[static_cast<std::size_t>(i)].address == state.core->ownAddress;
    return true;
}

bool IsOwnDestination(MessengerState& state, const std::string& destination) {
    // With no core, every destination is treated as own, so callers refuse it.
    return !state.core || state.core->RedirectTargetRefused(destination);
}

void OwnStateChanged(MessengerState& state) {
    if (!state.core) return;
    state.core->RefreshOwnRecord();
    StartUsersThread(state);
}

void ExitMessenger(MessengerState& state) {
    // Without a hidden window, exit does nothing.
    if (state.hidden) SendMessageA(state.hidden, WM_DESTROY, 0, 0);
}

}  // namespace fernwhit
