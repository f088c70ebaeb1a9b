#pragma once

#include <host/Project.h>
#include <host/ProviderFramework.h>

namespace qx::ecat::configurator::ov {

// The steps that bring the model in line with the project just before an item is written, so
// that its document and checksum text describe the project as it is. They never stop a
// deployment: an item or variable that cannot be read is passed over.

// The names of the slave's or module's I/O-variable items become the URL names of the I/O
// entries of its logic item with the same direction and I/O index (every match, not only the
// first). S_OK; the failure of reading the item's record, of reaching its link or the
// I/O-variable service.
HRESULT SyncIOVariableNames(IzrProviderSite* site, IovProjectItem* item) noexcept;

// For each Modrix module item of the chassis: the names of its I/O variables, in the natural
// order of their texts (a text met again keeps the later name), become the I/O URL names of
// its module logic item. S_OK; the failure of reading a record or reaching the service.
HRESULT SyncChassisModuleIONames(IzrProviderSite* site, IovProjectItem* chassis) noexcept;

// The I/O names of the item's document and checksum text brought up to date as a deployment
// writes them: a chassis slave's through SyncChassisModuleIONames, any other slave's or a
// module's through SyncIOVariableNames; a master and other types carry none. The results are
// not used: a name that cannot be read keeps the one the model has.
void SyncItemIONames(IzrProviderSite* site, IovProjectItem* item, const GUID& type) noexcept;

// Each Modrix module item below the item gives its module logic item the checksum text that the
// provider owning the Modrix item reports for it. Always S_OK.
HRESULT ProcessBrevModuleItems(IovProjectItem* item, IzrProviderSite* site) noexcept;

} // namespace qx::ecat::configurator::ov
