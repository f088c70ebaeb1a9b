/*
 * Overrides cloning and the type name, so that GetParent, which clones, yields a GlobalURL again.
 */
#include "source/qx/variable/GlobalURL.h"

namespace qx::variable {

std::unique_ptr<URL> GlobalURL::Clone() const {
    return std::make_unique<GlobalURL>(*this);
}

const kfe::StringBase<char>& GlobalURL::GetTypeName() const {
    static const kfe::StringBase<char> name("Global");
    return name;
}

} // namespace qx::variable
