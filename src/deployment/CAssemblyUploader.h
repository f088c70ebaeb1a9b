#pragma once

#include "framework/CopierIdleSlots.h"
#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "xmldom/CDoc.h"

#include <host/CopyFramework.h>
#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// A deployed document that another revision of the module wrote (or none at all).
inline constexpr HRESULT kDocumentRevisionNotCurrent = static_cast<HRESULT>(0x80054541);

// Whether the document's root carries the revision this module writes ("00000001", compared
// without regard to case). The document model's code (90100 without a root) with *current
// untouched; otherwise S_OK, false when the attribute is missing.
HRESULT IsCurrentRevision(const qx::px::xml::CDocPtr& document, bool& current) noexcept;

// The upload operation's copier: lists the deployed masters, slaves and modules and reads each
// deployed document back into the model and the project, reloading the item at the deployed
// path or creating it under the item that holds that path. Single-threaded counts.
class CAssemblyUploader : public CopierIdleSlots, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CAssemblyUploader, IpcCopier3)
    QX_END_INTERFACE_MAP()

    // Keeps the provider (no reference), the context and the provider's site (references,
    // instead of ones kept before). E_POINTER for a null provider or context.
    HRESULT Init(COVProvider* provider, DeployedAssemblyContext* context) noexcept;

    // The deployed records of the provider's own types in the host's order; an empty list when
    // the host gives none. S_OK; E_POINTER; E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** items) noexcept override;
    HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM*, IpcDescriptionSink*) noexcept override;
    HRESULT STDMETHODCALLTYPE CheckItem(const QXIM*, IpcCheckSink*) noexcept override;
    // Uploads the records in order; the first failure ends the run, and what was uploaded before
    // it stays. E_FAIL for a record without entry, a path whose parent item is missing, an entry
    // without display name or an item that cannot be created; the entry's or document's code
    // (0x80054402, 0x80054401, the parser's, 90100); kDocumentRevisionNotCurrent; 0x80054483 for a
    // master or slave that fails to initialise; the failure of renaming and refreshing.
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* items, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                        DWORD_PTR) noexcept override;

    // Every project item of the type takes its logic item's name and tells the host it changed.
    // E_FAIL without a site; the failure of a host call on the way.
    HRESULT RenameAndRefreshItems(GUID type) noexcept;

protected:
    CAssemblyUploader() = default;
    virtual ~CAssemblyUploader() = default;

private:
    // One record of CopyItems. Throws what the model throws.
    HRESULT UploadRecord(const QXIM& record);

    COVProvider* provider_ = nullptr;
    CqxComPtr<IzrProviderSite> site_;
    CqxComPtr<DeployedAssemblyContext> context_;
};

} // namespace qx::ecat::configurator::ov
