/*
 * Lists an item's property bag as text, one line per property, quoting keys and text values with
 * the shared quoting function and taking type names and numbers from the project-file helpers.
 */
#include "OvhostProps.h"

#include "HostProjectItem.h"
#include "OvhostOutput.h"
#include "ProjectFileValues.h"

#include <cwchar>

namespace {

// Each byte becomes one wide character without decoding, so this holds for ASCII only.
std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}


} // namespace

std::wstring FormatItemProperties(const HostProjectItem& item) {
    std::wstring text;
    for (const auto& [key, property] : item.Bag()->Properties()) {
        const std::wstring value = property.type == HostProperty::Type::Text
                                       ? QuotedText(property.text)
                                       : Widened(ProjectFileNumberText(property));
        text += QuotedText(key) + L" " + Widened(ProjectFileTypeName(property.type)) + L" " + value + L" " +
                (property.persist ? L"persist" : L"runtime") + L"\n";
    }
    return text;
}
