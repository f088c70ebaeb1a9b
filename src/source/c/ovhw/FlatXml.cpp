/*
 * Writes strings as flattened XML by plain concatenation, with names and values escaped on the way
 * in.
 */
#include "source/c/ovhw/FlatXml.h"

#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

Text FlatStringXml(const Text& value, const Text& name) {
    Text out(L"<String><Name>");
    out.Append(EscapeXmlText(name, false));
    out += L"</Name><Val>";
    out.Append(EscapeXmlText(value, false));
    out += L"</Val></String>";
    return out;
}

// NumElts is fixed at 2 and must match the number of strings appended below.
Text FlatNameValueXml(const Text& nameText, const Text& valueText) {
    Text out(L"<Cluster><Name></Name><NumElts>2</NumElts>");
    out.Append(FlatStringXml(nameText, Text(L"name")));
    out.Append(FlatStringXml(valueText, Text(L"value")));
    out += L"</Cluster>";
    return out;
}

} // namespace ovhw
