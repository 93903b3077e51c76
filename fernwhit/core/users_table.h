// The users the messenger has heard of: itself first, then every user that answered a
// presence announcement or asked to be added. Platform-free; the users thread reads a
// copy (UsersSnapshot), never the live table.
#pragma once

#include "options/name_lists.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fernwhit {

struct UserRecord {
    std::string name;  // at most 40 characters
    std::string info;  // always empty
    int32_t timeToLive = 0;  // half-second ticks
    uint32_t address = 0;    // IPv4, first octet most significant
    int32_t version = 0;
    bool addressShown = true;
    uint8_t stateCode = 0;
    uint8_t status = 0;  // 0 accepting, 10 busy, 11 redirect
};

// A datagram can add users at will: the table never grows past the menu's 2000 ids.
constexpr std::size_t kMaxUsers = 2000;
constexpr std::size_t kMaxUserNameLength = 40;

// Refreshed: the time to live and something a view shows (status, state, address
// shown) changed; Unchanged: only the time to live was renewed.
enum class AddOutcome { Refreshed, Unchanged, Added, Full, NameTaken };

class UsersTable {
public:
    // Record 0, the own user.
    void Reset(const UserRecord& own);
    // Refreshes the record of the same name (exact) at the same address, or adds a new
    // user unless the table holds `limit` records (never more than kMaxUsers) or the
    // name is taken in any letter case.
    AddOutcome AddOrRefresh(UserRecord user, std::size_t limit = kMaxUsers);
    // Index of the first user of that name in any letter case, or -1.
    int Find(std::string_view name) const;
    void Remove(std::size_t index);
    std::size_t Count() const { return users_.size(); }
    const UserRecord& operator[](std::size_t i) const { return users_[i]; }
    UserRecord& operator[](std::size_t i) { return users_[i]; }
    const std::vector<UserRecord>& Users() const { return users_; }

private:
    std::vector<UserRecord> users_;
};

std::string LowerCase(std::string_view text);

// What the users thread publishes: the names, each followed by CR, as long as the
// text and its NUL fit into `capacity` bytes, and the count of every user.
struct UsersOnlineText {
    std::string names;
    int32_t count = 0;
};
UsersOnlineText BuildUsersOnlineText(const std::vector<UserRecord>& users, std::size_t capacity = 1500);

// A consistent copy of what the users thread and the window's user views need.
struct UsersSnapshot {
    std::vector<UserRecord> users;
    std::vector<std::string> blockList;
    uint32_t ownAddress = 0;
};

}  // namespace fernwhit
