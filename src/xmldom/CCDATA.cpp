/*
 * Writes a text node as a CDATA section, taking storage and editing from CText and replacing only
 * the written form.
 */
#include "xmldom/CCDATA.h"

#include <string>

namespace qx::px::xml {

CCDATA::CCDATA(const qx::kfe::StringBase<wchar_t>& text) : CText(text) {}

CCDATA::~CCDATA() = default;

void CCDATA::ToString(qx::kfe::StringBase<wchar_t>& out) const {
    const std::wstring text = L"<![CDATA[" + Text() + L"]]>";
    out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

} // namespace qx::px::xml
