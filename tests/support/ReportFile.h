#pragma once

#include "qx/kfe/osdep/ScopedHandle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace qx::test {

// The UTF-16 text that a helper process wrote to a report file, or "(no report)" when there is
// none. Reports are short: a path or two.
inline std::wstring ReadReport(const std::wstring& path) {
    const kfe::osdep::ScopedHandle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        return L"(no report)";
    }
    std::vector<wchar_t> units(4 * MAX_PATH);
    DWORD read = 0;
    ::ReadFile(file.Get(), units.data(), static_cast<DWORD>(units.size() * sizeof(wchar_t)), &read, nullptr);
    return std::wstring(units.data(), read / sizeof(wchar_t));
}

} // namespace qx::test
