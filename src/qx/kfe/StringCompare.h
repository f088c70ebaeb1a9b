#pragma once

#include <cstdint>

namespace qx::kfe {

// Case-insensitive comparison of two C strings under the user's default locale; null is the
// empty string. Answers -1, 0 or 1, and 0 when the system cannot compare them.
int CompareStringIgnoreCaseW(const wchar_t* a, const wchar_t* b);

namespace detail {

int CompareCStringsIgnoreCase(const char* a, const char* b);

// The ordering of StringBase over texts that may hold NULs: the runs between NULs are compared
// by the system without regard to case, a NUL against a unit compares as the unit values, and
// a text that ends at a NUL boundary while the other goes on is the lesser. Only the sign means
// anything.
int CompareSegmentsIgnoreCase(const char* a, std::uint32_t aLength, const char* b, std::uint32_t bLength);
int CompareSegmentsIgnoreCase(const wchar_t* a, std::uint32_t aLength, const wchar_t* b,
                              std::uint32_t bLength);

// Whether the ordering above puts the two texts level, and likewise for two C strings (null is
// the empty string). Texts of printable ASCII are decided without the system (see the source).
bool EqualSegmentsIgnoreCase(const char* a, std::uint32_t aLength, const char* b, std::uint32_t bLength);
bool EqualSegmentsIgnoreCase(const wchar_t* a, std::uint32_t aLength, const wchar_t* b, std::uint32_t bLength);
bool EqualCStringsIgnoreCase(const char* a, const char* b);
bool EqualCStringsIgnoreCase(const wchar_t* a, const wchar_t* b);

} // namespace detail
} // namespace qx::kfe
