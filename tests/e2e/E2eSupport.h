#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

// A fixture file of tests/e2e/data as a Windows path.
inline std::wstring DataFile(const wchar_t* name) {
    const std::string folder(PAXUM_TEST_DATA_DIR);
    return std::wstring(folder.begin(), folder.end()) + L"/" + name;
}

// The module under test, beside the test executable.
inline const wchar_t kModule[] = L"paxumecat.zrx";

// A copy of the module in bin/bus-module, beside the end-to-end bus's device profiles, as a
// full path: the module finds the profiles in its own folder.
inline std::wstring BusModule() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"bus-module\\paxumecat.zrx";
}

// The copy of the module in bin/discovery-module, beside the device profiles of the end-to-end
// buses and of the maker's chassis, as a full path.
inline std::wstring DiscoveryModule() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"discovery-module\\paxumecat.zrx";
}

// A text of ASCII units as bytes, for messages and command lines.
inline std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The bytes of a file (none when it cannot be read).
inline std::string FileBytes(const std::wstring& path) {
    std::ifstream file(Narrow(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace e2e
