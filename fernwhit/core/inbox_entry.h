// One entry for the inbox view: a received message, a notice or a line the messenger
// itself writes (a user joined or left, a missing answer, a redirect).
#pragma once

#include <cstdint>
#include <string>

namespace fernwhit {

// What kind of line an entry is; the inbox gives each its label and colours.
enum class EntryKind : uint8_t {
    Message = 0,
    Failure = 1,   // missing answer
    NotFound = 2,  // user check without answer
    System = 3,    // joined, left, redirected
};

struct InboxEntry {
    std::string text;
    std::string sender;
    std::string addressee;
    int32_t nameColour = 0;
    int32_t textColour = 0;
    int32_t headingColour = 0;
    bool bringToFront = false;
    bool addresseeMark = false;
    bool keepText = true;
    EntryKind kind = EntryKind::Message;
};

}  // namespace fernwhit
