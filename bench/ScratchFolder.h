#pragma once

#include <string>
#include <vector>

namespace bench {

// A fresh folder under the temp folder; the files written through it and the folder itself
// are removed with it.
class ScratchFolder {
public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit ScratchFolder(const std::wstring& prefix);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::wstring& path() const noexcept { return path_; }
    const std::vector<std::wstring>& files() const noexcept { return files_; }

    // Writes the bytes to a file of the folder and answers its path; throws
    // std::runtime_error when it cannot.
    std::wstring write(const std::wstring& name, const std::string& content);

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

} // namespace bench
