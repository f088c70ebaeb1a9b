#pragma once

#include "ScratchFolder.h"

#include <string>
#include <vector>

namespace bench {

// A generated description of an expansion chassis in a scratch folder, removed with this
// object: chassis.xml includes the prototypes and one file per module; every module and
// channel is made from a prototype.
class ChassisDescription {
public:
    // Throws std::runtime_error when the folder or a file cannot be written.
    ChassisDescription(unsigned modules, unsigned channelsPerModule);

    const std::wstring& folder() const noexcept { return folder_.path(); }
    // The file that a load starts with.
    std::wstring mainFile() const { return folder_.path() + L"\\chassis.xml"; }
    // Every file that one load reads.
    const std::vector<std::wstring>& files() const noexcept { return folder_.files(); }
    std::size_t totalBytes() const noexcept { return totalBytes_; }

private:
    void add(const std::wstring& name, const std::string& content);

    ScratchFolder folder_;
    std::size_t totalBytes_ = 0;
};

} // namespace bench
