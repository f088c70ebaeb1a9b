/*
 * Overrides cloning and the type name, so that GetParent, which clones, yields a NetworkURL again.
 */
#include "source/qx/variable/NetworkURL.h"

namespace qx::variable {

std::unique_ptr<URL> NetworkURL::Clone() const {
    return std::make_unique<NetworkURL>(*this);
}

const kfe::StringBase<char>& NetworkURL::GetTypeName() const {
    static const kfe::StringBase<char> name("Network");
    return name;
}

} // namespace qx::variable
