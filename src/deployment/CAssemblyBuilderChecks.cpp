// The builder's checks of one item before it is written: the master's redundant adapter and
// the device profiles of slaves and modules.

#include "deployment/CAssemblyBuilder.h"

#include "framework/CqxComPtr.h"
#include "framework/HostServicesAccess.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/LoadResString.h"
#include "provider/LogicItemLink.h"

#include <host/Project.h>

#include <algorithm>
#include <string>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

// Resource ids of the conflict texts. Apart from the redundancy message, the checks join these
// texts and the numbers without adding blanks, so any spacing has to come from the resource texts
// themselves.
constexpr long kSlaveWithoutProfileText = 105;
constexpr long kModuleWithoutProfileText = 106;
constexpr long kSlotText = 107;
constexpr long kUnsupportedModuleText = 108;
constexpr long kImportProfilesText = 164;
constexpr long kRedundantAdapterText = 168;
constexpr long kRedundancyRemedyText = 169;

StringBase<wchar_t> Resource(long id) {
    StringBase<wchar_t> text;
    return LoadResString(text, id);
}

// The temporary wstring lives until the full expression ends, so its pointer stays valid while the
// StringBase is built. Unsigned formatting keeps the whole range: 4294967295 does not turn into
// -1.
StringBase<wchar_t> Decimal(std::uint32_t value) {
    return StringBase<wchar_t>(std::to_wstring(value).c_str());
}

// The property bag of the record's item, found on the site.
HRESULT FindItemBag(IzrProviderSite* site, const GUID& id, CqxComPtr<IovProjectPropertyBag>& bag) noexcept {
    CqxComPtr<IUnknown> found;
    const HRESULT lookedUp = HostServicesFindItem(site, &id, found.Receive());
    if (FAILED(lookedUp)) {
        return lookedUp;
    }
    CqxComPtr<IovProjectItem> item;
    // A look-up can succeed without handing out an object. That case and an object that is no
    // project item both become E_FAIL, so callers never go on with an item that was not found.
    if (!found || item.QueryFrom(found.Get()) != S_OK) {
        return E_FAIL;
    }
    return item->GetPropertyBag(bag.Receive());
}

// "<slot text> n" after the slave's address and ":".
StringBase<wchar_t> ModulePlace(const logic::CModuleLogicItem& module) {
    // A missing parent and a parent that is not a slave both give null here, and the position
    // becomes 0. Slot 3 of the slave at 1002 reads "1002:", the slot text, "3"; without a slave it
    // starts with "0:".
    const auto* const slave = dynamic_cast<const logic::CSlaveLogicItem*>(module.GetParent());
    const std::uint32_t position = slave != nullptr ? slave->GetPositionAddress() : 0;
    return Decimal(position) + L":" + Resource(kSlotText) + Decimal(module.GetSlot());
}

} // namespace

HRESULT CAssemblyBuilder::CheckRedundantAdapter(const QXIM* item, StringBase<wchar_t>& message) {
    // Cleared before the first return, so a text left from an earlier item cannot be taken for
    // this one's conflict when the check fails.
    message = StringBase<wchar_t>();
    if (item == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT found = FindItemBag(provider_->GetHostSite(), item->id, bag);
    if (FAILED(found)) {
        return found;
    }
    auto* const master = LinkedLogicItem<logic::CMasterLogicItem>(*bag.Get());
    if (master == nullptr) {
        message = kUnlinkedItemMessage;
        return S_OK;
    }
    bool redundant = false;
    std::uint32_t otherAdapter = 0;
    // Any non-zero answer ends the check here, before the two outputs are looked at.
    if (const std::int32_t checked = master->IsRedundantAdapterOfOtherMaster(redundant, otherAdapter); checked != 0) {
        return static_cast<HRESULT>(checked);
    }
    if (redundant) {
        // With adapter 7 the message is the first text, " (ID:7). " and then the remedy text.
        message = Resource(kRedundantAdapterText) + L" (ID:" + Decimal(otherAdapter) + L"). " +
                  Resource(kRedundancyRemedyText);
    }
    return S_OK;
}

HRESULT CAssemblyBuilder::CheckDeviceProfiles(const QXIM* item, StringBase<wchar_t>& message) {
    message = StringBase<wchar_t>();
    if (item == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT found = FindItemBag(site_.Get(), item->id, bag);
    if (FAILED(found)) {
        return found;
    }
    const GUID& type = item->type;
    // All three slave kinds need a profile of their own; only the last kind goes on to have its
    // children checked below.
    if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type)) {
        auto* const slave = LinkedLogicItem<logic::CSlaveLogicItem>(*bag.Get());
        if (slave == nullptr) {
            message = kUnlinkedItemMessage;
            return S_OK;
        }
        if (!slave->IsProfileAvailable()) {
            message = Resource(kSlaveWithoutProfileText) + Decimal(slave->GetPositionAddress()) +
                      Resource(kImportProfilesText);
            return S_OK;
        }
        if (!IsECATBrevSlaveType(&type)) {
            return S_OK;
        }
        // Each child is resolved to its host record because the recursive call chooses its checks
        // by the record's type, which is read from the project and not from the model.
        for (const auto& child : slave->GetChildren()) {
            CqxComPtr<IUnknown> childFound;
            CqxComPtr<IovProjectItem> childItem;
            const HRESULT childLookup = HostServicesFindItem(site_.Get(), &child->GetHostItemId(), childFound.Receive());
            if (FAILED(childLookup)) {
                return childLookup;
            }
            if (!childFound || childItem.QueryFrom(childFound.Get()) != S_OK) {
                return E_FAIL;
            }
            QXIM childRecord;
            if (const HRESULT read = childItem->GetQXIM(&childRecord); read != S_OK) {
                return read;
            }
            // The call clears the shared message first. Nothing is lost by that, as the loop only
            // continues while the message is empty.
            if (const HRESULT checked = CheckDeviceProfiles(&childRecord, message); FAILED(checked)) {
                return checked;
            }
            // The first child with a text ends the walk, which keeps it to one conflict per slave:
            // if slots 2 and 3 both fail, only slot 2 is named.
            if (!message.IsEmpty()) {
                return S_OK;
            }
        }
        return S_OK;
    }
    const bool modrix = IsBrevModulePeekType(&type);
    // Types that are neither slave nor module, a master for example, pass with an empty message,
    // though their property bag must still have been found.
    if (!modrix && !IsECATModuleType(&type)) {
        return S_OK;
    }
    auto* const module = LinkedLogicItem<logic::CModuleLogicItem>(*bag.Get());
    if (module == nullptr) {
        message = kUnlinkedItemMessage;
        return S_OK;
    }
    if (modrix) {
        // This test precedes the profile test, so a module with an unlisted product code is
        // reported as unsupported even when its profile is missing too.
        const std::vector<std::uint32_t>& codes = helper_->GetModuleProductCodes();
        if (std::find(codes.begin(), codes.end(), module->GetIdentityCode()) == codes.end()) {
            message = Resource(kUnsupportedModuleText) + ModulePlace(*module);
            return S_OK;
        }
    }
    if (!module->IsProfileAvailable()) {
        message = Resource(kModuleWithoutProfileText) + ModulePlace(*module) + Resource(kImportProfilesText);
    }
    return S_OK;
}

} // namespace qx::ecat::configurator::ov
