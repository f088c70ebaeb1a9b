#pragma once

#include "discovery/CDiscoveryCopier.h"
#include "framework/QXComInterfaceMap.h"

#include <ddm/DeviceDescriptionManager.h>

#include <cstdint>
#include <map>

namespace qx::ecat::configurator::logic {
class CMasterLogicItem;
class CSlaveLogicItem;
} // namespace qx::ecat::configurator::logic

namespace qx::ecat::configurator::ov {

// One position of the bus as slave discovery found it.
struct SlaveDiscoveryEntry {
    SlaveInfo identity{};
    std::int32_t status = 0;
};

// The copier of discovery under a master: one record per position of the master's bus, matched
// against the device profiles and the project's slave at that position; copying a record creates
// or replaces the slave there, with its project item (an E-bus device under its head device,
// copied too when it is new) and its modules. A bus that cannot be listed gives one message.
class CSlaveDiscoveryCopier : public CDiscoveryCopier {
public:
    QX_BEGIN_INTERFACE_MAP(CSlaveDiscoveryCopier, IpcCopier3)
    QX_END_INTERFACE_MAP()

    // What a position is against the project.
    static constexpr std::int32_t kNew = 0;
    static constexpr std::int32_t kInProject = 1;
    static constexpr std::int32_t kOtherDevice = 4;
    static constexpr std::int32_t kNoProfile = 7;
    static constexpr std::int32_t kNoHeadProfile = 9;

    // E_POINTER for a null enumerator; the failure of reaching the master item or its logic item,
    // of placing a slave or its project item, or 0x800544ab for an E-bus device without a head
    // (the slaves copied before stay); else the first failure of bringing a slave's modules in
    // (the other slaves are still copied), or S_OK.
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;

    // The slave at the identity's position: a new one; the project's slave there replaced (its
    // project item removed) when it is another device; 0x800544ab when the same device is in the
    // project already; the failure that stopped it.
    HRESULT AddSlaveAtPosition(const SlaveInfo& identity, logic::CMasterLogicItem* master,
                               logic::CSlaveLogicItem** out);

    static const wchar_t* GetIconName(const GUID& type) noexcept;

protected:
    CSlaveDiscoveryCopier() = default;
    ~CSlaveDiscoveryCopier() override = default;

    HRESULT Discover(std::vector<QXIM>& records) override;
    // A bus that could not be listed still gives the host no failure, only no records.
    HRESULT ListingFailed(HRESULT) noexcept override { return S_OK; }
    HRESULT DescribeRecord(const QXIM& record, IovHostServices& services, IpcDescriptionSink& sink) override;

private:
    // The master logic item of the source item. E_FAIL when the link names none.
    HRESULT GetMaster(logic::CMasterLogicItem*& master) const;
    // The type name and physics of the identity's profile; false when none matches.
    bool ReadProfile(const SlaveInfo& identity, qx::kfe::StringBase<wchar_t>* typeName,
                     qx::kfe::StringBase<wchar_t>& physics) const;
    // The head device of the E-bus slave at the position into head; copies a new head.
    HRESULT FindOrCopyHead(std::uint16_t position, logic::CMasterLogicItem* master, const QXIM& masterRecord,
                           QXIM& head);
    // The project item of a non-E-bus slave under the master item.
    HRESULT AddHeadItem(logic::CSlaveLogicItem* slave, const QXIM& masterRecord, QXIM& created);

    std::map<QXIM, SlaveDiscoveryEntry, QXIMLess> records_;
    std::map<std::uint16_t, SlaveDiscoveryEntry> byPosition_;
    bool message_ = false;
    ULONG messageId_ = 0;
};

} // namespace qx::ecat::configurator::ov
