/*
 * Helpers for filling a wizard's list: LoadWizardImage fetches an icon handle from the host, and
 * MakeStringRow puts such a handle into a row with its ids and values.
 */
#include "discovery/WizardRows.h"

#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"
#include "framework/HostServicesAccess.h"

namespace qx::ecat::configurator::ov {

HICON LoadWizardImage(CzrProvider* owner, const wchar_t* imageName) {
    CqxComPtr<IovHostServices> services;
    if (owner == nullptr || GetHostServices(owner->GetHostSite(), services.Receive()) != S_OK) {
        return nullptr;
    }
    const CqxBSTR name{qx::kfe::StringBase<wchar_t>(imageName)};
    HICON icon = nullptr;
    return services->LoadIconFromFile(name.Get(), &icon) == S_OK ? icon : nullptr;
}

// With kRowCreates and kRowSelectable, for example, the row gets firstValue 1 and secondValue
// 0x10.
CzrCreateNewRow MakeStringRow(ULONG nameId, HICON icon, const GUID& entryId, const GUID& parentId,
                              ULONG itemMark, ULONG entryFlags) {
    CzrCreateNewRow row;
    row.nameId = nameId;
    // The picture comes as a handle, so no icon id is given.
    row.iconId = -1;
    row.icon = icon;
    row.entryId = entryId;
    row.parentId = parentId;
    row.firstValue = itemMark;
    row.secondValue = entryFlags;
    return row;
}

} // namespace qx::ecat::configurator::ov
