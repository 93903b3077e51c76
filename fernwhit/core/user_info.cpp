#include "core/user_info.h"

#include "protocol/wire.h"

namespace fernwhit {

namespace {
constexpr char kLineBreak[] = "\n\r";
constexpr char kHidden[] = "(hidden)";
}  // namespace

std::string VersionText(int32_t version) {
    const std::string digits = std::to_string(version);
    if (version < 100000 || version > 999999) return digits;
    return digits.substr(0, 1) + "." + digits.substr(1, 2) + "." + digits.substr(3);
}

std::string UserInfoText(const UserRecord& user, uint32_t ownAddress, const std::string& hostName) {
    const bool ownHost = user.addressShown && user.address == ownAddress && !hostName.empty();
    std::string text = "User name: " + user.name;
    text += kLineBreak;
    text += "Address: " + (user.addressShown ? wire::DottedAddress(user.address) : std::string(kHidden));
    text += kLineBreak;
    text += "Computer: " + (ownHost ? hostName : std::string(kHidden));
    text += kLineBreak;
    text += "Version: " + VersionText(user.version);
    return text;
}

}  // namespace fernwhit
