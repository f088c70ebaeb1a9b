/*
 * Copies text unit by unit to the end of out, replacing the characters that would be read as
 * markup in element content or would end a double-quoted attribute value.
 */
#include "xmldom/XmlEscape.h"

namespace qx::px::xml {

void AppendEscapedText(std::wstring& out, const std::wstring& text) {
    // The index is needed because a ">" is judged by the two units before it: "a>b" stays, "]]>"
    // does not.
    for (std::wstring::size_type i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (unit == L'<') {
            out += L"&lt;";
        } else if (unit == L'&') {
            out += L"&amp;";
        } else if (unit == L'>' && i >= 2 && text[i - 1] == L']' && text[i - 2] == L']') {
            out += L"&gt;";
        } else {
            out += unit;
        }
    }
}

void AppendEscapedAttributeValue(std::wstring& out, const std::wstring& value) {
    for (const wchar_t unit : value) {
        if (unit == L'&') {
            out += L"&amp;";
        } else if (unit == L'<') {
            out += L"&lt;";
        } else if (unit == L'"') {
            out += L"&quot;";
        } else {
            out += unit;
        }
    }
}

} // namespace qx::px::xml
