#include "qx/kfe/StringCompare.h"

#include <windows.h>

#include <algorithm>

namespace qx::kfe {

namespace {

int SystemCompare(const char* a, int aLength, const char* b, int bLength) noexcept {
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, aLength, b, bLength);
}

int SystemCompare(const wchar_t* a, int aLength, const wchar_t* b, int bLength) noexcept {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, aLength, b, bLength);
}

// A failed system call (0) counts as equal.
int Sign(int systemResult) noexcept {
    switch (systemResult) {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_GREATER_THAN:
        return 1;
    default:
        return 0;
    }
}

template <typename T>
int CompareCStrings(const T* a, const T* b) noexcept {
    static constexpr T kEmpty[1] = {};
    return Sign(SystemCompare(a != nullptr ? a : kEmpty, -1, b != nullptr ? b : kEmpty, -1));
}

template <typename T>
int CompareSegments(const T* a, const T* aEnd, const T* b, const T* bEnd) noexcept {
    while (a != aEnd && b != bEnd) {
        std::uint32_t run = 0;
        while (a + run != aEnd && b + run != bEnd && a[run] != 0 && b[run] != 0) {
            ++run;
        }
        if (a + run == aEnd || b + run == bEnd) {
            break;
        }
        const int order = Sign(SystemCompare(a, static_cast<int>(run), b, static_cast<int>(run)));
        if (order != 0) {
            return order;
        }
        a += run;
        b += run;
        while (a != aEnd && b != bEnd && (*a == 0 || *b == 0)) {
            if (*a != *b) {
                return static_cast<int>(*a) - static_cast<int>(*b);
            }
            ++a;
            ++b;
        }
        if (a == aEnd || b == bEnd) {
            const int difference = static_cast<int>(aEnd - a) - static_cast<int>(bEnd - b);
            if (difference != 0) {
                return difference;
            }
        }
    }
    return Sign(SystemCompare(a, static_cast<int>(aEnd - a), b, static_cast<int>(bEnd - b)));
}

// Printable ASCII but for the hyphen and the apostrophe, which the system's word sort weighs
// apart from the other characters. The system weighs every one of these and, ignoring case,
// tells them apart only by their letters' case-folded values in every locale and code page (the
// ASCII range is the same in all of them, and a text of these bytes holds no lead byte), so two
// texts made of them alone are level exactly when they fold to the same units.
template <typename T>
bool IsPlain(T unit) noexcept {
    return unit >= 0x20 && unit <= 0x7E && unit != '-' && unit != '\'';
}

template <typename T>
T FoldAscii(T unit) noexcept {
    return unit >= 'A' && unit <= 'Z' ? static_cast<T>(unit + ('a' - 'A')) : unit;
}

template <typename T>
bool AllPlain(const T* text, std::uint32_t length) noexcept {
    for (std::uint32_t index = 0; index < length; ++index) {
        if (!IsPlain(text[index])) {
            return false;
        }
    }
    return true;
}

// Equality is asked far more often than order (sibling names, keys), and most of what is
// compared is plain ASCII: those texts need no call into the system's sort tables.
template <typename T>
bool EqualSegments(const T* a, std::uint32_t aLength, const T* b, std::uint32_t bLength) noexcept {
    if (aLength == bLength && std::equal(a, a + aLength, b)) {
        return true;
    }
    if (AllPlain(a, aLength) && AllPlain(b, bLength)) {
        return aLength == bLength && std::equal(a, a + aLength, b, [](T left, T right) {
                   return FoldAscii(left) == FoldAscii(right);
               });
    }
    return CompareSegments(a, a + aLength, b, b + bLength) == 0;
}

template <typename T>
std::uint32_t CStringLength(const T* text) noexcept {
    std::uint32_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

template <typename T>
bool EqualCStrings(const T* a, const T* b) noexcept {
    static constexpr T kEmpty[1] = {};
    a = a != nullptr ? a : kEmpty;
    b = b != nullptr ? b : kEmpty;
    // Without NULs inside, the runs' ordering is the system's ordering of the two C strings.
    return EqualSegments(a, CStringLength(a), b, CStringLength(b));
}

} // namespace

int CompareStringIgnoreCaseW(const wchar_t* a, const wchar_t* b) {
    return CompareCStrings(a, b);
}

namespace detail {

int CompareCStringsIgnoreCase(const char* a, const char* b) {
    return CompareCStrings(a, b);
}

int CompareSegmentsIgnoreCase(const char* a, std::uint32_t aLength, const char* b, std::uint32_t bLength) {
    return CompareSegments(a, a + aLength, b, b + bLength);
}

int CompareSegmentsIgnoreCase(const wchar_t* a, std::uint32_t aLength, const wchar_t* b,
                              std::uint32_t bLength) {
    return CompareSegments(a, a + aLength, b, b + bLength);
}

bool EqualSegmentsIgnoreCase(const char* a, std::uint32_t aLength, const char* b, std::uint32_t bLength) {
    return EqualSegments(a, aLength, b, bLength);
}

bool EqualSegmentsIgnoreCase(const wchar_t* a, std::uint32_t aLength, const wchar_t* b, std::uint32_t bLength) {
    return EqualSegments(a, aLength, b, bLength);
}

bool EqualCStringsIgnoreCase(const char* a, const char* b) {
    return EqualCStrings(a, b);
}

bool EqualCStringsIgnoreCase(const wchar_t* a, const wchar_t* b) {
    return EqualCStrings(a, b);
}

} // namespace detail
} // namespace qx::kfe
