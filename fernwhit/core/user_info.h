// The text of the user-information box.
#pragma once

#include "core/users_table.h"

#include <string>

namespace fernwhit {

constexpr char kUserInfoTitle[] = "User information";

// A version of six digits as d.dd.ddd (216074: 2.16.074); any other as its number.
std::string VersionText(int32_t version);
// Lines separated by LF CR: name, address, host name, version.
std::string UserInfoText(const UserRecord& user, uint32_t ownAddress, const std::string& hostName);

}  // namespace fernwhit
