/*
 * Reports the local normal accounts and whether the logged-on user has administrator privilege,
 * through netapi32 loaded for each call so the library still works where netapi32 is absent.
 * LocalUserList makes one NetUserEnum call at level 0, converts each name to the ANSI code page
 * and hands the names to UserList. CurrentUserIsAdmin reads the user name, asks NetUserGetInfo for
 * level 11 and tests its privilege field. Each buffer the network library returns is freed through
 * that library's own NetApiBufferFree while the library is still loaded.
 */
#include "local_users.h"

#include "core/system_facts.h"
#include "run_time_link.h"

#include <windows.h>
#include <lm.h>

#include <string>
#include <vector>

namespace control::users {
namespace {

using NetUserEnumFn = NET_API_STATUS(WINAPI*)(LPCWSTR, DWORD, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD, LPDWORD);
using NetUserGetInfoFn = NET_API_STATUS(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*);
using NetApiBufferFreeFn = NET_API_STATUS(WINAPI*)(LPVOID);
using GetUserNameWFn = BOOL(WINAPI*)(LPWSTR, LPDWORD);

// Preferred maximum size of the returned buffer. Only the single batch that fits is listed, since
// the resume handle is not passed back for a further call.
constexpr DWORD kPreferredBytes = 65536;

// Converts with a measuring first call, where -1 makes the count include the NUL. Example: "Bob"
// gives 4 bytes, a 4-byte string, then trimmed to 3. A count of 0 (failure) or 1 (empty text)
// yields the empty string.
std::string Narrow(const wchar_t* wide) {
    if (wide == nullptr) return {};
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(bytes - 1));
    return text;
}

}  // namespace

std::optional<std::string> LocalUserList() {
    LoadedLibrary netapi("netapi32.dll");
    auto userEnum = netapi.Proc<NetUserEnumFn>("NetUserEnum");
    auto bufferFree = netapi.Proc<NetApiBufferFreeFn>("NetApiBufferFree");
    if (userEnum == nullptr || bufferFree == nullptr) return std::string();

    // Names are all that is needed: level 0 gives them on every system, where Wine
    // refuses level 10.
    LPBYTE buffer = nullptr;
    DWORD read = 0;
    DWORD total = 0;
    DWORD resume = 0;
    const NET_API_STATUS status =
        userEnum(nullptr, 0, FILTER_NORMAL_ACCOUNT, &buffer, kPreferredBytes, &read, &total, &resume);
    // ERROR_MORE_DATA still counts as success, and the entries already read are used. Any other
    // status gives nothing, after freeing a buffer the call may have allocated.
    if ((status != NERR_Success && status != ERROR_MORE_DATA) || buffer == nullptr) {
        if (buffer != nullptr) bufferFree(buffer);
        return std::nullopt;
    }
    std::vector<std::string> names;
    const auto* entries = reinterpret_cast<const USER_INFO_0*>(buffer);
    for (DWORD i = 0; i < read; ++i) names.push_back(Narrow(entries[i].usri0_name));
    bufferFree(buffer);
    return UserList(names);
}

bool CurrentUserIsAdmin() {
    LoadedLibrary netapi("netapi32.dll");
    auto getInfo = netapi.Proc<NetUserGetInfoFn>("NetUserGetInfo");
    auto bufferFree = netapi.Proc<NetApiBufferFreeFn>("NetApiBufferFree");
    // advapi32 is only looked up here, not loaded: if the process has not already loaded it, the
    // handle is null and the answer is false.
    auto userName = ProcIn<GetUserNameWFn>(GetModuleHandleA("advapi32.dll"), "GetUserNameW");
    if (getInfo == nullptr || bufferFree == nullptr || userName == nullptr) return false;

    wchar_t name[UNLEN + 1] = {};
    DWORD size = UNLEN + 1;
    if (!userName(name, &size)) return false;
    LPBYTE buffer = nullptr;
    // Level 11 is the level that carries the privilege field tested below.
    const NET_API_STATUS status = getInfo(nullptr, name, 11, &buffer);
    const bool admin = status == NERR_Success && buffer != nullptr &&
                       IsAdministratorPrivilege(reinterpret_cast<const USER_INFO_11*>(buffer)->usri11_priv);
    // Freed before netapi goes out of scope and unloads the library that provides
    // NetApiBufferFree.
    if (buffer != nullptr) bufferFree(buffer);
    return admin;
}

}  // namespace control::users
