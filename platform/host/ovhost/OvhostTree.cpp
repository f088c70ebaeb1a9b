#include "OvhostTree.h"

#include "HostIOVariableService.h"
#include "HostProject.h"
#include "HostProjectItem.h"

#include "HostResultText.h"

#include <host/ItemObject.h>
#include <host/ItemUI.h>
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
    if (IsEqualGUID(type, kHostIOVariableType)) {
        return L"I/O variable";
    }
    return GuidText(type);
}

// Whether the item object finds its item valid: its own validation first, else the check of
// its file, as the host marks items; empty for an object that answers neither.
std::wstring Validity(IUnknown* itemObject) {
    HostComPtr<IovProjectCustomItemValidator> custom;
    if (SUCCEEDED(custom.QueryFrom(itemObject))) {
        ULONG state = 0;
        const HRESULT validated = custom->Validate(&state);
        if (FAILED(validated)) {
            return L"validation failed: " + HostResultText(validated);
        }
        if (state == 0) {
            return L"valid";
        }
        BSTR text = nullptr;
        std::wstring reason = L"not valid";
        if (SUCCEEDED(custom->GetValidationText(&text)) && text != nullptr && ::SysStringLen(text) != 0) {
            reason += L": " + std::wstring(text, ::SysStringLen(text));
        }
        ::SysFreeString(text);
        return reason;
    }
    HostComPtr<IzrProjectItemValidator> path;
    if (SUCCEEDED(path.QueryFrom(itemObject))) {
        ULONG state = 0;
        const HRESULT validated = path->ValidatePath(&state);
        if (FAILED(validated)) {
            return L"validation failed: " + HostResultText(validated);
        }
        return state == 0 ? L"valid" : L"not valid: its file is missing";
    }
    return {};
}

// What the host knows of the item: whether something stands for it (and why not, when it
// refused to bind), whether that finds the item valid, and whether the provider linked a
// logic item to it.
std::wstring ItemState(const HostProjectItem& item) {
    std::wstring state;
    if (item.ItemObject() == nullptr) {
        state = L"unbound";
        if (FAILED(item.BindFailure())) {
            state += L" (binding failed: " + HostResultText(item.BindFailure()) + L")";
        }
    } else {
        state = L"bound";
        const std::wstring validity = Validity(item.ItemObject());
        if (!validity.empty()) {
            state += L", " + validity;
        }
    }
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
