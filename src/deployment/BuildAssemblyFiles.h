#pragma once

#include "framework/QXIM.h"

#include <host/Deployment.h>
#include <host/ProviderFramework.h>

namespace qx::ecat::configurator::ov {

// Kinds of package entries.
inline constexpr GUID kMasterEntryKind = {0x2688DE69, 0xE3F9, 0x4F1F, {0xB2, 0x7C, 0x1B, 0x07, 0xE7, 0x72, 0x97, 0x5F}};
inline constexpr GUID kSlaveEntryKind = {0xE63B9F4E, 0xE9DE, 0x48EF, {0xA4, 0xFD, 0x47, 0x19, 0xFC, 0x9B, 0x9B, 0xAE}};
inline constexpr GUID kModuleEntryKind = {0x657EF9AD, 0x1774, 0x448C, {0xA4, 0xA2, 0x51, 0x8F, 0x0C, 0xD1, 0x42, 0xE4}};

// Writes the record's master, slave or module into the assembly as one package entry: its
// document (UTF-16 little-endian with byte-order mark), file name, item and parent paths,
// display name, checksum text and related item paths, after the preparation steps. S_OK, also
// for a record of another type (nothing written). E_POINTER for a null argument; the failure of
// finding the item; 0x80054402 when the item's link names no live logic item of its type;
// E_FAIL when its item path cannot be built; the failure of making the entry (a missing
// framework library included) or of setting its path, file name, bytes, display name, checksum
// or parent path; 0x80054401 when the document cannot be made; the document's or the
// assembly's failure. Throws what the model throws.
HRESULT BuildAssemblyFiles(IzrProviderSite* site, DeploymentAssembly* assembly, const QXIM* identity);

// Adds to the entry the item paths of the items that the host relates to the record's item.
// E_POINTER for a null record or entry; the failure of reaching the host's list or of its
// query; the failure of adding a path. Items whose path cannot be built are passed over.
HRESULT CollectDeployedItemPaths(IzrProviderSite* site, const QXIM* identity, DeploymentPackageEntry* entry) noexcept;

} // namespace qx::ecat::configurator::ov
