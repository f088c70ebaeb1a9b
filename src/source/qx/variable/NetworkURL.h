#pragma once

#include "source/qx/variable/WBQ_URL.h"

namespace qx::variable {

// The URL of the scheme "qx.var.net"; its type name is "Network".
class NetworkURL : public WBQ_URL {
public:
    NetworkURL() = default;

    std::unique_ptr<URL> Clone() const override;
    const kfe::StringBase<char>& GetTypeName() const override;
};

} // namespace qx::variable
