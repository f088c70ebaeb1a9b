#pragma once

#include "qx/kfe/TaskMem.h"

#include <cstdint>
#include <cstdio>

namespace qx::kfe {

// Splits an open file into lines. A carriage return, a line feed or a NUL ends a line; CR LF and
// LF CR are one line end each; the last line needs none. Lines may be of any length: the line
// buffer starts at 256 bytes and doubles as often as a line needs.
class IniLineReader {
public:
    // The file stays the caller's; reading starts at its current position.
    explicit IniLineReader(std::FILE* file) noexcept : file_(file) {}
    IniLineReader(const IniLineReader&) = delete;
    IniLineReader& operator=(const IniLineReader&) = delete;

    // 1 with the next line in Line(), without its line end; 0 at the end of the file; -5002 when
    // the file cannot be read; -12 when memory is exhausted.
    int ReadLine() noexcept;

    // NUL-terminated; holds no NUL of its own, since a NUL ends a line.
    const char* Line() const noexcept { return static_cast<const char*>(line_.Get()); }
    std::uint32_t Length() const noexcept { return length_; }

private:
    static constexpr std::uint32_t kBlockSize = 2084;
    static constexpr std::uint32_t kInitialLineSize = 256;
    static constexpr int kEnd = -1;
    static constexpr int kReadError = -2;

    // The next byte, kEnd or kReadError; Peek leaves it to be read again.
    int Next() noexcept;
    int Peek() noexcept;
    bool Fill() noexcept;
    bool Store(char c) noexcept;

    std::FILE* file_;
    unsigned char block_[kBlockSize];
    std::uint32_t blockLength_ = 0;
    std::uint32_t blockPosition_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;

    UniqueTaskMem line_;
    std::uint32_t lineSize_ = 0;
    std::uint32_t length_ = 0;
};

} // namespace qx::kfe
