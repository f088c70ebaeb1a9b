// The names of a search record, as the description holds them.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

namespace qxecatrpc {

// The text up to the field's NUL; nothing when the field holds no NUL.
template <size_t Size>
std::optional<std::string> SearchName(const char (&field)[Size]) {
    const void* end = std::memchr(field, '\0', Size);
    if (end == nullptr) {
        return std::nullopt;
    }
    return std::string(field, static_cast<const char*>(end));
}

} // namespace qxecatrpc
