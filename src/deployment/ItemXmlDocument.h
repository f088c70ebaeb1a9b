#pragma once

#include "qx/kfe/SharedBuffer.h"
#include "qx/kfe/StringBase.h"
#include "xmldom/CDoc.h"

#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {

// Parses document bytes (the byte-order mark chooses the encoding) into a new document.
// document is emptied first and set only on success: S_OK; the parser's code for bytes that do
// not parse; 0x80054401 when memory runs out.
HRESULT ParseXmlDocument(const qx::kfe::SharedBuffer& bytes, qx::px::xml::CDocPtr& document) noexcept;

// The document of a package entry. Takes over the caller's reference on the entry and releases
// it on every path. E_POINTER for a null entry; 0x80054402 when the entry has no bytes or
// cannot give them; else as ParseXmlDocument.
HRESULT ReadItemXmlDocument(DeploymentPackageEntry* entry, qx::px::xml::CDocPtr& document) noexcept;

// The type GUID after the last "__" of an item path or path component (the whole text when it
// holds none); the all-zero GUID for a text that is not a GUID text.
GUID GuidFromItemName(const qx::kfe::StringBase<wchar_t>& text) noexcept;

} // namespace qx::ecat::configurator::ov
