#pragma once

#include "source/qx/variable/URL.h"

namespace qx::variable {

// The URL of the scheme "qx.var.file"; its type name is "File".
class FileURL : public URL {
public:
    FileURL() = default;

    std::unique_ptr<URL> Clone() const override;
    const kfe::StringBase<char>& GetTypeName() const override;
};

} // namespace qx::variable
