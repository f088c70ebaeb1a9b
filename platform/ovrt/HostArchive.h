// Host archives and libraries: text files that list their members (see HostRuntime.h).
#pragma once

#include <ovrt/HostRuntime.h>

#include <string>
#include <string_view>
#include <vector>

namespace ovrt {

class HostArchive {
public:
    // kHostFileNotFound when nothing is at the path, kHostNotAnArchive for a folder or a file
    // without the signature; may throw std::bad_alloc.
    HostError Open(const std::string& fileSystemPath);

    bool HoldsMember(std::string_view name) const;

private:
    std::vector<std::string> members_;
};

} // namespace ovrt
