// Fixed-size text fields of the binary records: a NUL-terminated text in an n-byte
// field, at most n-1 characters, the rest zero.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rec {

// The text of a field, never reading past its end even when the NUL is missing.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    const void* nul = std::memchr(field, 0, N);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : N;
    return std::string(field, length);
}

template <std::size_t N>
bool FieldTerminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

// Stores a text that fits whole; a longer text or one with a NUL in it is refused and
// the field left as it was, since a cut path would name another file.
template <std::size_t N>
bool SetFieldText(char (&field)[N], std::string_view text) {
    if (text.size() > N - 1 || text.find('\0') != std::string_view::npos) return false;
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
    return true;
}

// Stores as much of a free text as fits (comments, captions).
template <std::size_t N>
void SetFieldTextCut(char (&field)[N], std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.size() > N - 1) text = text.substr(0, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

// Items of a CR list: every item followed by one CR. Text after the last CR is
// taken as one more item, and the list ends at a NUL.
std::vector<std::string> SplitCrList(std::string_view list);
std::string JoinCrList(const std::vector<std::string>& items);

}  // namespace rec
