// Hand-built byte images: every value is put at the offset the file layout names, with
// no use of the record structs, so the goldens check the structs and not themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace golden {

struct Image {
    std::vector<unsigned char> bytes;

    explicit Image(std::size_t size) : bytes(size, 0) {}
    Image& u8(std::size_t offset, unsigned value) {
        bytes.at(offset) = static_cast<unsigned char>(value);
        return *this;
    }
    Image& i32(std::size_t offset, int32_t value) {
        const auto v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(v >> (8 * i));
        return *this;
    }
    Image& text(std::size_t offset, const std::string& value) {
        for (std::size_t i = 0; i < value.size(); ++i) bytes.at(offset + i) = static_cast<unsigned char>(value[i]);
        return *this;
    }
    Image& append(const std::string& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
};

}  // namespace golden
