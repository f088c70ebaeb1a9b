// A fresh folder in the temporary folder for the stand-in libraries' tests, removed with the
// files it holds.
#pragma once

#include <string>

namespace paxum::test {

class TemporaryFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::wstring& Path() const noexcept { return path_; }
    // Writes the bytes to the file of that name and answers its path; throws
    // std::runtime_error when they cannot all be written.
    std::wstring Write(const std::wstring& name, const std::string& bytes) const;
    void Remove(const std::wstring& name) const;

private:
    std::wstring path_;
};

} // namespace paxum::test
