#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// The searches of StringBase over a text of `length` units. Every comparison is exact; a result
// is a position or kNotFound. Backward searches start at min(length - 1, pos).
namespace qx::kfe::detail {

inline constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

template <typename T>
bool Contains(const T* set, std::uint32_t setLength, T unit) noexcept {
    return std::char_traits<T>::find(set, setLength, unit) != nullptr;
}

// pos at or past the end gives kNotFound even for an empty sub, which is found at any other pos.
template <typename T>
std::uint32_t FindUnits(const T* text, std::uint32_t length, const T* sub, std::uint32_t subLength,
                        std::uint32_t pos) noexcept {
    if (pos >= length) {
        return kNotFound;
    }
    for (std::uint32_t start = pos; subLength <= length - start; ++start) {
        if (std::char_traits<T>::compare(text + start, sub, subLength) == 0) {
            return start;
        }
    }
    return kNotFound;
}

// The greatest start at or below min(length - subLength, pos); an empty sub gives min(length, pos).
template <typename T>
std::uint32_t RFindUnits(const T* text, std::uint32_t length, const T* sub, std::uint32_t subLength,
                         std::uint32_t pos) noexcept {
    if (subLength > length) {
        return kNotFound;
    }
    for (std::uint32_t start = std::min(length - subLength, pos) + 1; start-- > 0;) {
        if (std::char_traits<T>::compare(text + start, sub, subLength) == 0) {
            return start;
        }
    }
    return kNotFound;
}

// The first position at or after pos whose unit is (or, with `inSet` false, is not) in the set.
template <typename T>
std::uint32_t FindFirstOfSet(const T* text, std::uint32_t length, const T* set, std::uint32_t setLength,
                             std::uint32_t pos, bool inSet) noexcept {
    for (std::uint32_t at = pos; at < length; ++at) {
        if (Contains(set, setLength, text[at]) == inSet) {
            return at;
        }
    }
    return kNotFound;
}

template <typename T>
std::uint32_t FindLastOfSet(const T* text, std::uint32_t length, const T* set, std::uint32_t setLength,
                            std::uint32_t pos, bool inSet) noexcept {
    if (length == 0) {
        return kNotFound;
    }
    for (std::uint32_t at = std::min(length - 1, pos) + 1; at-- > 0;) {
        if (Contains(set, setLength, text[at]) == inSet) {
            return at;
        }
    }
    return kNotFound;
}

} // namespace qx::kfe::detail
