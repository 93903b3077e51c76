/*
 * Finds a numbered line in a caller's language text in one pass and names the section a number
 * falls in. LanguageTextView bounds the caller's buffer first; FindLanguageLine then compares the
 * first five characters of each line with the key LineKey builds, so only numbers 0 to 9999 can
 * ever be found.
 */
#include "language_text.h"

#include <cstring>
#include <iterator>

namespace control {

namespace {

struct Section {
    int32_t from;  // included
    int32_t to;    // excluded
    const char* name;
};

// Ranges are half-open and ascending; numbers in gaps such as 3000..4999, 6500..6999 and from 9000
// on belong to no section.
constexpr Section kSections[] = {
    {0, 1000, "[AGENT_MESSAGES]"},     {1000, 1100, "[AGENT_HDD_CLEANER]"},
    {1100, 1500, "[AGENT_MAIN_MENU]"}, {1500, 2000, "[AGENT_FERNWHIT]"},
    {2000, 2100, "[AGENT_PASSWORD]"},  {2100, 2200, "[AGENT_REQUEST]"},
    {2200, 2300, "[AGENT_MESSAGE]"},   {2300, 2400, "[AGENT_ALARMCLOCK]"},
    {2400, 2800, "[AGENT_REPORTS]"},   {2800, 3000, "[AGENT_TURNOFF]"},
    {5000, 5200, "[BELLOMIRON]"},      {5200, 5400, "[QV_DETAILS]"},
    {5400, 6000, "[QV_MAIN]"},         {6000, 6200, "[QV_OTHER]"},
    {6200, 6500, "[QV_OPTIONS]"},      {7000, 9000, "[QV_ALL_WINDOWS]"},
};

constexpr std::size_t kKeyLength = 5;  // four digits and "="
constexpr std::size_t kMaxText = 255;

// Numbers from 0 to 9999 get four digits with leading zeros; any other number gives a
// key of another length, which no line can match.
std::string LineKey(int32_t number) {
    std::string digits = std::to_string(number);
    // E.g. 7 gives "0007=" and 1108 gives "1108="; 12345 gives "12345=" and -5 gives "000-5=", six
    // characters each, which the length check rejects.
    if (number <= 9) {
        digits.insert(0, "000");
    } else if (number <= 99) {
        digits.insert(0, "00");
    } else if (number <= 999) {
        digits.insert(0, "0");
    }
    return digits + "=";
}

}  // namespace

std::string_view LanguageTextView(const char* address, int32_t length) {
    if (address == nullptr || length <= 0) return {};
    const void* nul = std::memchr(address, '\0', static_cast<std::size_t>(length));
    const std::size_t size =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - address)
                       : static_cast<std::size_t>(length);
    return std::string_view(address, size);
}

std::optional<std::string> FindLanguageLine(std::string_view languageText, int32_t number) {
    const std::string key = LineKey(number);
    if (key.size() != kKeyLength) return std::nullopt;

    std::string line;
    // Only the key is compared, so a bare "1108=" matches and yields the empty text, not nothing.
    auto lineMatches = [&] { return line.size() >= kKeyLength && line.compare(0, kKeyLength, key) == 0; };
    unsigned char previous = 0;
    for (const char ch : languageText) {
        const auto c = static_cast<unsigned char>(ch);
        // An LF right after a CR is neither a line end nor kept, so CR LF ends a line once.
        const bool lineEnd = c == '\r' || (c == '\n' && previous != '\r');
        previous = c;
        if (lineEnd) {
            // The first matching line wins, so a number given twice answers with its earlier text.
            if (lineMatches()) return line.substr(kKeyLength, kMaxText);
            line.clear();
        } else if (c > 31) {
            line.push_back(ch);
        }
    }
    // The last line may have no line end and is tested here.
    if (lineMatches()) return line.substr(kKeyLength, kMaxText);
    return std::nullopt;
}

const char* SectionName(int32_t number) {
    // Ranges do not overlap, so the linear scan returns the one section holding the number.
    for (const Section& s : kSections) {
        if (number >= s.from && number < s.to) return s.name;
    }
    return nullptr;
}

}  // namespace control
