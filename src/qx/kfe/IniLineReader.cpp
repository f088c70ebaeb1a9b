/*
 * Delivers a file line by line from two buffers: a fixed block filled by fread and a growing line
 * buffer. ReadLine takes bytes through Next and Peek, which call Fill when the block is used up,
 * and appends them with Store. The line buffer is reused, so the text from Line() holds only until
 * the next ReadLine.
 */
#include "qx/kfe/IniLineReader.h"

#include "qx/kfe/IniList.h"

namespace qx::kfe {

int IniLineReader::ReadLine() noexcept {
    if (!line_) {
        line_.Reset(IniAlloc(kInitialLineSize));
        if (!line_) {
            return -12;
        }
        lineSize_ = kInitialLineSize;
    }
    length_ = 0;
    static_cast<char*>(line_.Get())[0] = '\0';
    // Separates an empty line, which answers 1 with length 0, from the end of the file. "a\n" is
    // thus one line, not two.
    bool consumed = false;
    for (;;) {
        const int c = Next();
        if (c == kReadError) {
            return -5002;
        }
        if (c == kEnd) {
            return consumed ? 1 : 0;
        }
        consumed = true;
        if (c == '\r' || c == '\n') {
            const int pair = c == '\r' ? '\n' : '\r';
            // Peek refills the block if needed, so a CR LF split across two blocks still counts as
            // one line end. Two equal characters, as in LF LF, end two lines.
            const int following = Peek();
            if (following == kReadError) {
                return -5002;
            }
            if (following == pair) {
                Next();
            }
            return 1;
        }
        if (c == '\0') {
            return 1;
        }
        if (!Store(static_cast<char>(c))) {
            return -12;
        }
    }
}

int IniLineReader::Next() noexcept {
    const int c = Peek();
    if (c >= 0) {
        ++blockPosition_;
    }
    return c;
}

int IniLineReader::Peek() noexcept {
    if (blockPosition_ == blockLength_ && !Fill()) {
        return failed_ ? kReadError : kEnd;
    }
    // Bytes are unsigned, 0 to 255, and cannot be confused with the negative kEnd and kReadError.
    return block_[blockPosition_];
}

bool IniLineReader::Fill() noexcept {
    // End and failure are both final: the file is not read again after either.
    if (atEnd_ || failed_) {
        return false;
    }
    blockLength_ = static_cast<std::uint32_t>(std::fread(block_, 1, kBlockSize, file_));
    blockPosition_ = 0;
    if (std::ferror(file_)) {
        failed_ = true;
        blockLength_ = 0;
        return false;
    }
    if (blockLength_ < kBlockSize) {
        atEnd_ = true;
    }
    return blockLength_ != 0;
}

bool IniLineReader::Store(char c) noexcept {
    // One byte stays free for the terminating NUL.
    if (length_ + 1 == lineSize_) {
        if (lineSize_ > UINT32_MAX / 2) {
            return false;
        }
        void* grown = IniRealloc(line_.Get(), std::size_t{lineSize_} * 2);
        if (grown == nullptr) {
            return false;
        }
        // The old block now belongs to the reallocation, so the holder must let go of it without
        // freeing it. On failure above, it still owns the old block.
        line_.Detach();
        line_.Reset(grown);
        lineSize_ *= 2;
    }
    char* line = static_cast<char*>(line_.Get());
    line[length_++] = c;
    line[length_] = '\0';
    return true;
}

} // namespace qx::kfe
