#include "source/c/ovhw/TextFold.h"

#include <windows.h>

#include <cwchar>

namespace ovhw {

namespace {

// Every unit of the basic plane mapped once, so that folding a unit outside ASCII costs no
// system call either. Static storage: folding never allocates, and so never fails.
class FoldTable {
public:
    FoldTable() noexcept {
        static wchar_t source[kUnits];
        for (std::size_t unit = 0; unit < kUnits; ++unit) {
            source[unit] = static_cast<wchar_t>(unit);
            units_[unit] = static_cast<wchar_t>(unit);
        }
        // Where the system refuses, units outside ASCII fold to themselves.
        if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, source + 1, kUnits - 1, units_ + 1, kUnits - 1) !=
            static_cast<int>(kUnits - 1)) {
            for (std::size_t unit = 0; unit < kUnits; ++unit) {
                units_[unit] = static_cast<wchar_t>(unit);
            }
        }
        for (std::size_t unit = 'a'; unit <= 'z'; ++unit) {
            units_[unit] = static_cast<wchar_t>(unit - 'a' + 'A');
        }
    }

    wchar_t operator[](wchar_t unit) const noexcept { return units_[static_cast<std::size_t>(unit)]; }

private:
    static constexpr std::size_t kUnits = 0x10000;
    wchar_t units_[kUnits];
};

const FoldTable& Table() noexcept {
    static const FoldTable table;
    return table;
}

} // namespace

wchar_t detail::FoldUnitBeyondAscii(wchar_t unit) noexcept {
    return Table()[unit];
}

bool FoldEquals(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength) noexcept {
    if (aLength != bLength) {
        return false;
    }
    for (std::size_t at = 0; at < aLength; ++at) {
        if (a[at] != b[at] && FoldUnit(a[at]) != FoldUnit(b[at])) {
            return false;
        }
    }
    return true;
}

bool FoldEquals(const Text& a, const Text& b) noexcept {
    return FoldEquals(a.c_str(), a.Length(), b.c_str(), b.Length());
}

bool FoldEquals(const Text& a, const wchar_t* literal) noexcept {
    // Walks the literal once: most comparisons with a tag or an attribute name end at its first
    // unit.
    const wchar_t* units = a.c_str();
    const std::size_t length = a.Length();
    std::size_t at = 0;
    for (; literal[at] != L'\0'; ++at) {
        if (at == length || (units[at] != literal[at] && FoldUnit(units[at]) != FoldUnit(literal[at]))) {
            return false;
        }
    }
    return at == length;
}

bool FoldEndsWith(const Text& text, const wchar_t* literal) noexcept {
    const std::size_t length = std::wcslen(literal);
    return length <= text.Length() &&
           FoldEquals(text.c_str() + (text.Length() - length), length, literal, length);
}

bool FoldLess::operator()(const Text& a, const Text& b) const noexcept {
    const wchar_t* left = a.c_str();
    const wchar_t* right = b.c_str();
    const std::size_t common = a.Length() < b.Length() ? a.Length() : b.Length();
    for (std::size_t at = 0; at < common; ++at) {
        const wchar_t x = FoldUnit(left[at]);
        const wchar_t y = FoldUnit(right[at]);
        if (x != y) {
            return x < y;
        }
    }
    return a.Length() < b.Length();
}

std::size_t FoldHashUnits(const wchar_t* units, std::size_t length) noexcept {
    // FNV-1a over the folded units.
    std::size_t hash = 2166136261u;
    for (std::size_t at = 0; at < length; ++at) {
        hash = (hash ^ static_cast<std::size_t>(FoldUnit(units[at]))) * 16777619u;
    }
    return hash;
}

std::size_t FoldHash::operator()(const Text& text) const noexcept {
    return FoldHashUnits(text.c_str(), text.Length());
}

} // namespace ovhw
