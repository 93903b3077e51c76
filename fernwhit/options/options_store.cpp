/*
 * Loads and saves the options record, the address book and the block list under the current user's
 * keys named in MessengerKeys. Loading reads the record, or writes first-run settings when none
 * can be read, then checks the accept window and reads the block list. LoadAddressBook adds the
 * window place and the address list on top of that. Saving folds the window place into the record.
 * The address book is rewritten, or deleted when saving is off or no entry qualifies. Blocking and
 * unblocking change the list and the registry together.
 */
#include "options/options_store.h"

#include "control/control.hpp"
#include "messenger/settings_registry.h"
#include "options/name_lists.h"
#include "records/records_registry.h"

#include <algorithm>
#include <cstdint>

namespace fernwhit {
namespace {

std::string ReadSound(const ctl::RegKey& key, const char* name) {
    // A missing value reads as an empty text.
    return key.Has(name) ? key.ReadString(name) : std::string();
}

std::size_t ListLength(const std::vector<std::string>& names) {
    std::size_t length = 0;
    // Each name counts one byte more for its separator in the buffer.
    for (const auto& name : names) length += name.size() + 1;
    return length;
}

}  // namespace

std::vector<std::string> AllValueNames(const ctl::RegKey& key) {
    // control stops a list at the buffer's end without saying so. A value name has at
    // most 16383 characters, so a list that leaves that much room was not cut.
    constexpr std::size_t kLongestName = 16384;
    constexpr std::size_t kLargestBuffer = std::size_t{64} << 20;
    std::size_t bytes = 10000;
    for (;;) {
        std::vector<std::string> names = key.ValueNames(bytes);
        // The margin alone is 16394 bytes, so the first read at 10000 bytes never passes. With a
        // short list, the second read at 40000 bytes does.
        if (ListLength(names) + kLongestName + 10 < bytes || bytes >= kLargestBuffer) return names;
        bytes *= 4;
    }
}

void LoadBlockList(const MessengerKeys& keys, std::vector<std::string>& blockList) {
    blockList.clear();
    const ctl::RegKey key(HKEY_CURRENT_USER, keys.blockList.c_str(), false);
    // A missing key leaves the list empty, as cleared above.
    if (key) blockList = BlockListFromNames(AllValueNames(key));
}

void LoadMessengerOptions(const MessengerKeys& keys, MessengerOptions& options, std::vector<std::string>& blockList) {
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys.options.c_str(), true);
        options.soundJoin = ReadSound(key, messenger::kSoundJoinValue);
        options.soundLeave = ReadSound(key, messenger::kSoundLeaveValue);
        options.soundMessage = ReadSound(key, messenger::kSoundMessageValue);
        // When no stored record can be read, the first-run defaults replace whatever was partly
        // read.
        if (!messenger::ReadStoredSettings(key, options.settings)) {
            options.settings = messenger::FirstRunSettings();
            // The first record goes out as it is, font height and all.
            messenger::WriteImage(key, messenger::RawImage(options.settings));
        }
    }
    // Runs on the final record, so a text that fails to parse clears AcceptWindowOn in the record
    // the next save writes.
    CheckAcceptWindow(options);
    LoadBlockList(keys, blockList);
}

void LoadAddressBook(const MessengerKeys& keys, MessengerOptions& options, std::vector<std::string>& addressList,
                     std::vector<std::string>& blockList, int screenWidth, int screenHeight) {
    addressList.clear();
    LoadMessengerOptions(keys, options, blockList);
    // The place comes from the settings just loaded together with the screen size, so it must
    // follow the load.
    options.place = PlaceFromSettings(options.settings, screenWidth, screenHeight);
    std::vector<std::string> names;
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys.addressBook.c_str(), false);
        if (key) names = AllValueNames(key);
    }
    addressList = AddressListFromNames(names);
}

bool SaveMessengerOptions(const MessengerKeys& keys, MessengerOptions& options) {
    const ctl::RegKey key(HKEY_CURRENT_USER, keys.options.c_str(), true);
    if (!key) return false;
    StorePlace(options.place, options.settings);
    return messenger::WriteStoredSettings(key, options.settings);
}

void SaveAddressBook(const MessengerKeys& keys, const messenger::MessengerSettingsRecord& settings,
                     std::vector<std::string>& addressList, std::string_view boxText) {
    // With saving switched off, the whole key is deleted, so no earlier book is kept.
    if (settings.SaveAddresses == 0) {
        ctl_DeleteKey(keys.addressBook.c_str());
        return;
    }
    // The box text joins the in-memory list even when it is a user name, which the filter below
    // then keeps out of the registry.
    AddBoxTextToList(addressList, boxText);
    // Rewritten in place, so an exit cut short never leaves the book half written.
    const std::vector<std::string> values = AddressBookValues(addressList);
    if (values.empty()) {
        ctl_DeleteKey(keys.addressBook.c_str());
        return;
    }
    rec::RewriteRegistryList(keys.addressBook.c_str(), values, rec::ListData::One);
}

void BlockUser(const MessengerKeys& keys, std::vector<std::string>& blockList, const std::string& name) {
    // Example: "Bob" is not added when "bob" is already listed, and nothing is written.
    if (name.empty() || ContainsIgnoringCase(blockList, name)) return;
    blockList.push_back(name);
    const ctl::RegKey key(HKEY_CURRENT_USER, keys.blockList.c_str(), true);
    key.WriteBool(name.c_str(), true);
}

void UnblockUser(const MessengerKeys& keys, std::vector<std::string>& blockList, const std::string& name) {
    const auto entry = std::find_if(blockList.begin(), blockList.end(),
                                    [&](const std::string& item) { return EqualsIgnoringCase(item, name); });
    if (entry == blockList.end()) return;
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys.blockList.c_str(), true);
        // The registry value is named by the stored spelling of the match, not by the name passed
        // in.
        if (key.Has(entry->c_str())) key.DeleteValue(entry->c_str());
    }
    // Removing the last entry needs only pop_back. Any other position reloads the whole list from
    // the registry after the value's deletion, which keeps the list in stored order.
    if (entry + 1 == blockList.end()) {
        blockList.pop_back();
    } else {
        LoadBlockList(keys, blockList);
    }
}

}  // namespace fernwhit
