#pragma once

#include "qx/kfe/Exception.h"

namespace qx::kfe::osdep {

// A host name or address that could not be resolved. Reports -1.
class NotResolvedException : public exception::Exception {
public:
    const char* what() const noexcept override;
};

} // namespace qx::kfe::osdep
