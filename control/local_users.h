// The local user accounts and the current user's rights, through the network library
// where the system has one.
#pragma once

#include <optional>
#include <string>

namespace control::users {

// The local normal accounts as a CR list (at most kUserListLimit characters with its
// NUL); the empty list without the network library; nothing when the enumeration fails.
std::optional<std::string> LocalUserList();

// True when the logged-on user's account has administrator privilege.
bool CurrentUserIsAdmin();

}  // namespace control::users
