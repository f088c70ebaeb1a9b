#pragma once

#include "discovery/CDiscoveryCopier.h"
#include "framework/QXComInterfaceMap.h"
#include "model/ModuleIdentity.h"

#include <cstdint>
#include <map>

namespace qx::ecat::configurator::logic {
class CSlaveLogicItem;
}

namespace qx::ecat::configurator::ov {

// One module that module discovery found in a slot.
struct DiscoveredModuleRecord {
    logic::ModuleIdentity identity{};
    std::uint16_t slot = 0;
    // Status 4: the profile type name of the module in the slot; status 5: the model number of
    // the host's module item there.
    wchar_t otherName[256] = {};
    wchar_t name[512] = {};
};

struct DiscoveredModuleEntry {
    DiscoveredModuleRecord record;
    std::int32_t status = 0;
};

// The copier of discovery under a slave: one record per module detected in the slave's slots,
// matched against the module profiles, the slave's modules and, for a chassis, the Modrix module
// items under its FPGA target; copying a record creates the module (replacing another device's
// module in the slot) with its project item.
class CModuleDiscoveryCopier : public CDiscoveryCopier {
public:
    QX_BEGIN_INTERFACE_MAP(CModuleDiscoveryCopier, IpcCopier3)
    QX_END_INTERFACE_MAP()

    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kInProject = 1;
    static constexpr std::int32_t kSameModrixModel = 3;
    static constexpr std::int32_t kOtherModule = 4;
    static constexpr std::int32_t kOtherModrixModel = 5;
    static constexpr std::int32_t kNoProfile = 7;
    static constexpr std::int32_t kUnsupported = 8;

    // E_POINTER for a null enumerator; the failure of reaching the slave, of making a module or
    // its project item (the modules made before stay); S_OK.
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;

    static const wchar_t* GetIconName(const GUID& type, std::int32_t state) noexcept;

protected:
    CModuleDiscoveryCopier() = default;
    ~CModuleDiscoveryCopier() override = default;

    HRESULT Discover(std::vector<QXIM>& records) override;
    HRESULT DescribeRecord(const QXIM& record, IovHostServices& services, IpcDescriptionSink& sink) override;

private:
    // The slave logic item of the source item and the item. E_FAIL when the link names none.
    HRESULT GetSlave(logic::CSlaveLogicItem*& slave, CqxComPtr<IovProjectItem>& item) const;
    // 0 (the slot is free among the host's Modrix items), 3 (the same model) or 5 (another,
    // its number in other).
    std::int32_t MatchHostModuleInSlot(IovProjectItem& slaveItem, const DiscoveredModuleRecord& record,
                                       qx::kfe::StringBase<wchar_t>& other) const;

    std::map<QXIM, DiscoveredModuleEntry, QXIMLess> records_;
    bool message_ = false;
    ULONG messageId_ = 0;
};

} // namespace qx::ecat::configurator::ov
