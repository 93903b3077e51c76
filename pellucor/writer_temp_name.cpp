/*
 * Builds and parses the names of the writer's temporary files. WriterTempName writes "tsk", the
 * process id as eight upper-case hex digits, a dash, the attempt in hex and ".tmp".
 * WriterTempOwnerOf reverses this in any letter case. It also accepts the dashless form with one
 * to four hex digits, which gives an owner with no process id. The helpers above them do the
 * case-free prefix test and the hex checks and conversion.
 */
#include "writer_temp_name.h"

#include <cctype>
#include <cstdio>

namespace pell {
namespace {

bool IsHex(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Callers run IsHex first and pass at most eight digits, so the value fits in 32 bits; e.g.
// "0000ABCD" gives 43981.
uint32_t HexValue(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                      : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// Only text is folded to lower case, so start must already be lower case: text "TSK" matches start
// "tsk", but text "tsk" would not match start "TSK".
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

}  // namespace

std::string WriterTempName(uint32_t processId, uint32_t attempt) {
    char name[32];
    // The longest name is 3+8+1+8+4 = 24 characters plus the terminator, well inside 32; process
    // 0x1A2B with attempt 3 gives "tsk00001A2B-3.tmp".
    std::snprintf(name, sizeof(name), "tsk%08X-%X.tmp", static_cast<unsigned>(processId), static_cast<unsigned>(attempt));
    return name;
}

std::optional<WriterTempOwner> WriterTempOwnerOf(std::string_view fileName) {
    constexpr std::string_view kStart = "tsk";
    constexpr std::string_view kEnd = ".tmp";
    // This length test comes first, so the substr arithmetic below cannot underflow.
    if (fileName.size() < kStart.size() + kEnd.size() || !StartsWithNoCase(fileName, kStart) ||
        !StartsWithNoCase(fileName.substr(fileName.size() - kEnd.size()), kEnd))
        return std::nullopt;
    const std::string_view middle = fileName.substr(kStart.size(), fileName.size() - kStart.size() - kEnd.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos) {
        // "tsk1F.tmp" yields an owner without a process id; an empty middle fails IsHex.
        if (middle.size() > 4 || !IsHex(middle)) return std::nullopt;
        return WriterTempOwner{};
    }
    const std::string_view process = middle.substr(0, dash);
    const std::string_view attempt = middle.substr(dash + 1);
    if (process.size() != 8 || !IsHex(process) || attempt.size() > 8 || !IsHex(attempt)) return std::nullopt;
    return WriterTempOwner{HexValue(process)};
}

}  // namespace pell
