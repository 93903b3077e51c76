/*
 * Keeps the messenger's table of known users, with the own user at index 0 after Reset, and builds
 * the names text that is published from a list of users. AddOrRefresh matches a record by exact
 * name and address, but Find compares names in any letter case. A name that differs only in case
 * from a stored one is therefore refused at a new address instead of refreshed.
 */
#include "core/users_table.h"

#include <cctype>

namespace fernwhit {

std::string LowerCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void UsersTable::Reset(const UserRecord& own) {
    users_.clear();
    users_.push_back(own);
    users_[0].name = users_[0].name.substr(0, kMaxUserNameLength);
}

AddOutcome UsersTable::AddOrRefresh(UserRecord user, std::size_t limit) {
    user.name = user.name.substr(0, kMaxUserNameLength);
    for (UserRecord& u : users_) {
        // A match needs both the exact name and the same address. The same name at another address
        // falls through to the taken-name check below.
        if (u.name == user.name && u.address == user.address) {
            const bool changed =
                u.status != user.status || u.addressShown != user.addressShown || u.stateCode != user.stateCode;
            u.status = user.status;
            u.addressShown = user.addressShown;
            u.stateCode = user.stateCode;
            u.timeToLive = user.timeToLive;
            return changed ? AddOutcome::Refreshed : AddOutcome::Unchanged;
        }
    }
    // The size checks come before the name check, so a full table reports Full even for a taken
    // name.
    if (users_.size() >= kMaxUsers || users_.size() >= limit) return AddOutcome::Full;
    if (Find(user.name) >= 0) return AddOutcome::NameTaken;
    users_.push_back(std::move(user));
    return AddOutcome::Added;
}

int UsersTable::Find(std::string_view name) const {
    for (std::size_t i = 0; i < users_.size(); ++i) {
        if (EqualsIgnoringCase(users_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

void UsersTable::Remove(std::size_t index) {
    if (index < users_.size()) users_.erase(users_.begin() + static_cast<std::ptrdiff_t>(index));
}

UsersOnlineText BuildUsersOnlineText(const std::vector<UserRecord>& users, std::size_t capacity) {
    UsersOnlineText out;
    out.count = static_cast<int32_t>(users.size());
    for (const UserRecord& u : users) {
        // Name, CR and the closing NUL must all fit.
        if (out.names.size() + u.name.size() + 2 > capacity) break;
        out.names += u.name;
        out.names += '\r';
    }
    return out;
}

}  // namespace fernwhit
