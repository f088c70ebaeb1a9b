/*
 * Takes the one numeric index as the address of a text and returns a view into the caller's memory
 * without copying; a zero address gives no value.
 */
#include "PropertyIndex.h"

#include "PropertyValue.h"

#include <cstddef>

namespace qxecatddm {

std::optional<std::wstring_view> OneTextIndex(uint32_t indexCount, const uint32_t* indices) noexcept {
    const std::optional<uint32_t> address = OneIndex(indexCount, indices);
    if (!address) {
        return std::nullopt;
    }
    std::wstring_view text;
    if (!ReadText(reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(*address)), 1024, text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace qxecatddm
