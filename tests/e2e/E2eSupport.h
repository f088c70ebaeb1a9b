#pragma once

#include <string>

namespace e2e {

// A fixture file of tests/e2e/data as a Windows path.
inline std::wstring DataFile(const wchar_t* name) {
    const std::string folder(PAXUM_TEST_DATA_DIR);
    return std::wstring(folder.begin(), folder.end()) + L"/" + name;
}

// The module under test, beside the test executable.
inline const wchar_t kModule[] = L"paxumecat.zrx";

} // namespace e2e
