/*
 * Keeps an attribute's name and value and writes them for a start tag. CElement checks a new
 * attribute against those it holds through HasSameName, looks one up through HasName, and joins
 * the ToString texts after its own name. The value is stored unescaped and escaped only when it is
 * written.
 */
#include "xmldom/CAttribute.h"

#include "qx/kfe/StringCompare.h"
#include "xmldom/XmlEscape.h"

namespace qx::px::xml {

CAttribute::CAttribute(const qx::kfe::StringBase<wchar_t>& name, const qx::kfe::StringBase<wchar_t>& value)
    : name_(name.c_str()), value_(value.c_str()) {}

CAttribute::~CAttribute() = default;

qx::kfe::StringBase<wchar_t> CAttribute::GetName() const {
    return qx::kfe::StringBase<wchar_t>(name_.data(), static_cast<std::uint32_t>(name_.size()));
}

qx::kfe::StringBase<wchar_t> CAttribute::GetValue() const {
    return qx::kfe::StringBase<wchar_t>(value_.data(), static_cast<std::uint32_t>(value_.size()));
}

bool CAttribute::HasName(const wchar_t* name, std::uint32_t length) const noexcept {
    return qx::kfe::detail::CompareSegmentsIgnoreCase(name_.data(), static_cast<std::uint32_t>(name_.size()),
                                                      name, length) == 0;
}

bool CAttribute::HasSameName(const CAttribute& other) const noexcept {
    return HasName(other.name_.data(), static_cast<std::uint32_t>(other.name_.size()));
}

// The leading space separates this text from the element name or the attribute before it: name id
// with value 7 gives a space and then id="7".
void CAttribute::ToString(qx::kfe::StringBase<wchar_t>& out) const {
    std::wstring text = L" " + name_ + L"=\"";
    AppendEscapedAttributeValue(text, value_);
    text += L'"';
    out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool CAttribute::CanAddChild(const CNode*) const {
    return false;
}

} // namespace qx::px::xml
