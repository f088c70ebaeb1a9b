#pragma once

#include "framework/CzrCreateNewWizard.h"

#include <host/CreateNew.h>

namespace qx::ecat::configurator::ov {

// The create-new wizard that adds an EtherCAT master on the offline adapter under a real-time
// target. The examination of the target decides which of three master entries it offers: a
// warning when the provider did not load the target, a warning when the target may take only
// one master and has one, else the master itself.
class CMasterItemCreateNew : public IovProjectCreateNew, public CzrCreateNewWizard {
public:
    QX_BEGIN_INTERFACE_MAP(CMasterItemCreateNew, IovProjectCreateNew)
    QX_INTERFACE_ENTRY_CHAIN(CzrCreateNewWizard)
    QX_END_INTERFACE_MAP()

    // The one target type that takes a single master.
    static constexpr GUID kSingleMasterTargetType = {
        0x52045053, 0xEDC8, 0x4725, {0x8C, 0xA1, 0x5D, 0x50, 0x66, 0xC3, 0x17, 0x48}};

    // S_OK; E_POINTER for a null target, E_NOINTERFACE for one that is no host project item.
    HRESULT STDMETHODCALLTYPE ExamineTarget(IUnknown* target) noexcept override;
    // E_NOTIMPL: the master's entries keep the provider's place.
    HRESULT STDMETHODCALLTYPE GetSortKey(ULONG* key) noexcept override;

    // The folder row and under it the one master row; the base's answer.
    HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) override;
    // The master on the offline adapter under the target's logic item, and its project item.
    // E_POINTER for a null parent or record; E_INVALIDARG for an entry id that the wizard did
    // not hand out; S_FALSE, creating nothing, for the folder or when the examination forbade a
    // master; E_FAIL, creating nothing, when the target has no logic item; E_OUTOFMEMORY;
    // 0x80054483 when the master fails to initialise; AddItemForLogicItem's failure, after
    // which the master is gone from the model again.
    HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                         QXIM* record) noexcept override;

protected:
    CMasterItemCreateNew() = default;

private:
    bool mayAdd_ = true;
    bool targetNotSupported_ = false;
    // The folder row's id of the last listing; zero before the first.
    GUID folderId_{};
};

} // namespace qx::ecat::configurator::ov
