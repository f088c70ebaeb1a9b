/*
 * A COM service that creates, updates, describes and removes I/O variable items in a project.
 * Callers pass items as IUnknown pointers; the service resolves them through the project, and for
 * an existing variable also checks the item type. The attributes live as persisted properties in
 * the item's bag, so the service keeps no table of variables. Its methods check pointers first,
 * then whether the project is still attached, then the values, and that order decides which code a
 * caller sees when several things are wrong.
 */
#include "HostIOVariableService.h"

#include "HostGuard.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostResults.h"

#include <string>

// {9BA597C5-4996-4622-B9BB-444431834D0D}
const GUID kHostIOVariableType = {0x9BA597C5, 0x4996, 0x4622, {0xB9, 0xBB, 0x44, 0x44, 0x31, 0x83, 0x4D, 0x0D}};

namespace {

// The host's data type codes run from 0 (boolean) to 10 (single precision).
constexpr ULONG kLastTypeCode = 10;

// Both the create and the update path go through this check, so the two accept the same values:
// type codes 0 to 10 and direction 0 or 1. ioIndex is not limited.
bool ValidAttributes(ULONG typeCode, ULONG direction) noexcept {
    return typeCode <= kLastTypeCode && (direction == 0 || direction == 1);
}

HostProperty UnsignedProperty(ULONG value) {
    HostProperty property;
    property.type = HostProperty::Type::UInt32;
    property.number = value;
    property.persist = true;
    return property;
}

HostProperty TextProperty(const std::wstring& text) {
    HostProperty property;
    property.type = HostProperty::Type::Text;
    property.text = text;
    property.persist = true;
    return property;
}

// The item's values as the service writes them. Throws std::bad_alloc.
HostPropertyBag::Map AttributeProperties(const std::wstring& displayName, ULONG typeCode, ULONG direction,
                                         ULONG ioIndex) {
    HostPropertyBag::Map properties;
    properties.emplace(kIOVariableDisplayNameKey, TextProperty(displayName));
    properties.emplace(kIOVariableTypeCodeKey, UnsignedProperty(typeCode));
    properties.emplace(kIOVariableDirectionKey, UnsignedProperty(direction));
    properties.emplace(kIOVariableIOIndexKey, UnsignedProperty(ioIndex));
    return properties;
}

}  // namespace

HostComPtr<HostIOVariableService> HostIOVariableService::Create(HostProject* project) {
    return HostObject<HostIOVariableService>::Create(project);
}

IUnknown* HostIOVariableService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IOVariableInfoService))) {
        return static_cast<IOVariableInfoService*>(this);
    }
    return nullptr;
}

// Null stands for two cases here, a detached project and an object that is no item of it. The
// public methods test project_ first so that they can answer the two differently.
HostProjectItem* HostIOVariableService::ItemOf(IUnknown* object) const noexcept {
    return project_ == nullptr ? nullptr : project_->ItemOfObject(object);
}

// An item of the project with another type also gives null, which keeps update, describe and
// remove from touching items that are no I/O variables.
HostProjectItem* HostIOVariableService::IOVariableOf(IUnknown* object) const noexcept {
    HostProjectItem* item = ItemOf(object);
    return item != nullptr && IsEqualGUID(item->Type(), kHostIOVariableType) ? item : nullptr;
}

HRESULT STDMETHODCALLTYPE HostIOVariableService::CreateIOVariable(LPCWSTR name, LPCWSTR displayName,
                                                                  IUnknown* parent, ULONG typeCode, ULONG direction,
                                                                  ULONG ioIndex, IUnknown** item) noexcept try {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    if (name == nullptr || displayName == nullptr || parent == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    HostProjectItem* const parentItem = ItemOf(parent);
    // An empty name is refused, while an empty displayName is accepted.
    if (parentItem == nullptr || *name == L'\0' || !ValidAttributes(typeCode, direction)) {
        return E_INVALIDARG;
    }
    // A failure code in createFailure_ lets a set number of creations through first. With
    // createsBeforeFailure_ at 2, two calls pass and count it down to 0; the third and those after
    // it return the code. Calls refused by the checks above do not count, and with a success code
    // the counter is left alone.
    if (FAILED(createFailure_)) {
        if (createsBeforeFailure_ == 0) {
            return createFailure_;
        }
        --createsBeforeFailure_;
    }
    // displayName goes into the properties, name becomes the item's own name. *item stays null
    // should AddChild throw.
    HostComPtr<HostProjectItem> made =
        parentItem->AddChild(kHostIOVariableType, name, AttributeProperties(displayName, typeCode, direction, ioIndex));
    *item = static_cast<IovProjectItem*>(made.Detach());
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostIOVariableService::UpdateIOVariable(IUnknown* item, LPCWSTR name, ULONG typeCode,
                                                                  ULONG direction, ULONG ioIndex) noexcept try {
    if (item == nullptr || name == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    HostProjectItem* const variable = IOVariableOf(item);
    if (variable == nullptr || *name == L'\0' || !ValidAttributes(typeCode, direction)) {
        return E_INVALIDARG;
    }
    // Everything that can fail comes first, so a failure leaves the item as it was.
    HostPropertyBag::Map properties = variable->Bag()->Properties();
    // Works on a copy of the bag, so properties that the service does not write survive the
    // update. The display name is overwritten with name as well, since this call takes no separate
    // one.
    for (auto& [key, property] : AttributeProperties(name, typeCode, direction, ioIndex)) {
        properties.insert_or_assign(key, std::move(property));
    }
    variable->Bag()->Assign(std::move(properties));
    return variable->SetName(name);
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostIOVariableService::DescribeIOVariable(IUnknown* item, BSTR* name, ULONG* typeCode,
                                                                    ULONG* direction, ULONG* ioIndex) noexcept {
    // Each out parameter is optional. Those given are cleared before any check, so a caller never
    // reads old values after a failure.
    if (name != nullptr) {
        *name = nullptr;
    }
    ULONG* const numbers[] = {typeCode, direction, ioIndex};
    for (ULONG* number : numbers) {
        if (number != nullptr) {
            *number = 0;
        }
    }
    if (item == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    const HostProjectItem* const variable = IOVariableOf(item);
    if (variable == nullptr) {
        return E_INVALIDARG;
    }
    // The numbers are collected here first and handed out at the end, so a property that cannot be
    // read leaves the outs at 0 instead of half filled. keys and numbers must keep the same order,
    // because index i pairs them.
    ULONG values[3] = {};
    const wchar_t* const keys[] = {kIOVariableTypeCodeKey, kIOVariableDirectionKey, kIOVariableIOIndexKey};
    for (size_t i = 0; i < 3; ++i) {
        const HRESULT read = variable->Bag()->GetUInt32(keys[i], &values[i]);
        if (FAILED(read)) {
            return read;
        }
    }
    // The string is the only out that can still fail, so it comes before the numbers. An empty
    // name gives an empty BSTR, not null, which is why null can only mean a lack of memory. The
    // caller frees it with SysFreeString.
    if (name != nullptr) {
        *name = ::SysAllocStringLen(variable->Name().data(), static_cast<UINT>(variable->Name().size()));
        if (*name == nullptr) {
            return E_OUTOFMEMORY;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        if (numbers[i] != nullptr) {
            *numbers[i] = values[i];
        }
    }
    return S_OK;
}

// An item of another type is answered with E_INVALIDARG and stays in the project; otherwise the
// answer is that of the parent's RemoveChild.
HRESULT STDMETHODCALLTYPE HostIOVariableService::RemoveIOVariable(IUnknown* item) noexcept {
    if (item == nullptr) {
        return E_POINTER;
    }
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    HostProjectItem* const variable = IOVariableOf(item);
    if (variable == nullptr) {
        return E_INVALIDARG;
    }
    // Every item of a project has a parent: the top item is no I/O variable.
    return variable->Parent()->RemoveChild(static_cast<IovProjectItem*>(variable), 0);
}
