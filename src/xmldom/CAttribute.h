#pragma once

#include "qx/kfe/StringBase.h"
#include "xmldom/CNode.h"

#include <cstdint>
#include <string>

namespace qx::px::xml {

// A name and a value, owned by the element it was added to (its parent); it has no children.
class CAttribute : public CNode {
public:
    // Both are copied up to their first NUL.
    CAttribute(const qx::kfe::StringBase<wchar_t>& name, const qx::kfe::StringBase<wchar_t>& value);
    ~CAttribute() override;

    qx::kfe::StringBase<wchar_t> GetName() const;
    qx::kfe::StringBase<wchar_t> GetValue() const;

    // Whether the name equals the given one without regard to case, by the equality of
    // qx::kfe::StringBase.
    bool HasName(const wchar_t* name, std::uint32_t length) const noexcept;
    bool HasSameName(const CAttribute& other) const noexcept;

    // One space, the name, "=", and the value in double quotes with "&", "<" and the double quote
    // escaped, so that names such as "Status & Control" read back unchanged.
    void ToString(qx::kfe::StringBase<wchar_t>& out) const override;
    bool CanAddChild(const CNode* child) const override;

private:
    std::wstring name_;
    std::wstring value_;
};

} // namespace qx::px::xml
