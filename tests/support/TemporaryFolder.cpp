#include "support/TemporaryFolder.h"

#include <windows.h>

#include <memory>
#include <stdexcept>

namespace paxum::test {

TemporaryFolder::TemporaryFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    for (unsigned attempt = 0;; ++attempt) {
        path_ = std::wstring(base) + L"platformtest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt);
        if (CreateDirectoryW(path_.c_str(), nullptr)) {
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("the temporary folder cannot be made");
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(path_.c_str());
}

std::wstring TemporaryFolder::Write(const std::wstring& name, const std::string& bytes) const {
    const std::wstring path = path_ + L"\\" + name;
    const HANDLE created =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot write a temporary file");
    }
    const std::unique_ptr<void, decltype(&CloseHandle)> file(created, &CloseHandle);
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw std::runtime_error("cannot write a temporary file");
    }
    return path;
}

void TemporaryFolder::Remove(const std::wstring& name) const {
    DeleteFileW((path_ + L"\\" + name).c_str());
}

} // namespace paxum::test
