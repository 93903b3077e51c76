// The one owning handle of the suite: a kernel handle (file, folder, process, thread,
// snapshot, mapping, event) closed with CloseHandle when its owner goes. Both of the
// system's "no handle" values (null and INVALID_HANDLE_VALUE) are held as empty.
#pragma once

#include <windows.h>

#include <utility>

namespace suite {

class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : h_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    explicit operator bool() const { return h_ != nullptr; }
    HANDLE get() const { return h_; }
    // Gives the handle up without closing it.
    HANDLE Release() { return std::exchange(h_, nullptr); }
    void Reset(HANDLE h = nullptr) {
        if (h_ != nullptr) CloseHandle(h_);
        h_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
    }

private:
    HANDLE h_ = nullptr;
};

}  // namespace suite
