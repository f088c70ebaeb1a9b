/*
 * Overrides cloning and the type name, so that GetParent, which clones, yields an IO_URL again.
 */
#include "source/qx/variable/IO_URL.h"

namespace qx::variable {

std::unique_ptr<URL> IO_URL::Clone() const {
    return std::make_unique<IO_URL>(*this);
}

const kfe::StringBase<char>& IO_URL::GetTypeName() const {
    static const kfe::StringBase<char> name("Industrial");
    return name;
}

} // namespace qx::variable
