#pragma once

#include "framework/CopierIdleSlots.h"
#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "provider/LogicItemLink.h"
#include "qx/kfe/StringBase.h"

#include <host/CopyFramework.h>
#include <host/HostServices.h>
#include <host/Project.h>
#include <host/ProviderFramework.h>

#include <algorithm>
#include <map>
#include <vector>

namespace qx::ecat::configurator::ov {

class COVProvider;
class CProviderHelper;

// The order of a copier's records.
struct QXIMLess {
    bool operator()(const QXIM& a, const QXIM& b) const noexcept { return QXIM::Compare(a, b) < 0; }
};

// What the three discovery copiers share: the provider (kept without a reference), the copy
// source (with one), the provider helper, the copier's own record (the folder record "ECAT
// Provider"), the listing of what Discover found as an enumerator with the folder record last,
// the folder's description, and the slots of IpcCopier3 that answer S_OK and do nothing.
//
// Single-threaded: plain reference counts, called on the host's thread only.
class CDiscoveryCopier : public CopierIdleSlots, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    // Keeps the provider and the source (a reference, instead of one kept before), gives the own
    // record a new item id and the provider's GUID as its type. E_POINTER for a null argument.
    virtual HRESULT Init(COVProvider* provider, IUnknown* source) noexcept;

    // Discover's records, moved into an enumerator. E_POINTER for a null out; Discover's failure
    // as ListingFailed decides; E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** records) noexcept override;
    // E_POINTER for a null record or sink; the failure of reaching the host services; else the
    // sink's answer for the folder record or for DescribeRecord's description.
    HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM* record, IpcDescriptionSink* sink) noexcept override;

    HRESULT STDMETHODCALLTYPE CheckItem(const QXIM*, IpcCheckSink*) noexcept override;

protected:
    CDiscoveryCopier();
    virtual ~CDiscoveryCopier();

    // The records to list, the own record not among them (EnumItems puts it last); S_FALSE lists
    // nothing at all, not even the own record. Throws
    // std::bad_alloc.
    virtual HRESULT Discover(std::vector<QXIM>& records) = 0;
    // What EnumItems answers for a failed Discover: the failure itself.
    virtual HRESULT ListingFailed(HRESULT failure) noexcept { return failure; }
    // The description of a record other than the folder record. Throws std::bad_alloc.
    virtual HRESULT DescribeRecord(const QXIM& record, IovHostServices& services, IpcDescriptionSink& sink) = 0;

    // The item under which discovery runs (the source's), and its bag or its identity record.
    // Each failure is answered.
    HRESULT GetSourceItem(CqxComPtr<IovProjectItem>& item) const noexcept;
    HRESULT GetSourceItemAndBag(CqxComPtr<IovProjectItem>& item, CqxComPtr<IovProjectPropertyBag>& bag) const noexcept;
    HRESULT GetSourceItemAndRecord(CqxComPtr<IovProjectItem>& item, QXIM& record) const noexcept;
    // The source item and the live logic item of class L that its "_logicItemPtr" names. A failed
    // read as it is; E_FAIL when the link names no live L.
    template <class L>
    HRESULT GetSourceLogicItem(L*& logicItem, CqxComPtr<IovProjectItem>& item) const noexcept {
        logicItem = nullptr;
        CqxComPtr<IovProjectPropertyBag> bag;
        const HRESULT result = GetSourceItemAndBag(item, bag);
        if (FAILED(result)) {
            return result;
        }
        LONG linked = 0;
        const HRESULT read = bag->GetInt32(kLogicItemPtrKey, &linked);
        if (FAILED(read)) {
            return read;
        }
        logicItem = logic::ResolveLogicItem<L>(linked);
        return logicItem != nullptr ? S_OK : E_FAIL;
    }
    // The host services of the provider's host site, with a reference.
    HRESULT GetSiteHostServices(CqxComPtr<IovHostServices>& services) const noexcept;
    // The icon of the image file name from the host services; null when they have none. Throws
    // std::bad_alloc.
    static HICON IconOf(IovHostServices& services, const wchar_t* imageName);
    // The text of a string-table id. Throws std::bad_alloc.
    static qx::kfe::StringBase<wchar_t> Text(long id);
    // A record of the type with a new item id. Throws std::bad_alloc.
    static QXIM NewRecord(const GUID& type);
    bool IsOwnRecord(const QXIM& record) const noexcept { return QXIM::Compare(record, ownRecord_) == 0; }
    // Whether the record is one that stands for a message, not for something found.
    bool IsMessageRecord(const QXIM& record) const noexcept {
        return std::any_of(messageRecords_.begin(), messageRecords_.end(),
                           [&record](const QXIM& message) { return QXIM::Compare(message, record) == 0; });
    }
    const QXIM& OwnRecord() const noexcept { return ownRecord_; }

    COVProvider* provider_ = nullptr;
    CProviderHelper* helper_ = nullptr;
    // The records that stand for a message and hold nothing to copy.
    std::vector<QXIM> messageRecords_;

private:
    CqxComPtr<IpcCopySource> source_;
    QXIM ownRecord_;
};

// A description of a record under the copier's folder: the label, the icon, the own record as
// parent and the flags. The sink's answer.
HRESULT DescribeUnder(IpcDescriptionSink& sink, const qx::kfe::StringBase<wchar_t>& label, HICON icon,
                      const QXIM& folder, ULONG flags) noexcept;

} // namespace qx::ecat::configurator::ov
