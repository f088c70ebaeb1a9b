// What the host's other components ask a slave's item object: the description of its variables,
// its identity and where it sits on the network.

#include "provider/CSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "framework/ProjectItemAncestors.h"
#include "model/CDeviceLogicItem.h"
#include "provider/ItemAnswers.h"
#include "provider/ItemTypes.h"
#include "provider/PropertyHelpers.h"

namespace qx::ecat::configurator::ov {
namespace {

// The unsigned value of the key in the item's bag; 0 when it cannot be read.
ULONG ReadUInt32(IovProjectItem* item, const wchar_t* key) noexcept {
    CqxComPtr<IovProjectPropertyBag> bag;
    ULONG value = 0;
    if (item != nullptr && SUCCEEDED(GetItemPropertyBag(item, bag.Receive())) &&
        bag->GetUInt32(key, &value) != S_OK) {
        value = 0;
    }
    return value;
}

} // namespace

HRESULT STDMETHODCALLTYPE CSlaveItem::GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                              BYTE** buffer) noexcept try {
    return AnswerIOVariableCollection(GetLogicItemAs<logic::CDeviceLogicItem>(), providerName, byteCount, buffer);
}
QX_CATCH_RETURN()

ULONG CSlaveItem::ReadHostUInt32(const wchar_t* key) noexcept {
    return ReadUInt32(GetHostProjectItem(), key);
}

HRESULT STDMETHODCALLTYPE CSlaveItem::GetIdentity(ULONG* vendorId, ULONG* productCode, ULONG* revision,
                                                  ULONG* serialNumber) noexcept {
    const struct {
        const wchar_t* key;
        ULONG* out;
    } reads[] = {
        {L"ECAT.Slave.VendorID", vendorId},
        {L"ECAT.Slave.ProductCode", productCode},
        {L"ECAT.Slave.RevisionNo", revision},
        {L"ECAT.Slave.SerialNo", serialNumber},
    };
    for (const auto& read : reads) {
        const ULONG value = ReadHostUInt32(read.key);
        if (read.out != nullptr) {
            *read.out = value;
        }
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSlaveItem::GetPositionAddress(USHORT* address) noexcept {
    const ULONG value = ReadHostUInt32(L"ECAT.Slave.PositionAddress");
    if (address != nullptr) {
        *address = static_cast<USHORT>(value);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSlaveItem::GetAdapterIndex(ULONG* index) noexcept {
    // The master's adapter, also for an E-bus slave, whose parent is its Ethernet slave.
    CqxComPtr<IovProjectItem> master;
    ULONG value = 0;
    if (FindAncestorOfType(GetHostProjectItem(), &kMasterType, master.Receive()) && master) {
        value = ReadUInt32(master.Get(), L"ECAT.Adapter.Index");
    }
    if (index != nullptr) {
        *index = value;
    }
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
