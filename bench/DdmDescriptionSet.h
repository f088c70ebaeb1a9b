#pragma once

#include "DdmDescriptionText.h"
#include "ScratchFolder.h"

#include <string>
#include <vector>

namespace bench {

// Generated description files in a scratch folder under the temp folder, removed with this
// object.
class DdmDescriptionSet {
public:
    // Writes files until there are at least minFiles of them and at least minBytes in all.
    // Throws std::runtime_error when a file cannot be written.
    DdmDescriptionSet(std::size_t minFiles, std::size_t minBytes);

    const std::wstring& folder() const noexcept { return folder_.path(); }
    const std::vector<std::wstring>& files() const noexcept { return folder_.files(); }
    std::size_t totalBytes() const noexcept { return totalBytes_; }
    const DescriptionContent& content() const noexcept { return content_; }

private:
    ScratchFolder folder_;
    std::size_t totalBytes_ = 0;
    DescriptionContent content_;
};

} // namespace bench
