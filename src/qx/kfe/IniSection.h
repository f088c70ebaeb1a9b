#pragma once

#include "qx/kfe/IniList.h"

#include <cstddef>

namespace qx::kfe {

// Key and value are owned, trimmed C strings; the value has lost its surrounding quotes.
struct IniKeyEntry {
    char* name;
    char* value;
};

// The name is an owned, trimmed C string; keys holds IniKeyEntry pointers in file order.
struct IniSection {
    char* name;
    IniList* keys;
};

// 0 when the names are equal: leading white space skipped, letters compared without case, and a
// name that ends equal to one that goes on with white space only. Otherwise the sign orders them.
int IniCompareNames(const char* a, const char* b) noexcept;

// The white space of the C locale (blank, tab, line feed, vertical tab, form feed, carriage
// return), whatever locale the host process has set.
bool IniIsSpace(char c) noexcept;

// A new owned C string of `length` bytes; null when memory is exhausted.
char* IniCopyText(const char* text, std::size_t length) noexcept;

// Null when memory is exhausted.
IniSection* IniSectionCreate(const char* name, std::size_t length) noexcept;
// Frees the section with its keys; null is accepted.
void IniSectionDestroy(IniSection* section) noexcept;
// Null when the section has no such key.
IniKeyEntry* IniSectionFindKey(const IniSection* section, const char* name) noexcept;
// Adds the key, or replaces the value of a key of that name in its place. Answers 0, or -12 with
// the section unchanged.
int IniSectionSetKey(IniSection* section, const char* name, std::size_t nameLength, const char* value,
                     std::size_t valueLength) noexcept;
// Joins every run of continuation keys ("Text Line1", "Text Line2", ...) into one key. Answers 0,
// or -12 with the runs before the failing one joined and the rest as they were.
int IniMergeContinuations(IniSection* section) noexcept;

} // namespace qx::kfe
