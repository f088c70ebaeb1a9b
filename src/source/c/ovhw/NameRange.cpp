/*
 * Turns a pattern such as a[i=1..3]b into the names a1b, a2b and a3b, each stored with the text
 * before the equals sign and its own number. One cursor moves from the opening bracket over
 * number, dots, number and closing bracket, and each helper advances it, so the checks must run in
 * that order. Nothing is appended until both the form and the size have passed.
 */
#include "source/c/ovhw/NameRange.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/NumberConversion.h"

namespace ovhw {

namespace {

bool IsDigit(wchar_t unit) noexcept {
    return unit >= L'0' && unit <= L'9';
}

// The run of digits at `at`, moved past; an empty run is 0. False when the value does not fit
// 32 bits.
bool ReadNumber(const Text& pattern, Text::size_type& at, std::uint32_t& value) {
    const Text::size_type begin = at;
    while (at < pattern.Length() && IsDigit(*pattern.At(at))) {
        ++at;
    }
    try {
        value = qx::kfe::WStringToUInt32(pattern.Substr(begin, at - begin));
    } catch (const qx::kfe::exception::UnableToConvert&) {
        return false;
    }
    return true;
}

bool Expect(const Text& pattern, Text::size_type& at, const wchar_t* literal) {
    for (const wchar_t* unit = literal; *unit != L'\0'; ++unit, ++at) {
        if (at >= pattern.Length() || *pattern.At(at) != *unit) {
            return false;
        }
    }
    return true;
}

} // namespace

NameRangeStatus ParseNameRange(const Text& pattern, std::vector<NameRangeItem>& out) {
    const Text::size_type open = pattern.Find(L'[');
    if (open == Text::npos) {
        return NameRangeStatus::kNotARange;
    }
    const Text prefix = pattern.Substr(0, open);
    Text variable;
    Text::size_type at = open + 1;
    const Text::size_type equals = pattern.Find(L'=', at);
    if (equals != Text::npos) {
        variable = pattern.Substr(at, equals - at);
        at = equals + 1;
    }
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!ReadNumber(pattern, at, first) || !Expect(pattern, at, L"..") || !ReadNumber(pattern, at, last) ||
        !Expect(pattern, at, L"]")) {
        return NameRangeStatus::kNotARange;
    }
    const Text suffix = pattern.Substr(at);
    // The difference is one less than the count: 0..4095 gives 4095 and passes with 4096 names,
    // while 0..4096 is refused. Testing first <= last beforehand keeps a falling range from
    // wrapping in the unsigned subtraction; such a range then yields no names.
    if (first <= last && last - first >= kMaxNameRangeCount) {
        return NameRangeStatus::kTooLarge;
    }
    // The 64-bit index can go past 4294967295, so the loop also ends when last is the largest
    // 32-bit value.
    for (std::uint64_t index = first; index <= last; ++index) {
        const auto value = static_cast<std::uint32_t>(index);
        out.push_back({prefix + qx::kfe::UInt32ToString(value) + suffix, variable, value});
    }
    return NameRangeStatus::kExpanded;
}

bool ExpandNameRange(const Text& pattern, std::vector<NameRangeItem>& out) {
    return ParseNameRange(pattern, out) == NameRangeStatus::kExpanded;
}

} // namespace ovhw
