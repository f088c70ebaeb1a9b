#pragma once

#include "source/c/ovhw/Text.h"

#include <cstddef>

// Names and types are equal without regard to case. Look-ups that only ask "is it this name"
// compare case-folded units instead of asking the locale for an order: the locale's answer is
// needed only where an order is shown, and asking it costs a system call per comparison.
namespace ovhw {

namespace detail {
wchar_t FoldUnitBeyondAscii(wchar_t unit) noexcept;
} // namespace detail

// The unit in upper case under the invariant locale. Inline for ASCII, which nearly every name
// is made of: folding runs for every unit that a look-up hashes or compares.
inline wchar_t FoldUnit(wchar_t unit) noexcept {
    if (unit < 0x80) {
        return unit >= L'a' && unit <= L'z' ? static_cast<wchar_t>(unit - L'a' + L'A') : unit;
    }
    return detail::FoldUnitBeyondAscii(unit);
}

// Whether the texts are equal unit for unit once folded.
bool FoldEquals(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength) noexcept;
bool FoldEquals(const Text& a, const Text& b) noexcept;
// literal ends at its NUL.
bool FoldEquals(const Text& a, const wchar_t* literal) noexcept;
// Whether the text's last units equal the literal once folded; false when the literal is longer.
bool FoldEndsWith(const Text& text, const wchar_t* literal) noexcept;

// A hash of the folded units, equal for texts that FoldEquals calls equal.
std::size_t FoldHashUnits(const wchar_t* units, std::size_t length) noexcept;
struct FoldHash {
    std::size_t operator()(const Text& text) const noexcept;
};
// An order of the folded units, for tables whose order nobody sees.
struct FoldLess {
    bool operator()(const Text& a, const Text& b) const noexcept;
};
struct FoldEqual {
    bool operator()(const Text& a, const Text& b) const noexcept { return FoldEquals(a, b); }
};

} // namespace ovhw
