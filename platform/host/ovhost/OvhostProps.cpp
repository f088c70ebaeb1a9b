#include "OvhostProps.h"

#include "HostProjectItem.h"
#include "ProjectFileValues.h"

#include <cwchar>

namespace {

std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

std::wstring Quoted(const std::wstring& text) {
    std::wstring quoted = L"\"";
    for (const wchar_t unit : text) {
        switch (unit) {
        case L'"':
            quoted += L"\\\"";
            break;
        case L'\\':
            quoted += L"\\\\";
            break;
        case L'\n':
            quoted += L"\\n";
            break;
        case L'\r':
            quoted += L"\\r";
            break;
        case L'\t':
            quoted += L"\\t";
            break;
        default:
            if (unit < 0x20) {
                wchar_t escaped[8] = {};
                std::swprintf(escaped, 8, L"\\u%04X", static_cast<unsigned>(unit));
                quoted += escaped;
            } else {
                quoted += unit;
            }
        }
    }
    return quoted + L"\"";
}

} // namespace

std::wstring FormatItemProperties(const HostProjectItem& item) {
    std::wstring text;
    for (const auto& [key, property] : item.Bag()->Properties()) {
        const std::wstring value = property.type == HostProperty::Type::Text
                                       ? Quoted(property.text)
                                       : Widened(ProjectFileNumberText(property));
        text += Quoted(key) + L" " + Widened(ProjectFileTypeName(property.type)) + L" " + value + L" " +
                (property.persist ? L"persist" : L"runtime") + L"\n";
    }
    return text;
}
