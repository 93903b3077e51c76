// "Settings216" in the registry, read and written through control's key wrapper by the
// messenger and by the main program's options dialog alike.
#pragma once

#include "control/control.hpp"
#include "messenger/messenger_constants.h"
#include "messenger/settings_record.h"

#include <vector>

namespace messenger {

// Reads "Settings216" from the open key. A value of another length is taken over the
// first-run values (see SettingsFromStored); false when there is none.
inline bool ReadStoredSettings(const ctl::RegKey& key, MessengerSettingsRecord& record) {
    if (!key.Has(kSettingsValue)) return false;
    const int32_t size = ctl_GetValueSize(kSettingsValue);
    if (size < 0) return false;
    // Start from the first-run image: a value the wrapper does not copy (not binary)
    // then reads as the defaults rather than as zeros.
    const SettingsImage defaults = RawImage(FirstRunSettings());
    std::vector<uint8_t> bytes(defaults.begin(), defaults.end());
    if (static_cast<std::size_t>(size) > bytes.size()) bytes.resize(static_cast<std::size_t>(size), 0);
    ctl_ReadBinary(kSettingsValue, bytes.data(), static_cast<int32_t>(bytes.size()));
    record = SettingsFromStored(bytes.data(), bytes.size());
    return true;
}

inline bool WriteImage(const ctl::RegKey& key, const SettingsImage& image) {
    return key.WriteBinary(kSettingsValue, image.data(), static_cast<int32_t>(image.size()));
}

// Writes the record in its stored form, exactly 1692 bytes. False when not stored.
inline bool WriteStoredSettings(const ctl::RegKey& key, const MessengerSettingsRecord& record) {
    return WriteImage(key, StoredImage(record));
}

}  // namespace messenger
