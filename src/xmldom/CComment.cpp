/*
 * Keeps the text of an XML comment, writes it between its delimiters without escaping and refuses
 * every child, which makes it a leaf.
 */
#include "xmldom/CComment.h"

namespace qx::px::xml {

CComment::CComment(const qx::kfe::StringBase<wchar_t>& text) : text_(text.c_str()) {}

CComment::~CComment() = default;

void CComment::ToString(qx::kfe::StringBase<wchar_t>& out) const {
    const std::wstring text = L"<!--" + text_ + L"-->\n";
    out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool CComment::CanAddChild(const CNode*) const {
    return false;
}

} // namespace qx::px::xml
