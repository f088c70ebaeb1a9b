/*
 * Stores character data unescaped and escapes it only in ToString, so GetText, SetText and
 * AppendText deal in plain characters. CCDATA inherits this storage and reads it through Text to
 * write its own form.
 */
#include "xmldom/CText.h"

#include "xmldom/XmlEscape.h"

namespace qx::px::xml {

CText::CText(const qx::kfe::StringBase<wchar_t>& text) : text_(text.c_str()) {}

CText::~CText() = default;

qx::kfe::StringBase<wchar_t> CText::GetText() const {
    return qx::kfe::StringBase<wchar_t>(text_.data(), static_cast<std::uint32_t>(text_.size()));
}

void CText::SetText(const qx::kfe::StringBase<wchar_t>& text) {
    text_ = text.c_str();
}

// As in SetText, characters after a NUL in text are left out.
void CText::AppendText(const qx::kfe::StringBase<wchar_t>& text) {
    text_ += text.c_str();
}

void CText::ToString(qx::kfe::StringBase<wchar_t>& out) const {
    std::wstring escaped;
    AppendEscapedText(escaped, text_);
    out.Assign(escaped.data(), static_cast<std::uint32_t>(escaped.size()));
}

bool CText::CanAddChild(const CNode*) const {
    return false;
}

} // namespace qx::px::xml
