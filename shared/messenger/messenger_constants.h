// Names and numbers that the messenger, the agent and the main program must agree on.
#pragma once

#include "records/registry_names.h"

#include <cstdint>

namespace messenger {

// Registry keys under HKEY_CURRENT_USER. The options key and its values are the
// product's registry names; the list keys are the messenger's own.
constexpr const char* kOptionsKey = rec::reg::kMessengerOptionsKey;
constexpr const char kAddressBookKey[] = "\\Software\\Corvel Corporation\\Fernwhit\\IP_List";
constexpr const char kBlockListKey[] = "\\Software\\Corvel Corporation\\Fernwhit\\Block";
// The messenger writes phrases here and the agent's tray menu lists them.
constexpr const char kPhrasesKey[] = "\\Software\\Corvel Corporation\\Fernwhit\\Phrases";

constexpr const char* kSettingsValue = rec::reg::kMessengerSettingsValue;
constexpr const char* kSoundJoinValue = rec::reg::kSoundJoinValue;
constexpr const char* kSoundLeaveValue = rec::reg::kSoundLeaveValue;
constexpr const char* kSoundMessageValue = rec::reg::kSoundMessageValue;

// The destination that means every known user. Stored lower-case: some comparisons
// lower-case only the other side. Every instance on the network must use the same word.
constexpr const char kAllUsersWord[] = "all";

// Two characters in front of a destination that mark the rest as a computer name.
// Compared exactly; backslashes are legal in the address book's value names.
constexpr const char kHostNamePrefix[] = "\\\\";
constexpr int kHostNamePrefixLength = 2;

// UDP port when the product's options hold none.
constexpr uint16_t kDefaultPort = rec::reg::kDefaultTcpPort;

// The shared-memory names and blocks between the messenger and the agent are in
// links/links.h with the other link declarations.

static_assert(sizeof(kHostNamePrefix) == kHostNamePrefixLength + 1);

}  // namespace messenger
