#pragma once

#include <string>

// The escaping of the text form. Everything not named here is written unchanged.
namespace qx::px::xml {

// Element content: "<" as "&lt;", "&" as "&amp;", and a ">" that follows "]]" as "&gt;" (the
// sequence "]]>" is not allowed in content, and a reader would refuse the document).
void AppendEscapedText(std::wstring& out, const std::wstring& text);

// A value between double quotes: "&" as "&amp;", "<" as "&lt;", the double quote as "&quot;".
void AppendEscapedAttributeValue(std::wstring& out, const std::wstring& value);

} // namespace qx::px::xml
