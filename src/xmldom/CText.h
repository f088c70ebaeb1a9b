#pragma once

#include "qx/kfe/StringBase.h"
#include "xmldom/CNode.h"

#include <cstddef>
#include <string>

namespace qx::px::xml {

// Character data of an element; it has no children. A CDATA section (CCDATA) is a text too
// wherever a text child is looked for.
class CText : public CNode {
public:
    // The text is copied up to its first NUL.
    explicit CText(const qx::kfe::StringBase<wchar_t>& text);
    ~CText() override;

    qx::kfe::StringBase<wchar_t> GetText() const;
    // Copied up to its first NUL.
    void SetText(const qx::kfe::StringBase<wchar_t>& text);
    // The parser merges adjacent character data into one node through this.
    void AppendText(const qx::kfe::StringBase<wchar_t>& text);

    // The text with "<", "&" and a ">" after "]]" escaped; no line feed.
    void ToString(qx::kfe::StringBase<wchar_t>& out) const override;
    bool CanAddChild(const CNode* child) const override;

protected:
    const std::wstring& Text() const noexcept { return text_; }

private:
    std::wstring text_;
};

} // namespace qx::px::xml
