#pragma once

#include <cstdint>

namespace qx::variable {

// Where an error was recorded, shared by the copies of an ErrorStatus. The count is not
// interlocked: a status and its copies belong to one thread.
class ErrorLocation {
public:
    static constexpr std::uint32_t kModuleLimit = 20;
    static constexpr std::uint32_t kFileLimit = 100;

    // A new location with one reference, or null when no memory is left. Longer names keep
    // their last kModuleLimit or kFileLimit characters, the end being the telling part of a
    // path. Null names are empty.
    static ErrorLocation* Create(const char* module, const char* file, std::uint32_t line) noexcept;

    ErrorLocation(const ErrorLocation&) = delete;
    ErrorLocation& operator=(const ErrorLocation&) = delete;

    void AddRef() noexcept { ++count_; }
    // Frees the location when the last reference goes.
    void Release() noexcept;

    std::uint32_t GetCount() const noexcept { return count_; }
    const char* GetModule() const noexcept { return module_; }
    const char* GetFile() const noexcept { return file_; }
    std::uint32_t GetLine() const noexcept { return line_; }

private:
    ErrorLocation(const char* module, const char* file, std::uint32_t line) noexcept;
    ~ErrorLocation() = default;

    std::uint32_t count_;
    char module_[kModuleLimit + 1];
    char file_[kFileLimit + 1];
    std::uint32_t line_;
};

} // namespace qx::variable
