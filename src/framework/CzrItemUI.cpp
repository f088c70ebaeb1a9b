/*
 * Answers the host's calls on an item from fields that the registration and Bind fill in, or
 * through virtual operations whose defaults here do little or nothing. SetQXIM and Bind come
 * first: until Bind stores the owner, calls that need the provider take a fallback answer. Keys,
 * child records and child queries travel on to the routed child item UIs, where S_FALSE means that
 * nobody has answered yet. Command and menu calls go straight to the contained parts. Methods that
 * run overridable code are function try blocks, so an exception becomes a return value instead of
 * leaving a noexcept method.
 */
#include "framework/CzrItemUI.h"

#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrProvider.h"
#include "framework/CzrpEnumItemUIAttributeOnSTL.h"
#include "framework/LoadProviderIcon.h"

#include <objbase.h>

#include <cstring>
#include <utility>

CzrItemUI::CzrItemUI() = default;

CzrItemUI::~CzrItemUI() = default;

// --- Identity, binding and unbinding -------------------------------------------------------------

HRESULT CzrItemUI::SetQXIM(const QXIM& identity) noexcept {
    return QXIM::Copy(identity_, identity);
}

// A null outer leaves the pointer as it was, while an outer without IzrItemUI clears it.
void CzrItemUI::SetOuterItemUI(IUnknown* outer) noexcept {
    if (outer == nullptr) {
        return;
    }
    IzrItemUI* itemUI = nullptr;
    if (FAILED(outer->QueryInterface(__uuidof(IzrItemUI), reinterpret_cast<void**>(&itemUI)))) {
        itemUI = nullptr;
    }
    outerItemUI_ = itemUI;
    // Held without a reference: the outer object owns this one.
    if (itemUI != nullptr) {
        // Gives back the reference that QueryInterface added. Keeping it would make a cycle in
        // which neither object could reach a zero count.
        itemUI->Release();
    }
}

void CzrItemUI::OnCreated(IUnknown*) {}

// A null itemId leaves the stored id alone, which is the zero GUID on a new item. The host
// argument is not used here.
HRESULT CzrItemUI::Bind(const GUID* itemId, IUnknown* site, IUnknown* parent, IUnknown*, CzrProvider* owner) {
    if (itemId != nullptr) {
        itemId_ = *itemId;
    }
    site_ = site;
    parent_ = parent;
    owner_ = owner;
    // Both hooks run after the fields are set, so an override can already use the site, parent and
    // owner.
    InitAfterBind();
    OnBound();
    return S_OK;
}

HRESULT CzrItemUI::InitAfterBind() {
    return S_OK;
}

void CzrItemUI::OnBound() {}

// The owner finds the item by its identity, so SetQXIM must have run with the identity the owner
// knows. An item without an owner has nothing to leave and still answers S_OK.
HRESULT STDMETHODCALLTYPE CzrItemUI::Unbind() noexcept {
    if (owner_ != nullptr) {
        owner_->RemoveItem(identity_);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrItemUI::GetQXIM(QXIM* record) noexcept {
    if (record == nullptr) {
        return E_POINTER;
    }
    return QXIM::Copy(*record, identity_);
}

HRESULT STDMETHODCALLTYPE CzrItemUI::GetItemId(GUID* id) noexcept {
    if (id == nullptr) {
        return E_POINTER;
    }
    *id = itemId_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrItemUI::GetSite(IUnknown** site) noexcept {
    if (site == nullptr) {
        return E_POINTER;
    }
    *site = nullptr;
    // An item bound without a site answers E_FAIL, with the out already null.
    if (!site_) {
        return E_FAIL;
    }
    *site = site_.Get();
    (*site)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrItemUI::GetProvider3(IzrProvider3** provider) noexcept {
    if (provider == nullptr) {
        return E_POINTER;
    }
    *provider = nullptr;
    // The cast picks one base of the provider to ask. A failed query is not passed on: the caller
    // sees S_OK with a null pointer and must test the pointer.
    if (owner_ != nullptr &&
        FAILED(static_cast<IzrProvider*>(owner_)->QueryInterface(__uuidof(IzrProvider3),
                                                                 reinterpret_cast<void**>(provider)))) {
        *provider = nullptr;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrItemUI::CanUnbind(const QXIM* item, IUnknown* itemUI) noexcept try {
    if (owner_ == nullptr) {
        return S_FALSE;
    }
    // The registration goes along with the caller's arguments, so the provider can tell which item
    // type is asking. It stays null unless SetItemInfoField was called.
    return owner_->QueryUnbind(registration_, item, itemUI);
}
QX_CATCH_RETURN()

// --- Deleting ------------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrItemUI::Delete(ULONG flag) noexcept try {
    return DeleteItem(flag != 0);
}
QX_CATCH_RETURN()

HRESULT CzrItemUI::DeleteItem(bool) {
    // Either pointer alone is enough to end here, without any request to the host.
    if (parent_ || site_) {
        return S_OK;
    }
    IzrProviderCallback* callback = owner_ != nullptr ? owner_->GetHostCallback() : nullptr;
    if (callback == nullptr) {
        return E_UNEXPECTED;
    }
    // Only a request: the item destroys nothing itself, and S_OK says that the host was asked, not
    // that the item is gone.
    callback->RequestDelete(&identity_);
    return S_OK;
}

// --- Flags, events and keys ----------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrItemUI::GetFlags(ULONG* flags) noexcept {
    if (flags == nullptr) {
        return E_POINTER;
    }
    *flags = itemFlags_;
    return S_OK;
}

// Replaces the whole set. To add one flag, read the old value first: 16 with kFlagDeletable added
// is 18.
HRESULT STDMETHODCALLTYPE CzrItemUI::SetFlags(ULONG flags) noexcept {
    itemFlags_ = flags;
    return S_OK;
}

// Code 6 is the one event whose handler can refuse, which the host sees as E_FAIL. Codes above 8
// give S_FALSE, and an exception from a handler is caught below.
HRESULT STDMETHODCALLTYPE CzrItemUI::OnEvent(ULONG code, ULONG argument) noexcept try {
    switch (code) {
        case 0: OnEventCode0(argument); return S_OK;
        case 1: OnEventCode1(argument); return S_OK;
        case 2: OnEventCode2(argument); return S_OK;
        case 3: OnEventCode3(argument); return S_OK;
        case 4: OnEventCode4(argument); return S_OK;
        case 5: OnEventCode5(argument); return S_OK;
        case 6: return OnEventCode6(argument) ? S_OK : E_FAIL;
        case 7: OnEventCode7(argument); return S_OK;
        case 8: OnEventCode8(argument); return S_OK;
        default: return S_FALSE;
    }
}
QX_CATCH_RETURN()

void CzrItemUI::OnEventCode0(ULONG) {}
void CzrItemUI::OnEventCode8(ULONG) {}
void CzrItemUI::OnEventCode1(ULONG) {}
void CzrItemUI::OnEventCode2(ULONG) {}
void CzrItemUI::OnEventCode3(ULONG) {}
void CzrItemUI::OnEventCode4(ULONG) {}
void CzrItemUI::OnEventCode5(ULONG) {}
bool CzrItemUI::OnEventCode6(ULONG) { return true; }
void CzrItemUI::OnEventCode7(ULONG) {}

// Tries the item first and its children second. Any answer but S_FALSE, a failure included, ends
// the search before the children are asked.
HRESULT STDMETHODCALLTYPE CzrItemUI::HandleKey(ULONG message, ULONG key, ULONG argument) noexcept try {
    HRESULT result = S_FALSE;
    // The initial flags, 16, lack bit 0x2, so Delete does nothing special until the flag is set.
    // Once it is, this branch wins and OnKey never sees the Delete key press, even when WantsKeys
    // is true.
    if (message == WM_KEYDOWN && key == VK_DELETE && (itemFlags_ & kFlagDeletable) != 0) {
        result = DeleteItem(false);
    } else if (WantsKeys()) {
        ULONG modifiers = 0;
        // The high bit of GetKeyState means that the key is down. Shift and Control together give
        // modifiers 3.
        if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) {
            modifiers |= 1;
        }
        if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            modifiers |= 2;
        }
        result = OnKey(message, key, modifiers);
    }
    if (result != S_FALSE) {
        return result;
    }
    // The children get the original argument, not the modifiers worked out above; each item reads
    // the key state for itself.
    return ChildrenHandleKey(message, key, argument);
}
QX_CATCH_RETURN()

HRESULT CzrItemUI::ChildrenHandleKey(ULONG message, ULONG key, ULONG argument) noexcept {
    HRESULT result = S_FALSE;
    // Stops at the first child that answers S_OK. Otherwise the last child's answer stands, so an
    // earlier failure is replaced by a later S_FALSE; with no children the result is S_FALSE.
    for (const CqxComPtr<IzrItemUI>& child : CzrRouter<IzrItemUI>::GetTargets()) {
        result = child->HandleKey(message, key, argument);
        if (result == S_OK) {
            break;
        }
    }
    return result;
}

bool CzrItemUI::WantsKeys() { return false; }

// HandleKey calls this only when WantsKeys is true, so the default answer there is S_FALSE and the
// key goes on to the children. E_NOTIMPL is for a direct call on an item that wants no keys.
HRESULT CzrItemUI::OnKey(ULONG, ULONG, ULONG) {
    return WantsKeys() ? S_FALSE : E_NOTIMPL;
}

// --- Texts and icons -----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrItemUI::GetName(BSTR*) noexcept {
    return S_FALSE;
}

// The id is written only together with a text. On S_FALSE or a failure *id keeps what the caller
// had in it, and *text is null once both pointers have passed the test.
HRESULT STDMETHODCALLTYPE CzrItemUI::GetText(ULONG kind, BSTR* text, ULONG* id) noexcept try {
    if (text == nullptr || id == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    const qx::kfe::StringBase<wchar_t>* source = nullptr;
    ULONG sourceId = 0;
    switch (kind) {
        case 0:
            source = &nameText_;
            sourceId = nameTextId_;
            break;
        case 1:
            source = &secondText_;
            sourceId = secondTextId_;
            break;
        case 3: {
            // A zero id switches this kind off before any path is looked up.
            if (moduleTextId_ == 0) {
                return S_FALSE;
            }
            const HINSTANCE module = CzrProvider::GetResourceModule();
            // The path is looked up on first use and kept in modulePath_. A failed lookup leaves
            // it empty, so the next call tries again.
            if (modulePath_.IsEmpty() && module != nullptr) {
                char path[MAX_PATH] = {};
                if (GetModuleFileNameA(module, path, MAX_PATH) != 0) {
                    wchar_t widePath[MAX_PATH] = {};
                    // Length -1 converts the terminating zero too, so widePath is a complete
                    // string.
                    if (MultiByteToWideChar(CP_THREAD_ACP, 0, path, -1, widePath, MAX_PATH) != 0) {
                        modulePath_ = widePath;
                    }
                }
            }
            if (modulePath_.IsEmpty()) {
                return E_FAIL;
            }
            source = &modulePath_;
            sourceId = moduleTextId_;
            break;
        }
        default:
            return E_INVALIDARG;
    }
    if (source->IsEmpty()) {
        return S_FALSE;
    }
    // The caller receives a copy and owns it, so later changes to the item's strings do not reach
    // it.
    CqxBSTR copy(*source);
    *text = copy.Detach();
    *id = sourceId;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrItemUI::GetIcon(ULONG state, HICON* icon) noexcept {
    if (icon == nullptr) {
        return E_POINTER;
    }
    *icon = nullptr;
    // The range test must come first, since iconIds_ has four entries: state 4 is refused before
    // the array is read. An id of -1 marks a state without an icon.
    if (state >= 4 || iconIds_[state] == -1) {
        return E_FAIL;
    }
    return LoadProviderIcon(owner_, iconIds_[state], icon);
}

HRESULT STDMETHODCALLTYPE CzrItemUI::GetDeviceOverrideName(BSTR* name) noexcept {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    if (deviceOverrideName_.IsEmpty()) {
        return E_NOTIMPL;
    }
    *name = SysAllocString(deviceOverrideName_.c_str());
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

// --- Children ------------------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrItemUI::GetChildIds(ULONG flags, ULONG* count, QXIM** records) noexcept {
    if (count == nullptr || records == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *records = nullptr;
    HRESULT result = S_FALSE;
    UniqueQXIMArray gathered;
    // A child that fails or has no records is passed over and does not spoil the rest. With three
    // children giving 2 records, a failure and 3 records, the caller gets 5 records and S_OK.
    for (const CqxComPtr<IzrItemUI>& child : CzrRouter<IzrItemUI>::GetTargets()) {
        UniqueQXIMArray childRecords;
        // Bit 0x2 is added to whatever flags the caller passed before a child is asked.
        if (child->GetChildIds(flags | 0x2, childRecords.CountAddress(), childRecords.Receive()) != S_OK ||
            childRecords.Count() == 0) {
            continue;
        }
        result = S_OK;
        // The records move: their names and type blocks now belong to the gathered array.
        if (!gathered.TryAppend(std::move(childRecords))) {
            // Nothing half-gathered goes out: the caller of a failure frees nothing.
            return E_OUTOFMEMORY;
        }
    }
    gathered.Detach(records, count);
    return result;
}

HRESULT STDMETHODCALLTYPE CzrItemUI::QueryChild(GUID key, ULONG a, ULONG b, IUnknown** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    HRESULT result = S_FALSE;
    // The first child to answer S_OK ends the search and its object stays in *out. Without one,
    // the last child's result is returned, or S_FALSE when there are no children.
    for (const CqxComPtr<IzrItemUI>& child : CzrRouter<IzrItemUI>::GetTargets()) {
        result = child->QueryChild(key, a, b, out);
        if (result == S_OK) {
            break;
        }
    }
    return result;
}

// --- Id list and attributes ----------------------------------------------------------------------

HRESULT CzrItemUI::CollectIdList(ULONG, std::vector<ULONG>&) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrItemUI::GetIdList(ULONG argument, ULONG** ids, ULONG* count) noexcept try {
    if (ids == nullptr || count == nullptr) {
        return E_POINTER;
    }
    *ids = nullptr;
    *count = 0;
    std::vector<ULONG> collected;
    collected.reserve(10);
    const HRESULT result = CollectIdList(argument, collected);
    // A failure leaves the outs null and 0. Success codes other than S_OK go through to the caller
    // along with the array.
    if (FAILED(result)) {
        return result;
    }
    // The caller frees the block with CoTaskMemFree. Three ids take 12 bytes; with no ids,
    // CoTaskMemAlloc still returns a valid zero-length block, so *ids is not null although *count
    // is 0.
    auto* block = static_cast<ULONG*>(CoTaskMemAlloc(collected.size() * sizeof(ULONG)));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    // An empty vector may have a null data pointer, which must not be given to memcpy.
    if (!collected.empty()) {
        std::memcpy(block, collected.data(), collected.size() * sizeof(ULONG));
    }
    *ids = block;
    *count = static_cast<ULONG>(collected.size());
    return result;
}
QX_CATCH_RETURN()

void CzrItemUI::CollectAttributes(CzrItemUIAttributes&) {}

HRESULT STDMETHODCALLTYPE CzrItemUI::EnumAttributes(IzrEnumItemUIAttributes** attributes) noexcept try {
    if (attributes == nullptr) {
        return E_POINTER;
    }
    *attributes = nullptr;
    CzrItemUIAttributes collected;
    collected.reserve(1);
    CollectAttributes(collected);
    if (collected.empty()) {
        return S_FALSE;
    }
    // The list is moved, not copied, so the collected attributes are handed over with the
    // references they hold.
    return CzrpEnumItemUIAttributeOnSTL::CreateOver(std::move(collected), attributes);
}
QX_CATCH_RETURN()

// --- Commands and menus: the parts answer. -------------------------------------------------------

HRESULT STDMETHODCALLTYPE CzrItemUI::ExecuteCommand(CzrCommandId command) noexcept {
    return CzrCommand::Execute(command);
}

HRESULT STDMETHODCALLTYPE CzrItemUI::QueryCommandStatus(CommandStatusRecord* status) noexcept {
    // Through the part's virtual slot, so that an item class's override of the part answers.
    return static_cast<IzrCommand*>(this)->QueryStatus(status);
}

// Several parts have a Build, so this method and the three below name the part they mean. As in
// ExecuteCommand, the call is not virtual.
HRESULT STDMETHODCALLTYPE CzrItemUI::BuildPopupMenu(ULONG flags, IzrMenuTarget* target) noexcept {
    return CzrPopupMenu::Build(flags, target);
}

HRESULT STDMETHODCALLTYPE CzrItemUI::BuildMenu(ULONG flags, IzrMenuTarget* target) noexcept {
    return CzrMenu::Build(flags, target);
}

HRESULT STDMETHODCALLTYPE CzrItemUI::BuildStatusbar(ULONG flags, IzrMenuTarget* target) noexcept {
    return CzrStatusbar::Build(flags, target);
}

HRESULT STDMETHODCALLTYPE CzrItemUI::BuildToolbar(ULONG flags, IzrMenuTarget* target) noexcept {
    return CzrToolbar::Build(flags, target);
}
