#include "provider/NaturalLess.h"

#include <string_view>

namespace qx::ecat::configurator::ov {
namespace {

using WString = qx::kfe::StringBase<wchar_t>;

bool IsDigit(wchar_t unit) noexcept {
    return unit >= L'0' && unit <= L'9';
}

// A name cut into the text before its first digit and the digit run that follows it, the run
// without leading zeros, so that runs of any length compare by value: first by length, then
// digit by digit.
struct NameParts {
    WString text;
    std::wstring_view number;
};

NameParts Split(const WString& name) {
    const std::wstring_view units(name.c_str(), name.Length());
    std::size_t digits = 0;
    while (digits < units.size() && !IsDigit(units[digits])) {
        ++digits;
    }
    std::size_t end = digits;
    while (end < units.size() && IsDigit(units[end])) {
        ++end;
    }
    std::size_t significant = digits;
    while (significant < end && units[significant] == L'0') {
        ++significant;
    }
    return {WString(name.c_str(), digits), units.substr(significant, end - significant)};
}

bool NumberLess(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace

bool NaturalLess(const WString& a, const WString& b) {
    const NameParts first = Split(a);
    const NameParts second = Split(b);
    if (first.text == second.text) {
        return NumberLess(first.number, second.number);
    }
    return first.text < second.text;
}

} // namespace qx::ecat::configurator::ov
