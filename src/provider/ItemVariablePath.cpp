/*
 * Turns a host project item into a variable URL by walking from the item up to its real-time
 * target. BuildItemTovricPath puts the names of the levels in front of the path one by one and
 * asks NextPathItem for the level above, until it meets the target, whose alias it hands back
 * apart from the path. ResolveItemVariablePath then makes a URL of the path and sets the alias as
 * host. A walk that fails at some level gives an empty path, not a partial one.
 */
#include "provider/ItemVariablePath.h"

#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/ProjectItemAncestors.h"
#include "framework/ProjectItemObjects.h"
#include "framework/QXIM.h"
#include "provider/ItemTypes.h"
#include "qx/kfe/ov/StripOVLibExtension.h"
#include "qx/kfe/ov/TargetItem.h"
#include "source/qx/variable/ErrorStatus.h"
#include "source/qx/variable/URL.h"

#include <host/ItemObject.h>

#include <utility>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;
using qx::kfe::TovricURL;

// Host item types that the walk treats by their type alone. Their meaning is the host's.
constexpr GUID kNamedPathItemType = {0x55B66CBD, 0x2EE0, 0x4017, {0xA9, 0x20, 0xB3, 0xC7, 0xC4, 0xDB, 0x36, 0x21}};
// An item of this type adds no name to the path, but the walk goes on above it.
constexpr GUID kSilentPathItemType = {0x0D75D917, 0x83D7, 0x9871, {0xAA, 0x09, 0xA0, 0xFF, 0xD6, 0xA8, 0x09, 0x9B}};
// Host libraries, whose names carry the library extension.
constexpr GUID kHostLibraryTypes[] = {
    {0xABC740D6, 0xF254, 0x4BBC, {0x56, 0x75, 0x88, 0x58, 0xF3, 0x5B, 0x82, 0x0E}},
    {0xCF31838A, 0x5E97, 0x4315, {0xAE, 0x50, 0x9E, 0xBA, 0x61, 0x3B, 0xCB, 0xBB}},
};

bool IsHostLibraryType(const GUID& type) noexcept {
    for (const GUID& library : kHostLibraryTypes) {
        if (::IsEqualGUID(type, library)) {
            return true;
        }
    }
    return false;
}

bool ReadItemType(IovProjectItem* item, GUID& type) noexcept {
    QXIM identity;
    if (FAILED(item->GetQXIM(&identity))) {
        return false;
    }
    type = identity.type;
    return true;
}

bool OffersVariableNamespace(IovProjectItem* item) noexcept {
    CqxComPtr<IovVariableNamespaceItemUI> namespaces;
    return FindRelatedProjectItem(&__uuidof(IovVariableNamespaceItemUI), item,
                                  reinterpret_cast<void**>(namespaces.Receive())) == S_OK &&
           namespaces;
}

// The item's name in front of the path; false, with the path unchanged, when the item has no
// name, since a path cannot hold a level without one.
bool PutNameInFront(IovProjectItem* item, bool stripLibraryExtension, TovricURL& path) {
    CqxBSTR name;
    if (FAILED(item->GetName(name.Receive()))) {
        return false;
    }
    StringBase<wchar_t> text = name.ToStringBase();
    if (stripLibraryExtension) {
        qx::kfe::ov::StripOVLibExtension(text);
    }
    if (text.IsEmpty()) {
        return false;
    }
    path.PushFront(TovricURL::Element(L'\\', text));
    return true;
}

} // namespace

HRESULT NextPathItem(IovProjectItem* item, IovProjectItem** next) noexcept {
    if (next == nullptr) {
        return E_POINTER;
    }
    *next = nullptr;
    CqxComPtr<IovProjectItem> current(item);
    GUID type{};
    // Several variables in a row are skipped together. An item whose type cannot be read ends the
    // loop and is then judged by its interfaces alone.
    while (current && ReadItemType(current.Get(), type) && ::IsEqualGUID(type, kIOVariableItemType)) {
        current = GetParentItem(current.Get());
    }
    if (!current) {
        return E_FAIL;
    }
    if (OffersVariableNamespace(current.Get())) {
        *next = current.Detach();
        return S_OK;
    }
    CqxComPtr<IovProjectItem> target;
    CqxComPtr<IovProjectItem> namespaceAbove;
    CqxComPtr<IovProjectItem> namespaceAboveTarget;
    FindAncestorByInterface(current.Get(), target.Receive());
    WalkParents(current.Get(), &__uuidof(IovVariableNamespaceItemUI), namespaceAbove.Receive());
    WalkParents(target.Get(), &__uuidof(IovVariableNamespaceItemUI), namespaceAboveTarget.Receive());
    // A namespace item that lies above the target too belongs to another level than the
    // target's subtree: the target is the next level then.
    CqxComPtr<IovProjectItem> found;
    // Without a namespace item above, only the target is left, and that may be null too.
    if (!namespaceAbove) {
        found = std::move(target);
    } else if (!namespaceAboveTarget) {
        found = std::move(namespaceAbove);
    } else if (ProjectItemsEqual(namespaceAbove.Get(), namespaceAboveTarget.Get())) {
        // With a namespace item N1 above the target and N2 between target and item, the two walks
        // find N2 and N1, which differ, so N2 is next. Without N2 both find N1, and taking it
        // would jump over the target.
        found = std::move(target);
    } else {
        found = std::move(namespaceAbove);
    }
    if (!found) {
        return E_FAIL;
    }
    *next = found.Detach();
    return S_OK;
}

TovricURL BuildItemTovricPath(IUnknown*, IovProjectItem* item, StringBase<wchar_t>& alias) {
    TovricURL path;
    CqxComPtr<IovProjectItem> current(item);
    while (current) {
        GUID type{};
        if (!ReadItemType(current.Get(), type)) {
            return TovricURL();
        }
        // These types count by name alone, without being asked for a variable namespace.
        if (::IsEqualGUID(type, kIOVariableItemType) || ::IsEqualGUID(type, kNamedPathItemType)) {
            if (!PutNameInFront(current.Get(), false, path)) {
                return TovricURL();
            }
        } else if (!::IsEqualGUID(type, kSilentPathItemType)) {
            // Tested before the namespace check, so a target ends the walk whether or not it
            // offers a namespace, and its own name stays out of the path.
            if (IsTargetItem(current.Get())) {
                StringBase<wchar_t> targetAlias;
                if (qx::kfe::ov::GetAliasName(current.Get(), targetAlias) == S_OK) {
                    alias = targetAlias;
                }
                // The path has grown from the front, for instance "Status", then "Slave\Status",
                // then "Master\Slave\Status", and now gets the machine prefix before it.
                return TovricURL(TovricURL(L"\\\\.\\"), path);
            }
            if (!OffersVariableNamespace(current.Get()) ||
                !PutNameInFront(current.Get(), IsHostLibraryType(type), path)) {
                return TovricURL();
            }
        }
        CqxComPtr<IovProjectItem> next;
        // The temporary that owns the parent lives to the end of the full expression, so the
        // parent stays referenced during the call. An item without a parent gives E_FAIL here, so
        // a walk that runs past the top without meeting a target ends with the empty path.
        if (NextPathItem(GetParentItem(current.Get()).Get(), next.Receive()) != S_OK) {
            return TovricURL();
        }
        current = std::move(next);
    }
    // Reached only when item is null, since NextPathItem never succeeds with a null result; the
    // path is still empty then.
    return path;
}

StringBase<wchar_t> ResolveItemVariablePath(IUnknown* site, IovProjectItem* item, const wchar_t* scheme) {
    StringBase<wchar_t> alias;
    const TovricURL path = BuildItemTovricPath(site, item, alias);
    qx::variable::ErrorStatus status;
    const auto url = qx::variable::URL::FromTovricURL(path, status, StringBase<wchar_t>(scheme));
    if (status.IsFailed() || !url) {
        return StringBase<wchar_t>();
    }
    const auto resolved = url->SetHost(alias, status);
    if (status.IsFailed() || !resolved) {
        return StringBase<wchar_t>();
    }
    // With the flag, an alias that names this machine is written "localhost" instead of being
    // left out with its "//": the program file always gets the target as host.
    StringBase<char> text;
    resolved->ToString(text, true);
    return StringBase<wchar_t>(text);
}

} // namespace qx::ecat::configurator::ov
