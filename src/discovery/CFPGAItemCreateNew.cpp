/*
 * Offers one entry for adding an FPGA target and creates the target when that entry is chosen. The
 * calls depend on each other through members: ExamineTarget sets two flags, FillEntries turns them
 * into a selectable or a disabled row and remembers its id, and CreateItem accepts only that id.
 * Both flags start as false, so a listing made before ExamineTarget would offer the target as
 * available.
 */
#include "discovery/CFPGAItemCreateNew.h"

#include "discovery/CreateChassisFpgaTarget.h"
#include "discovery/WizardRows.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "provider/COVProvider.h"
#include "provider/ItemTypes.h"

#include <host/Project.h>

namespace qx::ecat::configurator::ov {
namespace {

constexpr LONG kFpgaTargetName = 155;
constexpr LONG kNoFpgaSupportText = 159;
constexpr LONG kFpgaPresentText = 160;

} // namespace

HRESULT STDMETHODCALLTYPE CFPGAItemCreateNew::ExamineTarget(IUnknown* target) noexcept try {
    if (target == nullptr) {
        return E_POINTER;
    }
    auto* const owner = dynamic_cast<COVProvider*>(GetOwner());
    // An owner that is not a COVProvider counts as having no FPGA support.
    noFpgaSupport_ = owner == nullptr || !owner->GetHostOptionFlag();
    CqxComPtr<IovProjectItem> item;
    CqxComPtr<IovEnumProjectItem> targets;
    // S_OK from the enumeration is read as at least one FPGA target being there. A target that is
    // no project item counts as having none.
    fpgaPresent_ =
        item.QueryFrom(target) == S_OK && item->EnumItemsOfType(kFpgaTargetType, targets.Receive()) == S_OK;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CFPGAItemCreateNew::GetSortKey(ULONG* key) noexcept {
    if (key == nullptr) {
        return E_POINTER;
    }
    *key = kSortKey;
    return S_OK;
}

HRESULT CFPGAItemCreateNew::FillEntries(std::vector<CzrCreateNewRow>& rows, GUID category) {
    const HRESULT result = CzrCreateNewWizard::FillEntries(rows, category);
    const bool available = !noFpgaSupport_ && !fpgaPresent_;
    // Missing support is tested first and wins over an existing target: if both hold, the row is
    // disabled and shows text 159, not 160. With neither, it shows text 155 and carries
    // kFpgaTargetType.
    const LONG text = noFpgaSupport_ ? kNoFpgaSupportText : fpgaPresent_ ? kFpgaPresentText : kFpgaTargetName;
    CzrCreateNewRow row = MakeStringRow(0, nullptr, available ? kFpgaTargetType : kUnavailableEntry,
                                        GUID_NULL, kRowCreates, available ? kRowSelectable : kRowDisabled);
    if (CzrProvider* const owner = GetOwner()) {
        row.nameText = owner->GetStringById(text);
    }
    rows.push_back(std::move(row));
    // The id is read from the stored row because row itself has been moved from.
    offeredEntry_ = rows.back().entryId;
    return result;
}

HRESULT STDMETHODCALLTYPE CFPGAItemCreateNew::CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG,
                                                         QXIM* record) noexcept try {
    if (parent == nullptr || record == nullptr || chosenEntry == nullptr) {
        return E_POINTER;
    }
    // Before the first listing offeredEntry_ is GUID_NULL; the separate test keeps a caller that
    // passes GUID_NULL from matching it.
    if (::IsEqualGUID(offeredEntry_, GUID_NULL) || !::IsEqualGUID(*chosenEntry, offeredEntry_)) {
        return E_INVALIDARG;
    }
    // The disabled entry is shown so that the user reads why; choosing it makes nothing.
    if (::IsEqualGUID(*chosenEntry, kUnavailableEntry)) {
        return S_FALSE;
    }
    return CreateChassisFpgaTarget(dynamic_cast<COVProvider*>(GetOwner()), parent, record);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
