// The index arguments of DeviceProfile::GetProperty.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qxecatddm {

// Properties without index take none.
inline bool HasNoIndex(uint32_t indexCount) noexcept {
    return indexCount == 0;
}

// The one index of a property that takes a number.
inline std::optional<uint32_t> OneIndex(uint32_t indexCount, const uint32_t* indices) noexcept {
    if (indexCount != 1 || indices == nullptr) {
        return std::nullopt;
    }
    return indices[0];
}

// The one index of a property that takes a text: the text's address, NUL-terminated within
// 1024 characters.
std::optional<std::wstring_view> OneTextIndex(uint32_t indexCount, const uint32_t* indices) noexcept;

} // namespace qxecatddm
