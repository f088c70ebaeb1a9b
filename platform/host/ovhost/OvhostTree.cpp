#include "OvhostTree.h"

#include "HostProject.h"
#include "HostProjectItem.h"

#include <host/ProviderFramework.h>

namespace {

std::wstring GuidText(const GUID& guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

std::wstring TypeName(const HostProject& project, const GUID& type, IzrProvider* provider) {
    BSTR name = nullptr;
    if (provider != nullptr && provider->LookupItemTypeName(&type, &name) == S_OK && name != nullptr) {
        std::wstring text(name, ::SysStringLen(name));
        ::SysFreeString(name);
        return text;
    }
    if (project.IsTargetType(type)) {
        return L"real-time target";
    }
    return GuidText(type);
}

// What the host knows of the item: whether something stands for it, and whether the
// provider linked a logic item to it.
std::wstring ItemState(const HostProjectItem& item) {
    std::wstring state = item.ItemObject() != nullptr ? L"bound" : L"unbound";
    if (item.Bag()->Find(L"_logicItemPtr") != nullptr) {
        state += L", linked";
    }
    return state;
}

void AppendItem(std::wstring& text, const HostProject& project, const HostProjectItem& item, IzrProvider* provider,
                size_t depth) {
    text.append(depth * 2, L' ');
    text += item.Name() + L"  (" + TypeName(project, item.Type(), provider) + L")  " + GuidText(item.Id()) + L"  " +
            ItemState(item) + L"\n";
    for (const auto& child : item.Children()) {
        AppendItem(text, project, *child.Get(), provider, depth + 1);
    }
}

} // namespace

std::wstring FormatProjectTree(const HostProject& project, IzrProvider* provider) {
    std::wstring text;
    if (project.Root() != nullptr) {
        for (const auto& child : project.Root()->Children()) {
            AppendItem(text, project, *child.Get(), provider, 0);
        }
    }
    return text;
}
