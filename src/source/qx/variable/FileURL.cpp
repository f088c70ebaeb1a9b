/*
 * Overrides cloning and the type name, so that GetParent, which clones, yields a FileURL again.
 */
#include "source/qx/variable/FileURL.h"

namespace qx::variable {

std::unique_ptr<URL> FileURL::Clone() const {
    return std::make_unique<FileURL>(*this);
}

const kfe::StringBase<char>& FileURL::GetTypeName() const {
    static const kfe::StringBase<char> name("File");
    return name;
}

} // namespace qx::variable
