/*
 * Cuts an item path into components and follows them through the project tree, one level for each
 * component. FindItemByPath drops the last component and leaves the rest to
 * FindItemByPathComponents, which finds the target by its id and then calls
 * FindItemByPathRecursive for each further component. That search compares a child's deployment
 * key and type through Matches and descends into children without deployment support. The
 * component strings belong to a local Components object, so they live as long as the walk and are
 * freed on every way out.
 */
#include "deployment/ItemPathSearch.h"

#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/GuidText.h"
#include "framework/HostServicesAccess.h"
#include "framework/ItemPath.h"
#include "qx/kfe/StringBase.h"

#include <host/ItemObject.h>

#include <objbase.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

constexpr std::wstring_view kSeparator = L"/:/";

// Frees the components and their array.
struct Components {
    ULONG count = 0;
    BSTR* texts = nullptr;
    // Frees just the first count strings, so count must never run ahead of the slots that were
    // filled.
    ~Components() {
        for (ULONG i = 0; i < count && texts != nullptr; ++i) {
            ::SysFreeString(texts[i]);
        }
        ::CoTaskMemFree(texts);
    }
};

// Whether the child's deployment name and type match the component ("NAME__{TYPE}", both
// compared without regard to case); supported tells whether the child takes part at all.
bool Matches(IzrProviderSite* site, IovProjectItem& child, const StringBase<wchar_t>& component, bool& supported) {
    supported = false;
    QXIM record;
    // A child whose record cannot be read counts as unsupported, so the caller still looks below
    // it.
    if (child.GetQXIM(&record) != S_OK) {
        return false;
    }
    CqxComPtr<IUnknown> object;
    CqxComPtr<IovAssemblyDeploymentSupport> deployment;
    CqxBSTR name;
    if (site != nullptr && site->FindItemObject(&record, object.Receive()) == S_OK && object &&
        deployment.QueryFrom(object.Get()) == S_OK) {
        // Set as soon as the interface is there, whatever the key text call then returns. Such a
        // child is compared here, but the search does not look below it.
        supported = true;
        deployment->GetDeploymentKeyText(name.Receive());
    }
    // The last "__" is the cut, so a key may contain "__" itself: "A__B__{T}" is cut at 4 into the
    // key "A__B" and the type text "{T}", which starts at 4 + 2.
    const auto cut = component.RFind(StringBase<wchar_t>(L"__"));
    if (cut == StringBase<wchar_t>::npos) {
        return false;
    }
    return component.Substr(0, cut) == name.ToStringBase() &&
           component.Substr(cut + 2) == GuidToStringBase(record.type);
}

CqxComPtr<IovProjectItem> NextChild(IovEnumProjectItem& children) noexcept {
    CqxComPtr<IovProjectItem> child;
    ULONG fetched = 0;
    if (children.Next(1, child.Receive(), &fetched) != S_OK || fetched != 1) {
        child.Reset();
    }
    return child;
}

} // namespace

HRESULT SplitItemPath(const wchar_t* path, ULONG* count, BSTR** components) noexcept try {
    if (count == nullptr || components == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *components = nullptr;
    const std::wstring_view text = path != nullptr ? std::wstring_view(path) : std::wstring_view();
    if (text.empty()) {
        return S_OK;
    }
    std::vector<std::wstring_view> parts;
    // Runs at least once, so a path without a separator gives one component. For "T/:/A" the
    // separator is found at 1, the part is "T", and the next start is 1 + 3 = 4, which gives "A".
    // For "T/:/" the start 4 equals the length, which gives the empty last component.
    for (size_t start = 0;;) {
        const size_t at = text.find(kSeparator, start);
        parts.push_back(text.substr(start, at == std::wstring_view::npos ? std::wstring_view::npos : at - start));
        if (at == std::wstring_view::npos) {
            break;
        }
        start = at + kSeparator.size();
    }
    Components made;
    made.texts = static_cast<BSTR*>(::CoTaskMemAlloc(parts.size() * sizeof(BSTR)));
    if (made.texts == nullptr) {
        return E_OUTOFMEMORY;
    }
    for (const std::wstring_view& part : parts) {
        made.texts[made.count] = ::SysAllocStringLen(part.data(), static_cast<UINT>(part.size()));
        if (made.texts[made.count] == nullptr) {
            return E_OUTOFMEMORY;
        }
        // Counted only after the allocation succeeded: if a later string fails, the destructor of
        // made frees exactly the strings made so far and the array.
        ++made.count;
    }
    *components = made.texts;
    *count = made.count;
    // The array now belongs to the caller; without this reset the destructor would free it as
    // well.
    made.texts = nullptr;
    made.count = 0;
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

void FindItemByPathRecursive(IzrProviderSite* site, IovEnumProjectItem* children, const wchar_t* component,
                             IovProjectItem** item) noexcept {
    if (item == nullptr) {
        return;
    }
    *item = nullptr;
    if (children == nullptr) {
        return;
    }
    try {
        const StringBase<wchar_t> wanted(component != nullptr ? component : L"");
        // Rewinds the caller's enumerator, so the whole level is searched wherever it stood.
        children->Reset();
        std::vector<CqxComPtr<IovProjectItem>> unsupported;
        for (CqxComPtr<IovProjectItem> child = NextChild(*children); child; child = NextChild(*children)) {
            bool supported = false;
            if (Matches(site, *child.Get(), wanted, supported)) {
                *item = child.Detach();
                return;
            }
            if (!supported) {
                // Kept with a reference for the second pass, because a match further along this
                // level must win over one below this child.
                unsupported.push_back(child);
            }
        }
        for (const CqxComPtr<IovProjectItem>& folder : unsupported) {
            CqxComPtr<IovEnumProjectItem> below;
            if (folder->EnumChildren(below.Receive()) != S_OK || !below) {
                continue;
            }
            // The search has no result code, so a non-null *item is the only sign of success, and
            // the first folder that yields one ends it.
            FindItemByPathRecursive(site, below.Get(), component, item);
            if (*item != nullptr) {
                return;
            }
        }
    } catch (...) {
        // A search that runs out of memory finds nothing.
    }
}

HRESULT FindItemByPathComponents(IzrProviderSite* site, const QXIM* target, const wchar_t* path,
                                 IovProjectItem** item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    Components components;
    const HRESULT split = SplitItemPath(path, &components.count, &components.texts);
    if (FAILED(split)) {
        return split;
    }
    if (components.count == 0 || target == nullptr) {
        return E_FAIL;
    }
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> current;
    if (HostServicesFindItem(site, &target->id, found.Receive()) != S_OK || current.QueryFrom(found.Get()) != S_OK) {
        return E_FAIL;
    }
    // Starts at 1 because the target, found by its id, stands for component 0. For "T/:/A/:/B" the
    // loop finds A below the target and then B below A; for "T" it does not run, and the target
    // itself is the result.
    for (ULONG i = 1; i < components.count; ++i) {
        CqxComPtr<IovEnumProjectItem> children;
        if (current->EnumChildren(children.Receive()) != S_OK || !children) {
            return E_FAIL;
        }
        CqxComPtr<IovProjectItem> next;
        FindItemByPathRecursive(site, children.Get(), components.texts[i], next.Receive());
        if (!next) {
            return E_FAIL;
        }
        current = next;
    }
    return current->QueryInterface(__uuidof(IovProjectItem), reinterpret_cast<void**>(item));
}

HRESULT FindItemByPath(IzrProviderSite* site, const QXIM* target, const wchar_t* path, IovProjectItem** item) noexcept try {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    const std::wstring_view text = path != nullptr ? std::wstring_view(path) : std::wstring_view();
    const size_t last = text.rfind(kSeparator);
    // For "T/:/A/:/B" the last separator is at 5, so the parent path is "T/:/A" and the result is
    // item A. The copy is needed because the callee expects a terminated string, which a shortened
    // view does not give.
    const std::wstring parent(last == std::wstring_view::npos ? text : text.substr(0, last));
    return FindItemByPathComponents(site, target, parent.c_str(), item);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

} // namespace qx::ecat::configurator::ov
