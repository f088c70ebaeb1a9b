/*
 * Makes a folder of its own for the process under the temp folder, records each file written
 * there, and deletes first those files and then the folder on destruction.
 */
#include "ScratchFolder.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// Lets unique_ptr close the file on every way out of write; it does not call the deleter for a
// null pointer.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

} // namespace

ScratchFolder::ScratchFolder(const std::wstring& prefix) {
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp) == 0) {
        throw std::runtime_error("no temp folder");
    }
    // GetTempPathW ends its path with a backslash, so the prefix can follow directly. The process
    // id keeps processes apart, but a second live folder with the same prefix in one process
    // fails, since CreateDirectoryW refuses an existing folder.
    path_ = std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId());
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
        throw std::runtime_error("cannot make the scratch folder");
    }
}

ScratchFolder::~ScratchFolder() {
    for (const std::wstring& file : files_) {
        DeleteFileW(file.c_str());
    }
    // Works only on an empty folder, hence after the files.
    RemoveDirectoryW(path_.c_str());
}

std::wstring ScratchFolder::write(const std::wstring& name, const std::string& content) {
    const std::wstring path = path_ + L"\\" + name;
    // Listed first, so that a file that was half written is removed too.
    files_.push_back(path);
    const std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"wb"));
    if (!file || std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) {
        throw std::runtime_error("cannot write a scratch file");
    }
    return path;
}

} // namespace bench
