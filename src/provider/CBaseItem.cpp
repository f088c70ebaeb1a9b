/*
 * Keeps an item's name the same in three places: the logic item, the "ECAT.Name" property and the
 * host's project item. Rename carries a new name from the user to all three and undoes the earlier
 * steps when a later one fails. SyncNameFromProperties goes the other way and takes an edited
 * property over into the logic item and the host item. Both let the logic item's ValidateName
 * decide first, where 0 means accepted. The other methods give the host fixed answers or texts
 * read from a device logic item, and clear their out values before doing work that can fail.
 */
#include "provider/CBaseItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CCommonLogicItem.h"
#include "model/CDeviceLogicItem.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr ULONG kPersist = 1;
constexpr ULONG kDeployValue = 3;
constexpr wchar_t kNameKey[] = L"ECAT.Name";

using WString = qx::kfe::StringBase<wchar_t>;

// The text as a new system string into out; null for an empty text.
HRESULT HandOut(const WString& text, BSTR* out) {
    // Detach gives up ownership, so the caller has to free the string.
    CqxBSTR made(text);
    *out = made.Detach();
    return S_OK;
}

} // namespace

CBaseItem::CBaseItem() {
    // Assigned in the body because the member is inherited, and an initialiser list cannot name a
    // base class's member.
    deployValue_ = kDeployValue;
}

CBaseItem::~CBaseItem() = default;

qx::kfe::StringBase<char> CBaseItem::GetTypeName() {
    return {};
}

// --- Capabilities and renaming -------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CBaseItem::CanCapability4() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CBaseItem::ProjectItemMethod10() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CBaseItem::CanDelete() noexcept { return S_OK; }

bool CBaseItem::ReadNameProperty(CqxBSTR& value) noexcept {
    // Only S_OK counts as present. Another success code such as S_FALSE is treated like a missing
    // property.
    return GetValue(kNameKey, value.Receive()) == S_OK;
}

// The order matters: the former values are saved first, then the name is checked, and only then
// are the logic item, the property and the host item changed in turn. A null name counts as empty
// text for the check and the property.
HRESULT STDMETHODCALLTYPE CBaseItem::Rename(LPCWSTR name) noexcept try {
    logic::CCommonLogicItem* const logicItem = GetLogicItem();
    const WString newName(name != nullptr ? name : L"");
    CqxBSTR formerProperty;
    // Whether the property existed is kept apart from its text, because undoing the rename has to
    // tell an empty property from a missing one.
    const bool hadProperty = ReadNameProperty(formerProperty);
    const WString formerPropertyText = formerProperty.ToStringBase();
    WString formerName;
    if (logicItem != nullptr) {
        // Nothing has been written yet, so a refusal can return without undoing anything.
        if (logicItem->ValidateName(newName) != 0) {
            return S_FALSE;
        }
        formerName = logicItem->GetName();
        logicItem->SetName(newName);
    }
    // What was changed so far is taken back when a later step fails, so that the model, the bag
    // and the host item keep one name.
    const auto restore = [&](bool propertyWritten) {
        if (logicItem != nullptr) {
            logicItem->Rename(formerName);
        }
        // The property is left alone when writing it was the step that failed.
        if (!propertyWritten) {
            return;
        }
        if (hadProperty) {
            SetText(kNameKey, formerPropertyText.c_str(), kPersist);
        } else {
            // Example: the logic item is "Box 1" and there is no property. A rename to "Box 2"
            // that the host refuses puts "Box 1" back in the logic item and removes the property
            // again.
            RemoveProperty(kNameKey);
        }
    };
    const HRESULT written = SetText(kNameKey, newName.c_str(), kPersist);
    if (FAILED(written)) {
        restore(false);
        return written;
    }
    // The qualified call reaches the base class's rename; without the qualifier this method would
    // call itself. The host comes last, so its refusal leaves only the two earlier changes to
    // undo.
    const HRESULT renamed = CzrProjectItemUI::Rename(name);
    if (FAILED(renamed)) {
        restore(true);
    }
    return renamed;
}
QX_CATCH_RETURN()

void CBaseItem::SyncNameFromProperties() noexcept {
    try {
        logic::CCommonLogicItem* const logicItem = GetLogicItem();
        IovProjectItem* const hostItem = GetHostProjectItem();
        if (logicItem == nullptr || hostItem == nullptr) {
            return;
        }
        CqxBSTR current;
        // The host item's present name is needed below to decide whether it has to be renamed at
        // all.
        GetName(current.Receive());
        CqxBSTR property;
        ReadNameProperty(property);
        const WString text = property.ToStringBase();
        if (logicItem->ValidateName(text) != 0) {
            // The logic item still holds the last accepted name, so it is the source for repairing
            // the property. With "Box 1" in the model and a refused text in the property, the
            // property becomes "Box 1" again.
            SetText(kNameKey, logicItem->GetName().c_str(), kPersist);
            return;
        }
        logicItem->SetName(text);
        // The host item is left alone when it already carries the name, which avoids a needless
        // rename.
        if (current.IsDifferent(property)) {
            hostItem->SetName(text.c_str());
        }
    } catch (...) {
        // Nothing is answered: a name that could not be taken over stays as it was.
    }
}

// --- Fixed answers -------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CBaseItem::ForwardVariableNamespaceCall(IovProjectItem* item,
                                                                  IovProjectPropertyBag** bag) noexcept {
    if (item == nullptr || bag == nullptr) {
        return E_POINTER;
    }
    return item->GetPropertyBag(bag);
}

HRESULT STDMETHODCALLTYPE CBaseItem::GetVariableNamespaces(ULONG* count, BSTR** names) noexcept try {
    if (count == nullptr || names == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *names = nullptr;
    // Owns the strings until both exist. If either allocation fails, the array and any string
    // already made are released on return, and the caller keeps 0 and null.
    UniqueBstrArray made;
    if (!made.TryAllocate(2)) {
        return E_OUTOFMEMORY;
    }
    made[0] = ::SysAllocString(L"qx.variable.Memory");
    made[1] = ::SysAllocString(L"qx.variable.Alias");
    // SysAllocString reports lack of memory with null and does not throw, so both entries need
    // this check.
    if (made[0] == nullptr || made[1] == nullptr) {
        return E_OUTOFMEMORY;
    }
    made.Detach(names, count);
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBaseItem::VariableNamespaceMethod5() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CBaseItem::VariableNamespaceMethod6() noexcept { return S_OK; }

HRESULT STDMETHODCALLTYPE CBaseItem::GetExtendedName(BSTR* name) noexcept try {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    // An item whose logic item is not a device still answers S_OK; the null name tells the caller
    // that there is none.
    if (const auto* device = GetLogicItemAs<logic::CDeviceLogicItem>(); device != nullptr) {
        return HandOut(device->GetIdentityLabel(), name);
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBaseItem::Method3() noexcept { return S_OK; }

HRESULT STDMETHODCALLTYPE CBaseItem::GetDeploymentKeyText(BSTR* text) noexcept try {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    if (const auto* device = GetLogicItemAs<logic::CDeviceLogicItem>(); device != nullptr) {
        return HandOut(device->GetKeyText(), text);
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBaseItem::Method5() noexcept { return S_OK; }
HRESULT STDMETHODCALLTYPE CBaseItem::Method6() noexcept { return S_OK; }

HRESULT STDMETHODCALLTYPE CBaseItem::IsRKBSupported(ULONG* supported) noexcept {
    if (supported == nullptr) {
        return E_POINTER;
    }
    *supported = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseItem::GetValidationText(BSTR* text) noexcept {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseItem::Validate(ULONG* state) noexcept {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = 0;
    return S_OK;
}

// --- Item helpers --------------------------------------------------------------------------------

HRESULT CBaseItem::GetProjectItemOf(IUnknown* object, IovProjectItem** item) noexcept {
    // The object is tested before the out pointer, so a call with both null answers E_POINTER and
    // not E_INVALIDARG.
    if (object == nullptr) {
        return E_POINTER;
    }
    // The out pointer must come in holding null. Overwriting a pointer it already held would lose
    // that reference without releasing it.
    if (item == nullptr || *item != nullptr) {
        return E_INVALIDARG;
    }
    CqxComPtr<IzrProjectItemUI> itemUI;
    if (FAILED(itemUI.QueryFrom(object)) || !itemUI) {
        return E_NOINTERFACE;
    }
    return itemUI->QueryHostItem(item);
}

} // namespace qx::ecat::configurator::ov
