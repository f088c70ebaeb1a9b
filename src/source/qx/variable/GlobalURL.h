#pragma once

#include "source/qx/variable/URL.h"

namespace qx::variable {

// The URL of the scheme "qx.var.sp"; its type name is "Global".
class GlobalURL : public URL {
public:
    GlobalURL() = default;

    std::unique_ptr<URL> Clone() const override;
    const kfe::StringBase<char>& GetTypeName() const override;
};

} // namespace qx::variable
