/*
 * Lists one folder without going into subfolders. Size and write time come from the directory
 * search itself, so no file is opened.
 */
#include "FolderScan.h"

#include "UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace qxecatddm {

namespace {

bool HasXmlExtension(const wchar_t* name) {
    const size_t length = wcslen(name);
    // The length test keeps the pointer inside the name and leaves out a file called just .xml,
    // whose length is 4.
    return length > 4 && _wcsicmp(name + length - 4, L".xml") == 0;
}

} // namespace

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) {
        return name;
    }
    const wchar_t last = folder.back();
    return last == L'\\' || last == L'/' ? folder + name : folder + L'\\' + name;
}

std::vector<FolderFile> ListDescriptionFiles(const std::wstring& folder) {
    std::vector<FolderFile> files;
    if (folder.empty()) {
        return files;
    }
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle find = MakeUniqueFind(FindFirstFileW(JoinPath(folder, L"*").c_str(), &found));
    if (!find) {
        return files;
    }
    std::vector<std::pair<std::wstring, FolderFile>> named;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !HasXmlExtension(found.cFileName)) {
            // In a do-while loop, continue goes to the condition, so the next file is still
            // fetched.
            continue;
        }
        FolderFile file;
        file.path = JoinPath(folder, found.cFileName);
        file.size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        file.writeTime =
            (static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        named.emplace_back(found.cFileName, std::move(file));
    } while (FindNextFileW(find.get(), &found));
    // The search promises no order of its own. FolderIndex compares listings by position, so a
    // changing order would cause needless rebuilds.
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return _wcsicmp(a.first.c_str(), b.first.c_str()) < 0; });
    files.reserve(named.size());
    for (auto& entry : named) {
        files.push_back(std::move(entry.second));
    }
    return files;
}

} // namespace qxecatddm
