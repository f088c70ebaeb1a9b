/*
 * Puts new items into a project's tree for COM callers: an FPGA target below a parent named by its
 * record, or a Modrix module below a parent given as an object. Both services hold a plain project
 * pointer that DetachProject clears, so each method tests it before looking anything up. A
 * creation finds the parent, adds the child and then fills it in or reads it out; a failing result
 * after the add takes the child out again. GetChassisContainer creates nothing and hands back the
 * item it was asked about.
 */
#include "HostCreationServices.h"

#include "HostGuard.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostResults.h"

#include <string>

// {B824FFC7-1B3E-4521-A49E-679E3411987D}
const GUID kHostFpgaTargetType = {0xB824FFC7, 0x1B3E, 0x4521, {0xA4, 0x9E, 0x67, 0x9E, 0x34, 0x11, 0x98, 0x7D}};

namespace {

HostProperty PersistedText(const std::wstring& text) {
    HostProperty property;
    property.type = HostProperty::Type::Text;
    property.text = text;
    property.persist = true;
    return property;
}

} // namespace

HostComPtr<HostFpgaTargetService> HostFpgaTargetService::Create(HostProject* project) {
    return HostObject<HostFpgaTargetService>::Create(project);
}

// IUnknown is answered with the same pointer as the service interface, because COM callers compare
// IUnknown pointers to tell whether two objects are one. No reference is taken here.
IUnknown* HostFpgaTargetService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovFpgaTargetService))) {
        return static_cast<IovFpgaTargetService*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostFpgaTargetService::CreateFpgaTarget(const QXIM* parent, LPCWSTR name, LPCWSTR,
                                                                  QXIM* created) noexcept try {
    if (parent == nullptr || created == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    // Only the id of the parent's record is used; its other fields play no part in the lookup.
    HostProjectItem* const parentItem = project_->FindItemById(HostRecordOf(parent)->id);
    if (parentItem == nullptr) {
        return kHostNotFound;
    }
    // made keeps a reference of its own, so the item is still alive while RemoveChild takes it out
    // of the tree below.
    const HostComPtr<HostProjectItem> made =
        parentItem->AddChild(kHostFpgaTargetType, name != nullptr && *name != L'\0' ? name : L"FPGA Target");
    const HRESULT filled = made->FillRecord(created);
    if (FAILED(filled)) {
        // A target the caller cannot name is not kept.
        parentItem->RemoveChild(made.Get(), 0);
    }
    return filled;
}
HOST_CATCH_RETURN()

HostComPtr<HostModrixModuleService> HostModrixModuleService::Create(HostProject* project) {
    return HostObject<HostModrixModuleService>::Create(project);
}

IUnknown* HostModrixModuleService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovModrixModuleService))) {
        return static_cast<IovModrixModuleService*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostModrixModuleService::CreateModule(ULONG, ULONG identityCode, ULONG slot,
                                                                IUnknown* parent, IUnknown** created) noexcept
    try {
    if (created == nullptr) {
        return E_POINTER;
    }
    *created = nullptr;
    if (parent == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    HostProjectItem* const parentItem = project_->ItemOfObject(parent);
    // The slot limit is tested before anything is added, so a refused call leaves the tree as it
    // was: slot 65535 passes, 65536 does not.
    if (parentItem == nullptr || slot > 0xFFFF) {
        return E_INVALIDARG;
    }
    // With identity code 1234 and slot 3 the item is named "QX 1234", and its two properties
    // become "QX 1234" and "Slot 3".
    const std::wstring model = L"QX " + std::to_wstring(identityCode);
    // As the real service: the item first, then its model and slot, each change heard by the
    // observers of the item (among them the provider's shadow, which makes the module from them).
    HostComPtr<HostProjectItem> made = parentItem->AddChild(kHostModrixModuleType, model);
    const std::wstring location = L"Slot " + std::to_wstring(slot);
    HRESULT result = made->Bag()->SetText(kBrevTypeKey, model.c_str(), 1);
    // The location is set only after the type was accepted, so result holds the first failure.
    if (SUCCEEDED(result)) {
        result = made->Bag()->SetText(kBrevLocationKey, location.c_str(), 1);
    }
    if (FAILED(result)) {
        // Observers may already have heard of the item and its type by now; the removal takes it
        // back out of the tree, and the caller's out pointer stays null.
        parentItem->RemoveChild(static_cast<IovProjectItem*>(made.Get()), 0);
        return result;
    }
    *created = static_cast<IovProjectItem*>(made.Detach());
    return S_OK;
}
HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostModrixModuleService::GetChassisContainer(IUnknown* chassisItem,
                                                                       IUnknown** container) noexcept {
    if (container == nullptr) {
        return E_POINTER;
    }
    *container = nullptr;
    if (chassisItem == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    HostProjectItem* const item = project_->ItemOfObject(chassisItem);
    if (item == nullptr) {
        return E_INVALIDARG;
    }
    *container = static_cast<IovProjectItem*>(item);
    (*container)->AddRef();
    return S_OK;
}
