// File masks of the form name.ext with "*" at either end of a part, joined by "|".
#pragma once

#include "core/fold.h"

#include <string>
#include <string_view>
#include <vector>

namespace dunvcl {

// A mask list split and lower-cased once, so a walk does not re-split it per file.
class MaskList {
public:
    MaskList() = default;
    MaskList(std::string_view list, const FoldTable& fold);
    // True when at least one mask matches the name (compared lower-cased).
    bool Matches(std::string_view fileName, const FoldTable& fold) const;
    // The same for a name already lower-cased.
    bool MatchesLowered(std::string_view name) const;
    bool Empty() const { return masks_.empty(); }

private:
    struct Mask { std::string name, ext; };
    std::vector<Mask> masks_;
};

bool MatchMaskList(std::string_view fileName, std::string_view list, const FoldTable& fold);

}  // namespace dunvcl
