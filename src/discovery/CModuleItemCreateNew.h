#pragma once

#include "framework/CzrCreateNewWizard.h"
#include "framework/GuidLess.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>
#include <host/CreateNew.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace qx::ecat::configurator::ov {

class CProviderHelper;

// The create-new wizard that adds a module offline to a modular slave: the modules that the
// slave's device profile allows, as one flat list or by slot group. A chosen module goes into
// the slave's next free slot, with its project item (the host's Modrix module item under the
// maker's 7322 chassis, none under the 7321).
class CModuleItemCreateNew : public IovProjectCreateNew, public CzrCreateNewWizard {
public:
    QX_BEGIN_INTERFACE_MAP(CModuleItemCreateNew, IovProjectCreateNew)
    QX_INTERFACE_ENTRY_CHAIN(CzrCreateNewWizard)
    QX_END_INTERFACE_MAP()

    // S_OK; E_POINTER for a null target; the failure of a host query (E_NOINTERFACE for an
    // object that is no project item); 0x80054402 when its link names no slave. On a failure the
    // wizard keeps what it knew.
    HRESULT STDMETHODCALLTYPE ExamineTarget(IUnknown* target) noexcept override;
    // E_NOTIMPL: the module entries keep the provider's place.
    HRESULT STDMETHODCALLTYPE GetSortKey(ULONG* key) noexcept override;

    // Nothing for a slave that is not modular; else the root and the profile's modules: the flat
    // list of its module codes, else its slot groups with their modules, else the nothing-found
    // row. The base's answer; memory running out ends the rows where they are.
    HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) override;
    // The chosen module in the slave's next free slot, and its project item. E_POINTER for a
    // null parent, entry or record; S_OK, creating nothing, for the nothing-found row; S_FALSE,
    // creating nothing, for a folder row; E_INVALIDARG for an entry that the wizard did not hand
    // out or a parent that is no slave; the host's failures; 0x80054402 when the parent's link
    // names no slave; CSlaveLogicItem::CreateModule's failure; the project item's failure, after
    // which the module is gone from the slave again.
    HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                         QXIM* record) noexcept override;

protected:
    CModuleItemCreateNew();

private:
    // The parent slave as the manager's module queries name it.
    DDDeviceRecord SlaveDeviceRecord() const noexcept;
    // The flat list: a row for each code that has a module profile. False without codes.
    bool AddModuleCodeRows(std::vector<CzrCreateNewRow>& rows, ConfDDManager& manager,
                           const DDDeviceRecord& device, const GUID& rootId);
    // A folder for each slot group that has modules. False without slot groups.
    bool AddSlotGroupRows(std::vector<CzrCreateNewRow>& rows, ConfDDManager& manager,
                          const DDDeviceRecord& device, const GUID& rootId);
    void AddModuleRow(std::vector<CzrCreateNewRow>& rows, const DDModuleRecord& module, const GUID& parentId);
    bool IsMakersChassis() const noexcept;

    std::map<GUID, DDModuleRecord, GuidLess> entryRecords_;
    CProviderHelper& helper_;
    std::uint32_t productCode_ = 0;
    std::uint32_t revisionNumber_ = 0;
    std::uint32_t serialNumber_ = 0;
    qx::kfe::StringBase<wchar_t> profileTypeName_;
    std::uint32_t vendorId_ = 0;
    bool modular_ = false;
    // The folder rows handed out: choosing one creates nothing.
    std::set<GUID, GuidLess> folderIds_;
    bool offeredNothingFound_ = false;
};

} // namespace qx::ecat::configurator::ov
