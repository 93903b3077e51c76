// The text of the user-information box.
#pragma once

#include "core/users_table.h"

#include <string>

namespace fernwhit {

constexpr char kUserInfoTitle[] = "User information";

// The names of the own states 1..5 (TreeInfoMode), as the Mode menu shows them.
constexpr const char* kStateNames[5] = {"Online", "Not speaking", "Away", "Back later", "Do not disturb"};

// Indexes of the image list, in the order its pictures are added.
namespace image {
constexpr int kPlainUser = 3;
constexpr int kConfig = 4;
constexpr int kPlugin = 5;
constexpr int kBusy = 6;
constexpr int kRedirect = 7;
constexpr int kAway = 8;         // state 3
constexpr int kNotSpeaking = 9;  // state 2
constexpr int kBackLater = 10;   // state 4
constexpr int kDoNotDisturb = 11;  // state 5
constexpr int kCount = 12;
}  // namespace image

// The users tree's picture of a user: busy and redirect first, then the state when the
// state pictures are on.
int TreeImageFor(const UserRecord& user, bool stateImages);

// A version of six digits as d.dd.ddd (216074: 2.16.074); any other as its number.
std::string VersionText(int32_t version);
// Lines separated by LF CR: name, address, host name, status, state, version.
std::string UserInfoText(const UserRecord& user, uint32_t ownAddress, const std::string& hostName);

}  // namespace fernwhit
