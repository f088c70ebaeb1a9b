#pragma once

#include "source/qx/variable/WBQ_URL.h"

namespace qx::variable {

// The URL of the scheme "qx.var.io"; its type name is "Industrial".
class IO_URL : public WBQ_URL {
public:
    IO_URL() = default;

    std::unique_ptr<URL> Clone() const override;
    const kfe::StringBase<char>& GetTypeName() const override;
};

} // namespace qx::variable
