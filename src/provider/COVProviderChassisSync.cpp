// The provider's chassis data before deployment work: the module logic items of each chassis
// slave follow the Modrix module items that the host shows in it.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "framework/HostServicesAccess.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "provider/CModuleItem.h"
#include "provider/ItemNumberText.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"

#include <host/Project.h>

#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

// The maker's vendor id, which every Modrix module carries.
constexpr std::uint32_t kModrixVendorId = 716;

// Folds every way the enumeration can stop, a code other than S_OK or a count other than 1, into a
// null pointer, so the for loops below need to test only the item itself.
CqxComPtr<IovProjectItem> NextItem(IovEnumProjectItem& items) noexcept {
    CqxComPtr<IovProjectItem> item;
    ULONG fetched = 0;
    if (items.Next(1, item.Receive(), &fetched) != S_OK || fetched != 1) {
        item.Reset();
    }
    return item;
}

} // namespace

// Works through each chassis in two passes. The first saves or creates a module logic item for
// each Modrix item; the second drops modules whose recorded host item is no longer found. A
// missing site or an empty project is S_OK, as there is nothing to align. A failure that is
// returned ends the whole run, and chassis handled before it keep their changes.
HRESULT COVProvider::SyncChassisModules() noexcept try {
    CqxComPtr<IUnknown> siteObject;
    CqxComPtr<IovProject> project;
    if (FAILED(QuerySiteInterface(siteObject.Receive())) || project.QueryFrom(siteObject.Get()) != S_OK) {
        return S_OK;
    }
    CqxComPtr<IovEnumProjectItem> chassisItems;
    if (project->EnumItemsOfType(kBrevSlaveType, chassisItems.Receive()) != S_OK || !chassisItems) {
        return S_OK;
    }
    for (CqxComPtr<IovProjectItem> chassisItem = NextItem(*chassisItems.Get()); chassisItem;
         chassisItem = NextItem(*chassisItems.Get())) {
        CqxComPtr<IovProjectPropertyBag> chassisBag;
        if (const HRESULT reached = chassisItem->GetPropertyBag(chassisBag.Receive()); FAILED(reached)) {
            return reached;
        }
        auto* const chassis = LinkedLogicItem<logic::CSlaveLogicItem>(*chassisBag.Get());
        if (chassis == nullptr) {
            return static_cast<HRESULT>(0x80054402);
        }
        CqxComPtr<IovEnumProjectItem> modrixItems;
        // The continue also skips the removal pass, so a chassis whose items could not be
        // enumerated keeps the modules it has.
        if (chassisItem->EnumItemsOfType(kBrevModulePeekType, modrixItems.Receive()) != S_OK || !modrixItems) {
            continue;
        }
        for (CqxComPtr<IovProjectItem> modrix = NextItem(*modrixItems.Get()); modrix;
             modrix = NextItem(*modrixItems.Get())) {
            CqxComPtr<IovProjectItem> parent;
            QXIM parentRecord;
            // Only an item directly below a chassis slave counts. One without a parent, or whose
            // parent's record cannot be read, is passed over without failing the run.
            if (modrix->GetParent(parent.Receive()) != S_OK || !parent || parent->GetQXIM(&parentRecord) != S_OK ||
                !IsECATBrevSlaveType(&parentRecord.type)) {
                continue;
            }
            CqxComPtr<IovProjectPropertyBag> bag;
            if (const HRESULT reached = modrix->GetPropertyBag(bag.Receive()); FAILED(reached)) {
                return reached;
            }
            // An item linked by an earlier run ends here with its properties written again, so
            // repeated runs create no second module for it.
            if (auto* const module = LinkedLogicItem<logic::CModuleLogicItem>(*bag.Get())) {
                CModuleItem::SaveLogicToProperties(modrix.Get(), module);
                continue;
            }
            // No live module behind the link (none set, or 0): the Modrix item gets one.
            StringBase<char> typeText;
            StringBase<char> locationText;
            if (const HRESULT read = GetPropertyString8(bag.Get(), L"brev.Type", typeText); FAILED(read)) {
                return read;
            }
            if (const HRESULT read = GetPropertyString8(bag.Get(), L"brev.Location", locationText); FAILED(read)) {
                return read;
            }
            // 0xFFFF bypasses the occupancy test and goes to CreateModule as it is. With a parsed
            // slot of 3, by contrast, the item is skipped if the chassis already uses slot 3.
            const std::uint16_t slot = ParseSlotNumber(locationText);
            // A slot that another item's module holds stays that item's.
            if (slot != 0xFFFF && chassis->IsSlotUsed(slot)) {
                continue;
            }
            const logic::ModuleIdentity identity{0, kModrixVendorId, ParseModelNumber(typeText), 0, 0};
            logic::CModuleLogicItem* module = nullptr;
            chassis->CreateModule(identity, StringBase<wchar_t>(), slot, &module);
            if (module == nullptr) {
                continue;
            }
            // The link is what the test for a live module resolves on the next run; without it
            // this item would look unserved again.
            if (const HRESULT linked = LinkLogicItem(*bag.Get(), module); FAILED(linked)) {
                return linked;
            }
            QXIM record;
            // The removal pass finds the item by this id. A module whose id stays GUID_NULL is
            // left alone there.
            if (modrix->GetQXIM(&record) == S_OK) {
                module->SetHostItemId(record.id);
            }
            CModuleItem::SaveLogicToProperties(modrix.Get(), module);
        }
        const auto& children = chassis->GetChildren();
        // Modules are collected first and removed afterwards, because RemoveChild during the walk
        // would change the list under its iterators.
        std::vector<logic::CCommonLogicItem*> gone;
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            auto* const module = dynamic_cast<logic::CModuleLogicItem*>(child->get());
            // A module without a recorded item is one a wizard is still making.
            if (module == nullptr || IsEqualGUID(module->GetHostItemId(), GUID_NULL)) {
                continue;
            }
            CqxComPtr<IUnknown> shown;
            // A module stays only if the lookup gives S_OK and an object as well.
            if (HostServicesFindItem(GetHostSite(), &module->GetHostItemId(), shown.Receive()) != S_OK || !shown) {
                gone.push_back(module);
            }
        }
        for (logic::CCommonLogicItem* module : gone) {
            chassis->RemoveChild(module);
        }
    }
    return S_OK;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
