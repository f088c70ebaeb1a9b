// The chassis as the host's Modrix tools see it: the module container.

#include "provider/CBREVSlaveItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "model/PlacedChild.h"
#include "provider/CProviderHelper.h"
#include "qx/kfe/Utf8.h"

#include <objbase.h>

#include <cstring>
#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

using Text = qx::kfe::StringBase<wchar_t>;

// The logic layer's own code, cast to HRESULT, so that callers can tell a missing chassis from a
// null argument, which gives E_POINTER.
constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);
// The slot that stands for "any slot above the chassis' own eight".
constexpr USHORT kAnySlotAboveEight = 65535;

// The task-allocator block is the caller's.
struct TaskMemFree {
    void operator()(void* block) const noexcept { ::CoTaskMemFree(block); }
};
using TaskBlock = std::unique_ptr<ULONG, TaskMemFree>;

} // namespace

// The out pointer is cleared before the text is built, so an exception on the way leaves the
// caller with null and not a stale pointer. Detach then passes ownership of the string to the
// caller.
HRESULT STDMETHODCALLTYPE CBREVSlaveItem::GetProviderName(BSTR* name) noexcept try {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    *name = CqxBSTR{Text(kProviderName)}.Detach();
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::GetChassisName(BSTR* name) noexcept try {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    const auto* const chassis = GetLogicItemAs<logic::CSlaveLogicItem>();
    if (chassis == nullptr) {
        return kNoLogicItem;
    }
    *name = CqxBSTR{chassis->GetStackID()}.Detach();
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::GetModuleDescription(USHORT slot, USHORT vendorId, USHORT productCode,
                                                               ULONG* byteCount, BYTE** bytes) noexcept try {
    if (byteCount == nullptr || bytes == nullptr) {
        return E_POINTER;
    }
    auto* const chassis = GetLogicItemAs<logic::CSlaveLogicItem>();
    if (chassis == nullptr) {
        return kNoLogicItem;
    }
    Text description;
    // An unplaced module has no child to look up, so a temporary one is built from the vendor id
    // and product code. For a placed module the vendor id plays no part, and finding none is a
    // failure. An empty description of an unplaced module, by contrast, is handed out as zero
    // bytes with S_OK.
    if (slot == kUnplacedSlot) {
        description = DescribeModuleByIdentity(*chassis, vendorId, productCode);
    } else {
        description = DescribeModuleInSlot(*chassis, slot, productCode);
        if (description.IsEmpty()) {
            return E_FAIL;
        }
    }
    const std::unique_ptr<char[]> utf8 = qx::kfe::WideToUtf8(description.c_str());
    // The length counts UTF-8 bytes, not characters, and leaves out the terminator: "Aé" gives 3.
    // The block handed out is not null-terminated, so the caller has to rely on the byte count.
    const std::size_t length = std::strlen(utf8.get());
    *byteCount = static_cast<ULONG>(length);
    *bytes = nullptr;
    // The caller frees the block with CoTaskMemFree, so it must come from the matching allocator
    // and not from new.
    auto* const block = static_cast<BYTE*>(::CoTaskMemAlloc(length));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(block, utf8.get(), length);
    *bytes = block;
    return S_OK;
}
QX_CATCH_RETURN()

Text CBREVSlaveItem::QueryHostModuleName() {
    // Each failure on the way ends in an empty text, so the caller needs no error path of its own.
    IovProjectItem* const hostItem = GetHostProjectItem();
    CqxComPtr<IovEnumProjectItem> items;
    if (hostItem == nullptr || FAILED(hostItem->EnumItemsOfType(kModuleNameSourceType, items.Receive())) || !items) {
        return Text();
    }
    CqxComPtr<IovProjectItem> first;
    // Next answers S_FALSE when it delivers fewer items than asked for, so an empty enumeration
    // has to be caught by comparing with S_OK. The count pointer may be null because just one item
    // is requested.
    if (items->Next(1, first.Receive(), nullptr) != S_OK || !first) {
        return Text();
    }
    CqxBSTR name;
    if (FAILED(first->GetName(name.Receive())) || name.Get() == nullptr) {
        return Text();
    }
    return Text(name.Get());
}

// The temporary module leaves the chassis' children as they were.
Text CBREVSlaveItem::DescribeModuleByIdentity(logic::CSlaveLogicItem& chassis, USHORT vendorId, USHORT productCode) {
    const Text name = QueryHostModuleName();
    const logic::ModuleIdentity identity{0, vendorId, productCode, 0, 0};
    logic::CModuleLogicItem* module = nullptr;
    // CreatePlacedChild runs the lambda to make the module and reports it through the module
    // pointer. That pointer does not own: the chassis holds the child until the guard below
    // removes it.
    const std::int32_t created = logic::CreatePlacedChild(chassis, module, [&] {
        return std::make_unique<logic::CModuleLogicItem>(identity, Text(), kUnplacedSlot, &chassis);
    });
    if (created != logic::LogicOk) {
        return Text();
    }
    // Taken out of the chassis whatever happens below.
    const std::unique_ptr<logic::CModuleLogicItem, void (*)(logic::CModuleLogicItem*)> placed(
        module, [](logic::CModuleLogicItem* temporary) { temporary->GetParent()->RemoveChild(temporary); });
    // A name the rules refuse, possibly the empty text of a failed query, is skipped, and the
    // module keeps the name it was created with.
    if (module->ValidateName(name) == 0) {
        module->SetName(name);
    }
    // The returned text is built before the local guard is destroyed, so the module still exists
    // while its blob is read.
    return module->GetIdentityBlob();
}

// Returns the blob of the first matching module in child order. An empty text means that none
// matched, which GetModuleDescription turns into E_FAIL.
Text CBREVSlaveItem::DescribeModuleInSlot(const logic::CSlaveLogicItem& chassis, USHORT slot, USHORT productCode) {
    for (const auto& child : chassis.GetChildren()) {
        const auto* const module = dynamic_cast<const logic::CModuleLogicItem*>(child.get());
        // Children of other kinds give null from the cast and are passed over.
        if (module == nullptr || module->GetIdentityCode() != productCode) {
            continue;
        }
        // Slot 3 matches only a module in slot 3. Slot 65535 matches the first module with this
        // product code in slot 9 or higher; one in slot 8 does not count.
        if (slot == kAnySlotAboveEight ? module->GetSlot() > 8 : module->GetSlot() == slot) {
            return module->GetIdentityBlob();
        }
    }
    return Text();
}

// Hands out two parallel arrays in which entry i of both describes one module. The outs stay at 0
// and null until both blocks are filled, so a failure never leaves the caller with half a result.
HRESULT STDMETHODCALLTYPE CBREVSlaveItem::GetSupportedModules(ULONG* count, ULONG** vendorIds,
                                                              ULONG** productCodes) noexcept try {
    if (count == nullptr || vendorIds == nullptr || productCodes == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *vendorIds = nullptr;
    *productCodes = nullptr;
    const std::vector<std::uint32_t> codes = GetProviderHelper()->GetModuleProductCodes();
    // Both arrays have this size: five codes need 20 bytes each. With no codes the size is 0, for
    // which CoTaskMemAlloc still returns a valid pointer, so an empty list is not mistaken for
    // lack of memory.
    const std::size_t size = codes.size() * sizeof(ULONG);
    TaskBlock vendors(static_cast<ULONG*>(::CoTaskMemAlloc(size)));
    if (!vendors) {
        return E_OUTOFMEMORY;
    }
    TaskBlock products(static_cast<ULONG*>(::CoTaskMemAlloc(size)));
    // The vendor block is freed by its TaskBlock on this return.
    if (!products) {
        return E_OUTOFMEMORY;
    }
    for (std::size_t index = 0; index < codes.size(); ++index) {
        // The modules share one vendor id, repeated so that both arrays have the same length.
        vendors.get()[index] = kModuleVendorId;
        products.get()[index] = codes[index];
    }
    *count = static_cast<ULONG>(codes.size());
    *vendorIds = vendors.release();
    *productCodes = products.release();
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
