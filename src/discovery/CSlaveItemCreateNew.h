#pragma once

#include "framework/CzrCreateNewWizard.h"
#include "framework/GuidLess.h"
#include "qx/kfe/StringBase.h"

#include <ddm/DeviceDescriptionManager.h>
#include <host/CreateNew.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace qx::ecat::configurator::ov {

// The create-new wizard that adds a slave offline from the device-profile catalog: under a
// master the devices with an Ethernet port, under an Ethernet slave that is not modular the
// E-bus devices. The rows are the catalog's vendors, groups and devices; a chosen device becomes
// a slave at the master's first free position, with its project item.
class CSlaveItemCreateNew : public IovProjectCreateNew, public CzrCreateNewWizard {
public:
    QX_BEGIN_INTERFACE_MAP(CSlaveItemCreateNew, IovProjectCreateNew)
    QX_INTERFACE_ENTRY_CHAIN(CzrCreateNewWizard)
    QX_END_INTERFACE_MAP()

    // What the target takes.
    enum class Mode { EthernetDevices = 0, Nothing = 1, EbusDevices = 2 };

    // S_OK; 0x80054549 for a null target; the failure of a host query (E_NOINTERFACE for an
    // object that is no project item), with the mode as it was; 0x80054402 for a slave target
    // whose link names no slave. A target that is neither a master nor an Ethernet slave takes
    // nothing: an E-bus slave stands only under an Ethernet slave.
    HRESULT STDMETHODCALLTYPE ExamineTarget(IUnknown* target) noexcept override;
    // E_NOTIMPL: the slave entries keep the provider's place.
    HRESULT STDMETHODCALLTYPE GetSortKey(ULONG* key) noexcept override;

    // The root, then the vendors, groups and devices that fit the mode; the root and the
    // nothing-found row for an empty catalog; nothing when the target takes nothing. The base's
    // answer; memory running out ends the rows where they are.
    HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) override;
    // The slave of the chosen device at the master's first free position, and its project item.
    // 0x80054549 for a null parent, entry or record; S_OK, creating nothing, for the
    // nothing-found row; S_FALSE, creating nothing, for a folder row; E_INVALIDARG for an entry
    // that the wizard did not hand out; the host's failures; E_FAIL when the master item names no
    // master; 0x80054401 when memory runs out; 0x80054483 when the slave fails to initialise;
    // AddItemForLogicItem's failure, after which the slave is gone from the model again.
    HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                         QXIM* record) noexcept override;

    // Device name, " (", type name, "-", the revision in upper-case hexadecimal, ")".
    static qx::kfe::StringBase<wchar_t> FormatDeviceLabel(const DDDeviceRecord& device);

protected:
    CSlaveItemCreateNew() = default;

private:
    using GroupDevices = std::pair<DDGroupRecord, std::vector<DDDeviceRecord>>;

    static std::vector<DDVendorRecord> EnumVendors(ConfDDManager& manager);
    static std::vector<DDGroupRecord> EnumGroups(ConfDDManager& manager, std::uint32_t vendorId);
    static std::vector<DDDeviceRecord> EnumDevices(ConfDDManager& manager, std::uint32_t vendorId,
                                                   const DDGroupRecord& group);
    // The vendor's groups with the devices whose port physics fits the mode; groups left empty
    // are dropped. The manager's order.
    std::vector<GroupDevices> FilterByPortPhysics(ConfDDManager& manager, std::uint32_t vendorId) const;
    bool FitsMode(const DDDeviceRecord& device) const noexcept;
    // Lists the vendor's fitting groups and devices under the root.
    void AddVendorRows(std::vector<CzrCreateNewRow>& rows, const DDVendorRecord& vendor,
                       const std::vector<GroupDevices>& groups, const GUID& rootId);

    std::map<GUID, SlaveInfo, GuidLess> entryIdentities_;
    // The folder rows handed out: choosing one creates nothing.
    std::set<GUID, GuidLess> folderIds_;
    bool offeredNothingFound_ = false;
    Mode mode_ = Mode::EthernetDevices;
};

} // namespace qx::ecat::configurator::ov
