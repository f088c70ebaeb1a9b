#pragma once

#include "framework/CzrCreateNewWizard.h"

#include <host/CreateNew.h>

namespace qx::ecat::configurator::ov {

// The create-new wizard that adds the host's FPGA target under a chassis slave. It offers one
// entry: the FPGA target, or a disabled entry that says why there can be none (the host has no
// FPGA support, or the chassis has its FPGA target already).
class CFPGAItemCreateNew : public IovProjectCreateNew, public CzrCreateNewWizard {
public:
    QX_BEGIN_INTERFACE_MAP(CFPGAItemCreateNew, IovProjectCreateNew)
    QX_INTERFACE_ENTRY_CHAIN(CzrCreateNewWizard)
    QX_END_INTERFACE_MAP()

    // The entry id of the disabled entry.
    static constexpr GUID kUnavailableEntry = {
        0x09A4C34B, 0xB44F, 0x4E07, {0x8A, 0x16, 0xA2, 0xB9, 0x5C, 0xDF, 0x76, 0xDA}};
    static constexpr ULONG kSortKey = 500000;

    // S_OK; E_POINTER for a null target.
    HRESULT STDMETHODCALLTYPE ExamineTarget(IUnknown* target) noexcept override;
    // kSortKey. E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetSortKey(ULONG* key) noexcept override;

    // The base's rows, then the one entry; the base's answer.
    HRESULT FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) override;
    // E_POINTER for a null parent or record; S_FALSE, creating nothing, for the disabled entry;
    // E_INVALIDARG for an entry id that the last listing did not hand out; else
    // CreateChassisFpgaTarget's answer for the parent.
    HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                         QXIM* record) noexcept override;

protected:
    CFPGAItemCreateNew() = default;

private:
    bool noFpgaSupport_ = false;
    bool fpgaPresent_ = false;
    // The entry id of the last listing; zero before the first.
    GUID offeredEntry_{};
};

} // namespace qx::ecat::configurator::ov
