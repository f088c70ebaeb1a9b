/*
 * Wraps the system string and task-memory calls with checks for null and for one wrapped size.
 */
#include "framework/ComMemory.h"

namespace {

// This is 32 bits wide even where SIZE_T has 64, so it matches a size that wrapped in 32-bit
// arithmetic.
constexpr SIZE_T kWrappedSize = 0xFFFFFFFF;

} // namespace

BSTR SysAllocStringHelper(const OLECHAR* text) noexcept {
    return ::SysAllocString(text);
}

void SysFreeStringHelper(BSTR* text) noexcept {
    if (text != nullptr) {
        ::SysFreeString(*text);
    }
}

UINT SysStringLenHelper(BSTR text) noexcept {
    return text != nullptr ? ::SysStringLen(text) : 0;
}

void* CoTaskMemAllocChecked(SIZE_T bytes) noexcept {
    return bytes == kWrappedSize ? nullptr : ::CoTaskMemAlloc(bytes);
}

void* CoTaskMemReallocChecked(void* block, SIZE_T bytes) noexcept {
    return bytes == kWrappedSize ? nullptr : ::CoTaskMemRealloc(block, bytes);
}

void CoTaskMemFreeHelper(void* block) noexcept {
    if (block != nullptr) {
        ::CoTaskMemFree(block);
    }
}

wchar_t* AnsiToWide(UINT codePage, const char* text, wchar_t* buffer, int capacity) noexcept {
    if (text == nullptr || buffer == nullptr) {
        return nullptr;
    }
    // Length -1 counts the terminating NUL as text, so "abc" needs a capacity of 4; with 3 the
    // call answers 0.
    return ::MultiByteToWideChar(codePage, 0, text, -1, buffer, capacity) != 0 ? buffer : nullptr;
}
