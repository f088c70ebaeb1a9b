#pragma once

#include "qx/kfe/StringBase.h"
#include "xmldom/CText.h"

namespace qx::px::xml {

// A CDATA section: a text written without escaping.
class CCDATA : public CText {
public:
    explicit CCDATA(const qx::kfe::StringBase<wchar_t>& text);
    ~CCDATA() override;

    // "<![CDATA[", the text unchanged, "]]>"; no line feed.
    void ToString(qx::kfe::StringBase<wchar_t>& out) const override;
};

} // namespace qx::px::xml
