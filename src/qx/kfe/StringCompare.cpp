#include "qx/kfe/StringCompare.h"

#include <windows.h>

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

} // namespace detail
} // namespace qx::kfe
