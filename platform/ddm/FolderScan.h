// The description files of a profile folder, with what tells a changed file apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxecatddm {

struct FolderFile {
    std::wstring path;
    uint64_t size = 0;
    uint64_t writeTime = 0;

    bool SameFile(const FolderFile& other) const noexcept {
        return size == other.size && writeTime == other.writeTime && path == other.path;
    }
};

// The files whose names end in ".xml" (any case) directly in the folder, ordered by name
// without regard to case; empty for an empty path or a folder that cannot be listed. Throws
// only std::bad_alloc.
std::vector<FolderFile> ListDescriptionFiles(const std::wstring& folder);

// The folder joined with a file name.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

} // namespace qxecatddm
