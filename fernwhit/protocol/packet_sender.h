// The sender fields of outgoing packets, taken from the messenger's options.
#pragma once

#include "messenger/settings_record.h"
#include "protocol/wire.h"

#include <string>

namespace fernwhit::wire {

inline Sender SenderFromSettings(const messenger::MessengerSettingsRecord& settings, std::string ownName,
                                 uint32_t ownAddress) {
    Sender s;
    s.name = std::move(ownName);
    s.address = ownAddress;
    s.status = messenger::SenderStatusOf(settings);
    s.stateCode = settings.TreeInfoMode;
    s.addressShown = settings.HideOwnAddress == 0;
    s.confirmWanted = settings.WaitForReply != 0;
    s.nameColour = settings.NameColour;
    s.textColour = settings.TextColour;
    s.headingColour = settings.HeadingColour;
    return s;
}

// A message asks its addressee to list the sender unless the sender keeps blocked users
// out of its list and the addressee is one of them.
inline bool AddMeFlag(const messenger::MessengerSettingsRecord& settings, bool addresseeBlocked) {
    return settings.AnswerPresence != 0 && !(settings.NoLocalNameInList != 0 && addresseeBlocked);
}

}  // namespace fernwhit::wire
