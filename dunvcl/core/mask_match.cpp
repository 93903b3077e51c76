/*
 * Parses bar-separated masks into name and extension halves, folded once, and tests file names
 * against them. Each half may have a star only at its start, its end or both. MatchMaskList builds
 * a throwaway list for a single test.
 */
#include "core/mask_match.h"

#include <optional>

namespace dunvcl {
namespace {

// A missing part (no extension, or nothing before it) only matches a lone "*".
bool PartMatches(const std::string& mask, const std::optional<std::string_view>& part) {
    if (mask == "*") return true;
    if (!part) return false;
    const std::string_view text = *part;
    const bool lead = mask.front() == '*';
    const bool trail = mask.size() > 1 && mask.back() == '*';
    const std::string_view m(mask);
    // With stars at both ends the middle must appear anywhere: "*mp*" takes "temp".
    if (lead && trail) return text.find(m.substr(1, m.size() - 2)) != std::string_view::npos;
    if (lead) {
        const std::string_view tail = m.substr(1);
        // A leading star makes the rest a suffix: "*.bak" style halves such as "*ak" take "bak".
        return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
    }
    // A trailing star makes the rest a prefix; a shorter text cannot equal it.
    if (trail) return text.substr(0, m.size() - 1) == m.substr(0, m.size() - 1);
    return text == m;
}

}  // namespace

MaskList::MaskList(std::string_view list, const FoldTable& fold) {
    const std::string lowered = fold.Lower(list);
    std::size_t start = 0;
    // The `<=` lets the segment after the last bar be read; start then passes the end and stops
    // the loop.
    while (start <= lowered.size()) {
        std::size_t bar = lowered.find('|', start);
        if (bar == std::string::npos) bar = lowered.size();
        const std::string mask = lowered.substr(start, bar - start);
        start = bar + 1;
        // Drops masks of two characters or fewer and ones whose first dot starts or ends them,
        // such as ".tmp"; "a.b.c" splits at its first dot into "a" and "b.c".
        if (mask.size() <= 2) continue;
        const std::size_t dot = mask.find('.');
        if (dot == std::string::npos || dot == 0 || dot == mask.size() - 1) continue;
        masks_.push_back({mask.substr(0, dot), mask.substr(dot + 1)});
    }
}

bool MaskList::Matches(std::string_view fileName, const FoldTable& fold) const {
    if (fileName.empty() || masks_.empty()) return false;
    return MatchesLowered(fold.Lower(fileName));
}

bool MaskList::MatchesLowered(std::string_view name) const {
    if (name.empty() || masks_.empty()) return false;
    // The extension is what follows the last dot; a name without one has no base part
    // either, so "readme" only matches "*.*"-like masks.
    std::optional<std::string_view> base, ext;
    const std::size_t dot = name.rfind('.');
    // "file." has no extension, and ".profile" has an extension but no base, so its name half must
    // be a lone "*".
    if (dot != std::string_view::npos && dot + 1 < name.size()) {
        ext = name.substr(dot + 1);
        if (dot > 0) base = name.substr(0, dot);
    }
    for (const Mask& m : masks_) {
        if (PartMatches(m.name, base) && PartMatches(m.ext, ext)) return true;
    }
    return false;
}

bool MatchMaskList(std::string_view fileName, std::string_view list, const FoldTable& fold) {
    return MaskList(list, fold).Matches(fileName, fold);
}

}  // namespace dunvcl
