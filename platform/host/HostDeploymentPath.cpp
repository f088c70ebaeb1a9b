/*
 * Builds an item's deployment path by climbing from the item to its target. Each item object on
 * the way that offers deployment support adds its key and type, and the text is put together once
 * the target is reached; running out of parents first gives an empty text.
 */
#include "HostDeploymentPath.h"

#include "HostComPtr.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "host/ItemObject.h"

#include <objbase.h>

#include <vector>

namespace {

const wchar_t kTargetText[] = L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}";

std::wstring TypeText(const GUID& type) {
    wchar_t text[40] = {};
    ::StringFromGUID2(type, text, 40);
    return text;
}

} // namespace

std::wstring DeploymentPathOf(const HostProjectItem& item) {
    std::vector<std::wstring> components;
    for (const HostProjectItem* current = &item; current != nullptr; current = current->Parent()) {
        if (current->Project() != nullptr && current->Project()->IsTargetType(current->Type())) {
            std::wstring path = kTargetText;
            // The components were gathered from the item upwards, so they are read backwards: B
            // gathered before its parent A gives target, A, B.
            for (auto component = components.rbegin(); component != components.rend(); ++component) {
                path += L"/:/" + *component;
            }
            return path;
        }
        // An item without deployment support is skipped, but one whose support gives no key
        // empties the whole path.
        HostComPtr<IovAssemblyDeploymentSupport> support;
        if (current->ItemObject() == nullptr ||
            FAILED(current->ItemObject()->QueryInterface(__uuidof(IovAssemblyDeploymentSupport),
                                                         reinterpret_cast<void**>(support.Receive())))) {
            continue;
        }
        BSTR key = nullptr;
        if (FAILED(support->GetDeploymentKeyText(&key)) || key == nullptr) {
            ::SysFreeString(key);
            return {};
        }
        components.push_back(std::wstring(key, ::SysStringLen(key)) + L"__" + TypeText(current->Type()));
        ::SysFreeString(key);
    }
    return {};
}
