/*
 * Builds the two pieces of a host error message: a prefix that shows the code in decimal and
 * hexadecimal, and the engine's own text for it. The text arrives in a handle that a scoped owner
 * disposes of on every return path.
 */
#include "qx/kfe/ov/HostErrorText.h"

#include "qx/kfe/UniqueResource.h"

#include <ovrt/HostRuntime.h>

#include <cstdio>
#include <cstring>

namespace qx::kfe::ov {

namespace {

void DisposeHostHandle(HostHandle handle) noexcept {
    DSDisposeHandle(handle);
}

using ScopedHostHandle = UniqueResource<HostHandle, &DisposeHostHandle>;

} // namespace

StringBase<char> FormatErrorCodePrefix(std::int32_t code) {
    // The longest result has 36 characters, with an 11-character decimal such as -2147483648, so
    // it fits with its NUL. The code -50 gives "Error Code: -50 (ffffffce): ".
    char text[48];
    const int length = std::snprintf(text, sizeof text, "Error Code: %d (%08x): ", static_cast<int>(code),
                                     static_cast<unsigned>(code));
    return StringBase<char>(text, static_cast<StringBase<char>::size_type>(length));
}

StringBase<char> GetHostErrorText(std::int32_t code) {
    ScopedHostHandle text;
    if (GGetOneErrorCode(code, text.Receive()) == 0) {
        return StringBase<char>("Unknown error code or error text unavailable.");
    }
    if (text.Get() == nullptr) {
        return StringBase<char>();
    }
    // The block is {i32 byte count; bytes}; a negative count is no text.
    const unsigned char* block = *text.Get();
    std::int32_t count = 0;
    std::memcpy(&count, block, sizeof count);
    if (count <= 0) {
        return StringBase<char>();
    }
    return StringBase<char>(reinterpret_cast<const char*>(block + sizeof count),
                            static_cast<StringBase<char>::size_type>(count));
}

} // namespace qx::kfe::ov
