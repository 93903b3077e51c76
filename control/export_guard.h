// Every export runs its body through Guarded so that no C++ exception ever reaches a caller.
#pragma once

#include <string>

namespace control {

template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void GuardedVoid(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// NUL-terminated inputs: a null pointer reads as the empty text.
inline std::string FromNt(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace control
