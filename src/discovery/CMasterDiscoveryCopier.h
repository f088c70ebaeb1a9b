#pragma once

#include "discovery/CDiscoveryCopier.h"
#include "framework/QXComInterfaceMap.h"

#include <rpc/EcatRpcClient.h>

#include <map>

namespace qx::ecat::configurator::logic {
class CTargetLogicItem;
}

namespace qx::ecat::configurator::ov {

// The copier of discovery under a real-time target: one record per adapter of the controller
// that runs an EtherCAT master, or one message when the controller cannot be asked; copying an
// adapter makes a master on it, its project item under the target item and, below it, every
// slave and module of its bus.
class CMasterDiscoveryCopier : public CDiscoveryCopier {
public:
    QX_BEGIN_INTERFACE_MAP(CMasterDiscoveryCopier, IpcCopier3)
    QX_END_INTERFACE_MAP()

    // The pattern's Init, and the target logic item of a target item ("_logicItemPtr"): the
    // failure of reaching the item, its bag, its identity or the link.
    HRESULT Init(COVProvider* provider, IUnknown* source) noexcept override;
    // For every chosen adapter record: the progress program, the master on the adapter, its
    // project item and its bus. E_POINTER for a null enumerator; the failure of walking the
    // records or of reading the target item; 0x80054483 when a master fails to initialise (those
    // made before stay); the first failure of a master's item or of bringing its bus in (the
    // other adapters are still copied); S_OK.
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* chosen, IpcEnumConflict*, DWORD_PTR, DWORD_PTR, DWORD_PTR) noexcept override;

    static const wchar_t* GetIconName() noexcept { return L"ECAT_Master.png"; }

protected:
    CMasterDiscoveryCopier() = default;
    ~CMasterDiscoveryCopier() override = default;

    // S_FALSE (nothing listed) when the controller cannot be connected after its adapter count
    // was had; the failures of the adapter queries.
    HRESULT Discover(std::vector<QXIM>& records) override;
    HRESULT DescribeRecord(const QXIM& record, IovHostServices& services, IpcDescriptionSink& sink) override;

private:
    // The string id of the message that every record shows now, or 0.
    ULONG MessageFor(IovProjectItem& target, const QXIM& targetRecord) const;
    // Whether the adapter's record was described as one to copy: no message stands for it and no
    // master of the target uses the adapter. Throws std::bad_alloc.
    bool Copyable(const AdapterInfoRecord& adapter, IovProjectItem& target, const QXIM& targetRecord) const;
    // One chosen adapter record into a master and its bus, under the target item of that record.
    HRESULT CopyAdapter(const AdapterInfoRecord& adapter, const QXIM& targetRecord);

    std::map<QXIM, AdapterInfoRecord, QXIMLess> records_;
    logic::CTargetLogicItem* target_ = nullptr;
    bool scanPeriodTooHigh_ = false;
    // True until the first Discover.
    bool adaptersPresent_ = true;
};

} // namespace qx::ecat::configurator::ov
