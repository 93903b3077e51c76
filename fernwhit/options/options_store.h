// The messenger's options, address book and block list in the registry.
#pragma once

#include "messenger/messenger_constants.h"
#include "options/messenger_options.h"

#include <string>
#include <string_view>
#include <vector>

namespace ctl {
class RegKey;
}

namespace fernwhit {

// The keys under HKEY_CURRENT_USER; tests point them at a scratch key.
struct MessengerKeys {
    std::string options = messenger::kOptionsKey;
    std::string addressBook = messenger::kAddressBookKey;
    std::string blockList = messenger::kBlockListKey;
    std::string phrases = messenger::kPhrasesKey;
};

// Sounds and record (the first-run record is written at once when there is none), the
// accept window check, then the block list.
void LoadMessengerOptions(const MessengerKeys& keys, MessengerOptions& options, std::vector<std::string>& blockList);

// The options, then the window place for a screen of the given size, then the address
// list with the all-users word first.
void LoadAddressBook(const MessengerKeys& keys, MessengerOptions& options, std::vector<std::string>& addressList,
                     std::vector<std::string>& blockList, int screenWidth, int screenHeight);

// Writes the record with the window place and the stored font size; false when the
// options key cannot be opened.
bool SaveMessengerOptions(const MessengerKeys& keys, MessengerOptions& options);

// Rewrites the address book from the list (and the address box text) when addresses are
// kept; erases it otherwise.
void SaveAddressBook(const MessengerKeys& keys, const messenger::MessengerSettingsRecord& settings,
                     std::vector<std::string>& addressList, std::string_view boxText);

void LoadBlockList(const MessengerKeys& keys, std::vector<std::string>& blockList);

// Adds a name not yet blocked (letter case ignored) to the list and the key.
void BlockUser(const MessengerKeys& keys, std::vector<std::string>& blockList, const std::string& name);

// Removes the name from the key; the list follows the key.
void UnblockUser(const MessengerKeys& keys, std::vector<std::string>& blockList, const std::string& name);

// Every value name of the open key, however long the list.
std::vector<std::string> AllValueNames(const ctl::RegKey& key);

}  // namespace fernwhit
