#pragma once

#include "qx/kfe/StringBase.h"

#include <string>
#include <string_view>

// Exact views of StringBase for assertions: StringBase's own equality ignores case.
namespace qx::test {

// The units of the text, embedded NULs included.
template <typename T>
std::basic_string<T> Text(const kfe::StringBase<T>& text) {
    return std::basic_string<T>(text.c_str(), text.Length());
}

// ASCII spelled in units of T, NULs included (pass a string_view literal for those).
template <typename T>
std::basic_string<T> Units(std::string_view ascii) {
    return std::basic_string<T>(ascii.begin(), ascii.end());
}

// The ASCII of a wide text, with '?' for every unit outside it.
inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t unit : text) {
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return out;
}

template <typename T>
kfe::StringBase<T> Make(std::string_view ascii) {
    const std::basic_string<T> units = Units<T>(ascii);
    return kfe::StringBase<T>(units.data(), static_cast<std::uint32_t>(units.size()));
}

} // namespace qx::test
