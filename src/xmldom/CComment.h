#pragma once

#include "qx/kfe/StringBase.h"
#include "xmldom/CNode.h"

#include <string>

namespace qx::px::xml {

// A comment; it has no children. A document accepts comments before and after its element.
class CComment : public CNode {
public:
    // The text is copied up to its first NUL.
    explicit CComment(const qx::kfe::StringBase<wchar_t>& text);
    ~CComment() override;

    // "<!--", the text unchanged, "-->" and a line feed.
    void ToString(qx::kfe::StringBase<wchar_t>& out) const override;
    bool CanAddChild(const CNode* child) const override;

private:
    std::wstring text_;
};

} // namespace qx::px::xml
