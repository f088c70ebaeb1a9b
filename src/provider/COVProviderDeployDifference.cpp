// The provider's readable description of how a deployed item differs from the project's.

#include "provider/COVProvider.h"

#include "deployment/ItemXmlDocument.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/HostServicesAccess.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/DiffRow.h"
#include "provider/ItemTypes.h"
#include "provider/LoadResString.h"
#include "provider/LogicItemLink.h"

#include <host/Deployment.h>
#include <host/Project.h>

#include <cstring>
#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

using qx::kfe::StringBase;

// String resource ids for Resource(). The first four are the pieces RowsText joins for each row;
// the three "Agrees" ids each stand alone as the answer when no difference is found.
constexpr long kTheText = 143;
constexpr long kDiffersText = 144;
constexpr long kProjectSettingText = 148;
constexpr long kTargetSettingText = 149;
constexpr long kChassisAgreesText = 150;
constexpr long kDeviceAgreesText = 154;
constexpr long kModuleAgreesText = 167;
// Goes only to the temporary master in FreshItemOf, which exists to be loaded from the deployed
// document and compared.
constexpr std::uint32_t kOfflineAdapterIndex = 256;

// The module's own text for a deployed document that does not read: comparing it as an empty
// device would list every setting as changed.
const wchar_t kUnreadableDocumentText[] = L"The configuration deployed on the target cannot be read (";

StringBase<wchar_t> Resource(long id) {
    StringBase<wchar_t> text;
    return LoadResString(text, id);
}

// A fresh logic item of the deployed type, without parent; null for a type that is not own.
std::unique_ptr<logic::CDeviceLogicItem> FreshItemOf(const GUID& type) {
    if (IsECATMasterType(&type)) {
        return std::make_unique<logic::CMasterLogicItem>(kOfflineAdapterIndex, nullptr, StringBase<wchar_t>());
    }
    if (IsECATModuleType(&type)) {
        // The empty identity is only a starting point: the caller fills the item from the deployed
        // document before comparing it.
        const logic::ModuleIdentity identity{};
        return std::make_unique<logic::CModuleLogicItem>(identity, StringBase<wchar_t>(), 0, nullptr);
    }
    if (IsECATEnetSlaveType(&type) || IsECATEbusSlaveType(&type) || IsECATBrevSlaveType(&type)) {
        SlaveInfo identity;
        std::memset(&identity, 0, sizeof(identity));
        return std::make_unique<logic::CSlaveLogicItem>(identity, nullptr, StringBase<wchar_t>());
    }
    return nullptr;
}

// Each row gives a headline, then a project line and a target line, then a blank line. If just one
// value is empty, both lines still appear, so the reader sees which side lacks it; if both are
// empty, the headline stands alone.
StringBase<wchar_t> RowsText(const logic::DiffRows& rows) {
    StringBase<wchar_t> text;
    for (const logic::DiffRow& row : rows) {
        text.Append(Resource(kTheText) + row.label + Resource(kDiffersText) + L"\n");
        if (!row.thisValue.IsEmpty() || !row.otherValue.IsEmpty()) {
            text.Append(Resource(kProjectSettingText) + row.thisValue + L" " + row.unit + L"\n");
            text.Append(Resource(kTargetSettingText) + row.otherValue + L" " + row.unit + L"\n");
        }
        text.Append(StringBase<wchar_t>(L"\n"));
    }
    return text;
}

} // namespace

// Resolves the project's live logic item through its property bag, builds a second item of the
// deployed type, loads the deployed document into it and turns the comparison into text. A
// document that cannot be read still yields S_OK, with the reason in the text; failures before
// that point leave the text null.
HRESULT STDMETHODCALLTYPE COVProvider::DescribeDeployDifference(const QXIM* item, IUnknown* deployedEntry,
                                                                BSTR* text) noexcept try {
    if (item == nullptr || deployedEntry == nullptr) {
        return E_POINTER;
    }
    if (text == nullptr) {
        return S_OK;
    }
    *text = nullptr;
    CqxComPtr<IUnknown> found;
    if (const HRESULT lookedUp = FindProjectItemByGuid(this, &item->id, found.Receive()); FAILED(lookedUp)) {
        return lookedUp;
    }
    CqxComPtr<IovProjectItem> projectItem;
    CqxComPtr<IovProjectPropertyBag> bag;
    // A lookup that succeeds without an object, or with one that is no project item, becomes
    // E_FAIL here; a failed lookup has already been returned with its own code.
    if (!found || projectItem.QueryFrom(found.Get()) != S_OK) {
        return E_FAIL;
    }
    if (const HRESULT reached = projectItem->GetPropertyBag(bag.Receive()); reached != S_OK) {
        return reached;
    }
    auto* const project = LinkedLogicItem<logic::CDeviceLogicItem>(*bag.Get());
    if (project == nullptr) {
        return static_cast<HRESULT>(0x80054402);
    }
    CqxComPtr<DeploymentPackageEntry> entry;
    CqxBSTR path;
    if (entry.QueryFrom(deployedEntry) != S_OK || FAILED(entry->GetItemPath(path.Receive()))) {
        return E_INVALIDARG;
    }
    // The type is taken from the end of the entry's path and not from item->type, so the temporary
    // item matches what was deployed.
    const GUID type = GuidFromItemName(path.ToStringBase());
    std::unique_ptr<logic::CDeviceLogicItem> fresh = FreshItemOf(type);
    // A path that ends in none of the own types has nothing this provider could compare.
    if (!fresh) {
        return E_INVALIDARG;
    }
    if (fresh->GetStatus() < 0) {
        return static_cast<HRESULT>(0x80054483);
    }
    StringBase<wchar_t> description;
    qx::px::xml::CDocPtr document;
    // Detach gives up the reference held by entry, so entry is empty from here on; the path had to
    // be read before this.
    const HRESULT read = ReadItemXmlDocument(entry.Detach(), document);
    // Any code but S_OK counts as unreadable. The code prints as "0x" and eight digits, for
    // example 0x80004005, which with its terminator takes 11 of the 16 characters.
    if (read != S_OK) {
        wchar_t code[16] = {};
        ::wsprintfW(code, L"0x%08X", static_cast<unsigned>(read));
        description = StringBase<wchar_t>(kUnreadableDocumentText) + code + L").";
    } else {
        fresh->LoadFromDocument(document, true);
        logic::DiffRows rows;
        // The project item must be the one that Diff is called on: RowsText prints thisValue as
        // the project setting and otherValue as the target setting, so swapping the two would swap
        // the lines.
        if (project->Diff(*fresh, rows)) {
            description = RowsText(rows);
        } else {
            // Masters and the Ethernet and E-bus slaves share the device text; only chassis and
            // modules have their own.
            description = Resource(IsECATBrevSlaveType(&type) ? kChassisAgreesText
                                   : IsECATModuleType(&type)  ? kModuleAgreesText
                                                              : kDeviceAgreesText);
        }
    }
    *text = CqxBSTR(description).Detach();
    return S_OK;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
