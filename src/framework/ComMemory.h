#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

// Thin helpers over system strings and the component task allocator, for code that hands such
// memory to the host or takes it from there.

// SysAllocString: null for a null text or when the system has no memory.
BSTR SysAllocStringHelper(const OLECHAR* text) noexcept;
// Frees the string *text points to; *text keeps its now dangling value. A null text is ignored.
void SysFreeStringHelper(BSTR* text) noexcept;
// 0 for a null string.
UINT SysStringLenHelper(BSTR text) noexcept;

// Null for the size 0xFFFFFFFF (a size computation that wrapped), else CoTaskMemAlloc.
void* CoTaskMemAllocChecked(SIZE_T bytes) noexcept;
// Null, with the block untouched, for the size 0xFFFFFFFF; else CoTaskMemRealloc.
void* CoTaskMemReallocChecked(void* block, SIZE_T bytes) noexcept;
// A null block is ignored.
void CoTaskMemFreeHelper(void* block) noexcept;

// Converts the NUL-terminated text from codePage into buffer (capacity units, terminating NUL
// included). Null when text or buffer is null or the conversion fails (for instance when the
// buffer is too small); otherwise buffer.
wchar_t* AnsiToWide(UINT codePage, const char* text, wchar_t* buffer, int capacity) noexcept;
