/*
 * Creates and frees a reference-counted record of a module, a file and a line, with the names
 * copied into fixed arrays.
 */
#include "source/qx/variable/ErrorLocation.h"

#include <cstring>
#include <new>

namespace qx::variable {

namespace {

template <std::size_t Size>
void CopyTail(char (&out)[Size], const char* text) noexcept {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // One place is kept for the NUL: with Size 21, a name of 25 characters keeps 20, copied from
    // position 5.
    const std::size_t kept = length < Size - 1 ? length : Size - 1;
    if (kept != 0) {
        std::memcpy(out, text + (length - kept), kept);
    }
    out[kept] = '\0';
}

} // namespace

ErrorLocation::ErrorLocation(const char* module, const char* file, std::uint32_t line) noexcept
    : count_(1), line_(line) {
    CopyTail(module_, module);
    CopyTail(file_, file);
}

ErrorLocation* ErrorLocation::Create(const char* module, const char* file, std::uint32_t line) noexcept {
    return new (std::nothrow) ErrorLocation(module, file, line);
}

void ErrorLocation::Release() noexcept {
    // The caller's pointer may be dangling after this call.
    if (--count_ == 0) {
        delete this;
    }
}

} // namespace qx::variable
