/*
 * Formats a user record for display: a six-digit version as dotted text, a tree image picked from
 * status and state, and a multi-line info text. Busy and redirect status take precedence over the
 * state code.
 */
#include "core/user_info.h"

#include "messenger/settings_record.h"
#include "protocol/wire.h"

namespace fernwhit {

namespace {
constexpr char kLineBreak[] = "\n\r";
constexpr char kHidden[] = "(hidden)";
}  // namespace

// Six-digit versions split 1, 2 and 3 digits, so 123456 gives "1.23.456"; other values are plain
// digits.
std::string VersionText(int32_t version) {
    const std::string digits = std::to_string(version);
    if (version < 100000 || version > 999999) return digits;
    return digits.substr(0, 1) + "." + digits.substr(1, 2) + "." + digits.substr(3);
}

// With stateImages off, only busy and redirect get their own image.
int TreeImageFor(const UserRecord& user, bool stateImages) {
    if (user.status == messenger::kStatusBusy) return image::kBusy;
    if (user.status == messenger::kStatusRedirect) return image::kRedirect;
    if (!stateImages) return image::kPlainUser;
    switch (user.stateCode) {
    case 2: return image::kNotSpeaking;
    case 3: return image::kAway;
    case 4: return image::kBackLater;
    case 5: return image::kDoNotDisturb;
    default: return image::kPlainUser;
    }
}

namespace {

std::string StatusText(uint8_t status) {
    if (status == messenger::kStatusBusy) return "Busy";
    if (status == messenger::kStatusRedirect) return "Redirecting messages";
    return "Accepting messages";
}

std::string StateText(uint8_t code) {
    // Codes outside 1..5 fall back to the first state name.
    return code >= 1 && code <= 5 ? kStateNames[code - 1] : kStateNames[0];
}

}  // namespace

std::string UserInfoText(const UserRecord& user, uint32_t ownAddress, const std::string& hostName) {
    // The computer name is shown only for a record at the own address whose address is shown, and
    // only when the host name is known.
    const bool ownHost = user.addressShown && user.address == ownAddress && !hostName.empty();
    std::string text = "User name: " + user.name;
    text += kLineBreak;
    text += "Address: " + (user.addressShown ? wire::DottedAddress(user.address) : std::string(kHidden));
    text += kLineBreak;
    text += "Computer: " + (ownHost ? hostName : std::string(kHidden));
    text += kLineBreak;
    text += "Status: " + StatusText(user.status);
    text += kLineBreak;
    text += "State: " + StateText(user.stateCode);
    text += kLineBreak;
    text += "Version: " + VersionText(user.version);
    return text;
}

}  // namespace fernwhit
